// Completing a handle in the input line with Tab. Japanese puts no blank between words, so the
// word to complete is the longest end of the text before the caret, within what follows the last
// blank or punctuation, that begins a handle seen in the chat. Tab again goes on to the next
// handle and Shift+Tab back, round the ends; any other key ends the cycle. The window carries
// out each step as one edit of whole characters and only asks here what to do.
//
// Texts are Shift-JIS bytes and positions are byte offsets into them. Characters are compared as
// the find matcher compares them with its default options: case and width ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input/completion_settings.h"

namespace tarvo {

// A handle seen in the chat; of two handles the one with the larger order was seen more
// recently.
struct SeenHandle {
  std::string_view handle;
  std::uint64_t order = 0;
  bool operator==(const SeenHandle&) const = default;
};

// The handles the lists hold, ranked: those who spoke (the handle list's, oldest first) by when
// they last spoke, all above those only named by the user listings (the user list's handles in
// order of arrival), which rank by when they were listed. The views point into the two lists.
std::vector<SeenHandle> RankSeenHandles(std::span<const std::string> spoken,
                                        std::span<const std::string> listed);

// What completion offers from. The views must outlive the call they are passed to.
struct CompletionSources {
  std::span<const SeenHandle> seen;     // in any order, duplicates allowed
  std::span<const std::string> hidden;  // never offered (compared byte for byte)
  std::string_view ownHandle;           // offered last; empty while it is not known
};

// Where the input line finds, at each Tab, what completion offers from: the lists and settings
// as they are at that moment.
class ICompletionSourceProvider {
 public:
  virtual ~ICompletionSourceProvider() = default;
  // The views stay valid until the next call or until the lists change, whichever comes first.
  virtual CompletionSources Sources() = 0;
};

// The handles that begin with word, most recent first and the user's own last, each once
// (compared byte for byte), the hidden ones and empty ones left out.
std::vector<std::string> CompletionCandidates(std::string_view word,
                                              const CompletionSources& sources);

// The word before the caret that a Tab would complete: the bytes [start, end) of the text.
struct CompletionWord {
  std::size_t start = 0;
  std::size_t end = 0;  // the caret, moved back to the start of a character it was inside
  bool operator==(const CompletionWord&) const = default;
};

// Nothing when no end of the text before the caret, after its last blank or punctuation, begins
// a handle to offer; otherwise the longest such end. A caret past the text is taken as its end.
std::optional<CompletionWord> FindCompletionWord(std::string_view text, std::size_t caret,
                                                 const CompletionSources& sources);

enum class CompletionDirection { kNext, kPrevious };

// One Tab or Shift+Tab, as the window applies it: select [start, end) and replace it with
// replacement as one undoable edit, which leaves the caret at caret and the line as text.
struct CompletionStep {
  std::size_t start = 0;  // the bytes replaced, in the text the step was asked for
  std::size_t end = 0;
  std::string replacement;
  std::string text;  // the whole line after the step
  std::size_t caret = 0;
  // The word as it was typed before the cycle's first step. A window whose edit undoes only its
  // last edit may put this back first (without undo), so that undo brings back what was typed
  // rather than the previous candidate.
  std::string typed;
  bool operator==(const CompletionStep&) const = default;
};

class HandleCompletion {
 public:
  explicit HandleCompletion(CompletionSettings settings = {}) : m_settings(std::move(settings)) {}

  const CompletionSettings& Settings() const { return m_settings; }
  // The options' page hands its edited copy here on apply; a cycle under way takes the new
  // suffix from its next step.
  void ApplySettings(const CompletionSettings& settings) {
    m_settings.suffix = CompletionSettings::Usable(settings.suffix);
  }

  // Whether Tab means completion in this line now (the window takes Tab only then): a cycle goes
  // on from exactly the line it left, or a word before the caret begins a handle to offer.
  bool WantsTab(std::string_view text, std::size_t caret, const CompletionSources& sources) const;

  // Tab (kNext) or Shift+Tab (kPrevious). In the line the last step left, the cycle moves on,
  // round the ends; in any other line a new cycle begins at the word before the caret, with the
  // first candidate (or the last, going back). Nothing when there is nothing to complete.
  // A completion that starts the line is followed by the settings' suffix and a blank.
  std::optional<CompletionStep> Step(std::string_view text, std::size_t caret,
                                     CompletionDirection direction,
                                     const CompletionSources& sources);

  // Any other key, a click, the line sent or switched: the next Tab begins afresh.
  void End();

  bool Cycling() const { return m_bCycling; }
  // The candidates of the cycle under way (none when there is none), and which one the line
  // shows, counted from 0: the status bar tells the user how many there are.
  const std::vector<std::string>& Candidates() const { return m_candidates; }
  std::size_t CandidateCount() const { return m_candidates.size(); }
  std::size_t CurrentIndex() const { return m_nCurrent; }

 private:
  bool Continues(std::string_view text, std::size_t caret) const;
  CompletionStep Apply(std::string_view text, std::size_t start, std::size_t end);

  CompletionSettings m_settings;
  bool m_bCycling = false;
  std::vector<std::string> m_candidates;  // taken when the cycle began, so the order holds
  std::size_t m_nCurrent = 0;
  std::size_t m_nStart = 0;     // where the completed word starts
  std::size_t m_nReplaced = 0;  // bytes the last step put in at m_nStart
  std::string m_strTyped;
  std::string m_strLastText;  // the line as the last step left it
  std::size_t m_nLastCaret = 0;
};

}  // namespace tarvo
