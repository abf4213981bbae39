/*
 * Each search reads whole logical lines through LogicalLine, runs the matcher over the joined text
 * and maps each match's byte offsets back to row positions. Each step jumps past the line just
 * read, so a wrapped line is searched once; nothing is kept between calls.
 */
#include "core/view/chat_find.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/view/logical_line.h"

namespace tarvo {
namespace {

// A logical line read whole, its matches placed back on its rows.
struct Line : LogicalLine {
  RowMatch At(const MatchSpan& m) const {
    return {PosOf(m.offset, false), PosOf(m.offset + m.length, true)};
  }
};

}  // namespace

std::optional<RowMatch> FindOlder(const IChatRows& rows, const TextMatcher& matcher,
                                  TextPos before) {
  const int count = rows.GetRowCount();
  if (count == 0 || matcher.Empty()) return std::nullopt;
  // A start past the last row becomes a column beyond any text on the last row, so every match
  // comes before it.
  if (before.row >= count) before = {1 << 30, count - 1};
  Line line;
  for (int row = before.row; row >= 0; row = line.first - 1) {
    line.Read(rows, row);
    std::optional<RowMatch> best;
    // Matches come oldest first, each search restarting one byte on so that overlapping matches
    // are tried too; the last one still before the start wins.
    for (auto m = matcher.Find(line.text); m; m = matcher.Find(line.text, m->offset + 1)) {
      const RowMatch r = line.At(*m);
      if (!(r.begin < before)) break;
      best = r;
    }
    if (best) return best;
  }
  return std::nullopt;
}

std::optional<RowMatch> FindNewer(const IChatRows& rows, const TextMatcher& matcher,
                                  TextPos after) {
  const int count = rows.GetRowCount();
  if (count == 0 || matcher.Empty() || after.row < 0) return std::nullopt;
  Line line;
  for (int row = after.row; row < count; row = line.last + 1) {
    line.Read(rows, row);
    for (auto m = matcher.Find(line.text); m; m = matcher.Find(line.text, m->offset + 1)) {
      const RowMatch r = line.At(*m);
      if (after < r.begin) return r;
    }
  }
  return std::nullopt;
}

std::optional<RowMatch> FindInLine(const IChatRows& rows, const TextMatcher& matcher, int row,
                                   std::size_t from) {
  if (row < 0 || row >= rows.GetRowCount() || matcher.Empty()) return std::nullopt;
  Line line;
  line.Read(rows, row);
  if (from > line.text.size()) return std::nullopt;
  const auto m = matcher.Find(line.text, from);
  if (!m) return std::nullopt;
  return line.At(*m);
}

int CountMatchingLines(const IChatRows& rows, const TextMatcher& matcher) {
  int lines = 0;
  Line line;
  // An empty matcher counts nothing; each logical line counts once however many matches it holds.
  for (int row = 0; row < rows.GetRowCount() && !matcher.Empty(); row = line.last + 1) {
    line.Read(rows, row);
    if (matcher.Find(line.text)) ++lines;
  }
  return lines;
}

}  // namespace tarvo
