// Finding a text in the chat's rows: a line wrapped over several rows is searched whole, so a
// match may run across its rows. Searches go from a position to older or newer text; the find
// bar starts from the newest line and goes back.
#pragma once

#include <optional>

#include "core/text/matcher.h"
#include "core/view/chat_rows.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

struct RowMatch {
  TextPos begin;  // the first byte of the match
  TextPos end;    // just after its last byte (a row's length when it ends a row)
  bool operator==(const RowMatch&) const = default;
};

// The newest match that starts before `before`; a position past the end of the text (the
// find bar's start) takes in every match.
std::optional<RowMatch> FindOlder(const IChatRows& rows, const TextMatcher& matcher,
                                  TextPos before);
// The oldest match that starts after `after`.
std::optional<RowMatch> FindNewer(const IChatRows& rows, const TextMatcher& matcher, TextPos after);
// The first match in the logical line holding `row` that starts at or after byte `from` of the
// line's text (its rows joined, without its line end).
std::optional<RowMatch> FindInLine(const IChatRows& rows, const TextMatcher& matcher, int row,
                                   std::size_t from);
// How many logical lines hold a match.
int CountMatchingLines(const IChatRows& rows, const TextMatcher& matcher);

}  // namespace tarvo
