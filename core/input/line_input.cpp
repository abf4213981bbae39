/*
 * Keeps the history of sent lines and the pair of input buffers. Each history change comes back as
 * an Edit that a list control can replay step by step. TakeLine records the sent line and, while
 * the temporary buffer is shown, swaps back to the ordinary one.
 */
#include "core/input/line_input.h"

#include <algorithm>
#include <utility>

namespace tarvo {

InputHistory::Edit InputHistory::Record(std::string_view line) {
  Edit edit;
  // keep starts at the current size, so an empty line yields an Edit that removes, inserts and
  // trims nothing.
  edit.keep = m_arrEntries.size();
  if (line.empty()) return edit;
  auto found = std::find(m_arrEntries.begin(), m_arrEntries.end(), line);
  if (found != m_arrEntries.end()) {
    edit.removeIndex = static_cast<int>(found - m_arrEntries.begin());
    m_arrEntries.erase(found);
  }
  m_arrEntries.insert(m_arrEntries.begin(), std::string(line));
  edit.inserted = true;
  // Example: with 40 entries and a new line, the insert makes 41, the oldest is cut off, and keep
  // reports 40.
  if (m_arrEntries.size() > kMaxEntries) m_arrEntries.resize(kMaxEntries);
  edit.keep = m_arrEntries.size();
  return edit;
}

InputBuffer TemporaryInput::Swap(InputBuffer current) {
  // leaving is the buffer shown now; coming is read after the flag flips and returned by value.
  InputBuffer& leaving = m_bTemporary ? m_bufferB : m_bufferA;
  const InputBuffer& coming = m_bTemporary ? m_bufferA : m_bufferB;
  leaving = std::move(current);
  m_bTemporary = !m_bTemporary;
  return coming;
}

LineInputModel::Taken LineInputModel::TakeLine(std::string text) {
  Taken taken;
  taken.history = m_history.Record(text);
  taken.line = std::move(text);
  if (m_temporary.IsActive()) {
    // The temporary line is gone (it was sent), so its buffer keeps an empty line.
    taken.shown = m_temporary.Swap(InputBuffer{});
    taken.restore = true;
  }
  return taken;
}

bool CanSelectAll(int length, EditSelection selection) {
  const int from = std::min(selection.start, selection.end);
  const int to = std::max(selection.start, selection.end);
  // Example: length 5 with selection {5, 0} normalises to 0..5, the whole line, so the answer is
  // false.
  return length > 0 && !(from == 0 && to >= length);
}

}  // namespace tarvo
