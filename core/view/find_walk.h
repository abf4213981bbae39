// The find bar's walk through the matches of a text in a pane's rows: typing shows the newest
// match, Enter the next older one, Shift+Enter the next newer one, and the bar says how many lines
// match. The walk goes on from the pane's selection, so that a match the user clicked away from
// counts where the user is now, and rows dropped from the top of the chat never leave a stale
// position behind. Past the oldest (or newest) match it comes round to the other end and says so.
//
// The window of the bar forwards the user's actions and shows FindStatusText; the pane it
// searches is a small IFindTarget, so that the same bar serves the chat and a log window.
#pragma once

#include <string_view>

#include "core/text/matcher.h"
#include "core/view/chat_find.h"

namespace tarvo {

// What a find bar searches and where it shows what it found.
class IFindTarget {
 public:
  virtual ~IFindTarget() = default;
  // The rows searched; a wrapped line is searched whole.
  virtual const IChatRows& FindRows() const = 0;
  // The pane's selection, its ends in either order; both ends at the caret when nothing is
  // selected. The next search starts from it.
  virtual RowMatch FindSelection() const = 0;
  // Selects the match in the pane and scrolls it into view.
  virtual void ShowMatch(const RowMatch& match) = 0;
};

enum class FindDirection { kOlder, kNewer };

struct FindStatus {
  enum class Kind {
    kNoText,           // nothing to look for
    kNoMatch,          // no line matches
    kFound,            // lines match
    kWrappedToNewest,  // no older match: the newest one is shown
    kWrappedToOldest,  // no newer match: the oldest one is shown
  };
  Kind kind = Kind::kNoText;
  int lines = 0;  // how many lines hold a match
  bool operator==(const FindStatus&) const = default;
};

// The text the bar shows for a status: a string id whose %1 is `lines`, or 0 for no text.
unsigned FindStatusText(const FindStatus& status);

// The next match from the selection in the direction, coming round to the other end of the rows
// when there is none that way (*wrapped then says so).
std::optional<RowMatch> FindNextMatch(const IChatRows& rows, const TextMatcher& matcher,
                                      const RowMatch& selection, FindDirection direction,
                                      bool* wrapped);

class FindWalk {
 public:
  explicit FindWalk(IFindTarget& target) : m_target(target) {}

  // The text or an option changed: the newest match is shown. With show false the selection is
  // left alone (a window opened at a match found elsewhere) and only the lines are counted.
  const FindStatus& SetQuery(std::string_view text, MatchOptions options, bool show = true);
  // A text that holds a character the rows cannot hold: no line matches it.
  const FindStatus& SetUnmatchableQuery();
  // The next match older or newer than the pane's selection.
  const FindStatus& Next(FindDirection direction);
  // The rows changed: the lines are counted again, the selection is left alone.
  const FindStatus& Recount();

  const FindStatus& Status() const { return m_status; }
  MatchOptions Options() const { return m_matcher.Options(); }

 private:
  IFindTarget& m_target;
  TextMatcher m_matcher;
  FindStatus m_status;
};

}  // namespace tarvo
