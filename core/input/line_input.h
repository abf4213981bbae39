// The input line without a window: the history of sent lines and the temporary input that Insert
// switches to and back. The Windows bar shows the history in its combo box and the buffers in its
// edit control, and asks this model what to do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// A selection of the edit control in its own units; start may be after end.
struct EditSelection {
  int start = 0;
  int end = 0;
  bool operator==(const EditSelection&) const = default;
};

// "Select all" has something to do: the line is not empty and not already wholly selected (the
// selection may run either way).
bool CanSelectAll(int length, EditSelection selection);

// What an input line shows: its text (Shift-JIS) and its selection.
struct InputBuffer {
  std::string text;
  EditSelection selection;
  bool operator==(const InputBuffer&) const = default;
};

// The lines sent, most recent first, no two equal (compared byte for byte).
class InputHistory {
 public:
  static constexpr std::size_t kMaxEntries = 40;

  // The changes a list control must make to follow Record, in this order: delete the entry at
  // removeIndex (when >= 0), insert the line at the top (when inserted), then delete entries from
  // the end until only keep are left.
  struct Edit {
    int removeIndex = -1;
    bool inserted = false;
    std::size_t keep = 0;
  };

  // Puts a sent line at the top: an equal entry moves up instead of being added twice, and the
  // oldest entries beyond the limit are dropped. An empty line changes nothing.
  Edit Record(std::string_view line);

  const std::vector<std::string>& Entries() const { return m_arrEntries; }

 private:
  std::vector<std::string> m_arrEntries;
};

// Two independent input lines, A (the ordinary one) and B (the temporary one). Exchanging stores
// what the line shows in the buffer being left and returns the other buffer to show.
class TemporaryInput {
 public:
  InputBuffer Swap(InputBuffer current);
  bool IsActive() const { return m_bTemporary; }

 private:
  InputBuffer m_bufferA;
  InputBuffer m_bufferB;
  bool m_bTemporary = false;
};

// The line input's state: history and temporary input together, as Enter and Insert use them.
class LineInputModel {
 public:
  struct Taken {
    std::string line;            // the text that was in the input line
    InputHistory::Edit history;  // how the history list changed
    bool restore = false;        // the temporary line was sent: show `shown` instead of nothing
    InputBuffer shown;
  };

  // The line leaves the input line, which is empty now, and enters the history. When it was the
  // temporary line, the line put aside comes back with its selection.
  Taken TakeLine(std::string text);
  InputBuffer SwapTemporary(InputBuffer current) { return m_temporary.Swap(std::move(current)); }

  bool IsTemporary() const { return m_temporary.IsActive(); }
  const InputHistory& History() const { return m_history; }
  // A line that was taken but never sent comes back to the top of the history.
  InputHistory::Edit RecordHistory(std::string_view line) { return m_history.Record(line); }

 private:
  InputHistory m_history;
  TemporaryInput m_temporary;
};

}  // namespace tarvo
