#include "core/view/find_walk.h"

#include <algorithm>

#include "res/resource.h"

namespace tarvo {
namespace {

// Past every row: a search older from here takes in every match.
constexpr TextPos kPastEnd{1 << 30, 1 << 30};
// Before every row: a search newer from here takes in every match.
constexpr TextPos kBeforeStart{-1, 0};

}  // namespace

unsigned FindStatusText(const FindStatus& status) {
  switch (status.kind) {
    case FindStatus::Kind::kNoText:
      return 0;
    case FindStatus::Kind::kNoMatch:
      return IDS_FIND_NO_LINE;
    case FindStatus::Kind::kFound:
      return IDS_FIND_LINES;
    case FindStatus::Kind::kWrappedToNewest:
      return IDS_FIND_WRAPPED_TO_NEWEST;
    case FindStatus::Kind::kWrappedToOldest:
      return IDS_FIND_WRAPPED_TO_OLDEST;
  }
  return 0;
}

std::optional<RowMatch> FindNextMatch(const IChatRows& rows, const TextMatcher& matcher,
                                      const RowMatch& selection, FindDirection direction,
                                      bool* wrapped) {
  *wrapped = false;
  const TextPos first = std::min(selection.begin, selection.end);
  std::optional<RowMatch> found;
  if (direction == FindDirection::kOlder) {
    found = FindOlder(rows, matcher, first);
    if (!found) {
      found = FindOlder(rows, matcher, kPastEnd);
      *wrapped = found.has_value();
    }
    return found;
  }
  // From a selection, the next match starts after its first byte (matches may overlap); from a
  // bare caret, a match that starts at the caret is the next one. A caret whose row has gone from
  // the top of the chat is before every row.
  TextPos after = first;
  if (selection.begin == selection.end) --after.column;
  if (after.row < 0) after = kBeforeStart;
  found = FindNewer(rows, matcher, after);
  if (!found) {
    found = FindNewer(rows, matcher, kBeforeStart);
    *wrapped = found.has_value();
  }
  return found;
}

const FindStatus& FindWalk::SetQuery(std::string_view text, MatchOptions options, bool show) {
  m_matcher = TextMatcher(text, options);
  if (m_matcher.Empty()) {
    m_status = {};
    return m_status;
  }
  const IChatRows& rows = m_target.FindRows();
  m_status.lines = CountMatchingLines(rows, m_matcher);
  m_status.kind = m_status.lines > 0 ? FindStatus::Kind::kFound : FindStatus::Kind::kNoMatch;
  if (show) {
    if (const auto newest = FindOlder(rows, m_matcher, kPastEnd)) m_target.ShowMatch(*newest);
  }
  return m_status;
}

const FindStatus& FindWalk::SetUnmatchableQuery() {
  m_matcher = TextMatcher();
  m_status = {FindStatus::Kind::kNoMatch, 0};
  return m_status;
}

const FindStatus& FindWalk::Next(FindDirection direction) {
  if (m_matcher.Empty()) return m_status;
  bool wrapped = false;
  const auto found =
      FindNextMatch(m_target.FindRows(), m_matcher, m_target.FindSelection(), direction, &wrapped);
  if (!found) {
    // The rows may have lost their last match since they were counted.
    m_status.kind = FindStatus::Kind::kNoMatch;
    m_status.lines = 0;
    return m_status;
  }
  m_target.ShowMatch(*found);
  if (!wrapped)
    m_status.kind = FindStatus::Kind::kFound;
  else if (direction == FindDirection::kOlder)
    m_status.kind = FindStatus::Kind::kWrappedToNewest;
  else
    m_status.kind = FindStatus::Kind::kWrappedToOldest;
  // A match found where none was counted: the rows changed since.
  if (m_status.lines == 0) m_status.lines = CountMatchingLines(m_target.FindRows(), m_matcher);
  return m_status;
}

const FindStatus& FindWalk::Recount() {
  if (m_matcher.Empty()) return m_status;
  m_status.lines = CountMatchingLines(m_target.FindRows(), m_matcher);
  if (m_status.lines == 0)
    m_status.kind = FindStatus::Kind::kNoMatch;
  else if (m_status.kind == FindStatus::Kind::kNoMatch)
    m_status.kind = FindStatus::Kind::kFound;
  return m_status;
}

}  // namespace tarvo
