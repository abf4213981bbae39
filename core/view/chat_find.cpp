#include "core/view/chat_find.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {
namespace {

// A logical line as one text without its line end, with the row each byte came from.
struct Line {
  int first = 0, last = 0;  // rows
  std::string text;
  std::vector<int> rowStarts;  // offset in text of each row's first byte

  void Read(const IChatRows& rows, int row) {
    rows.GetLogicalLine(row, &first);
    text.clear();
    rowStarts.clear();
    last = first;
    for (int r = first; r < rows.GetRowCount(); ++r) {
      std::string_view piece = rows.GetRow(r);
      const bool ends = piece.ends_with('\n');
      if (ends) piece.remove_suffix(piece.ends_with("\r\n") ? 2 : 1);
      rowStarts.push_back(static_cast<int>(text.size()));
      text += piece;
      last = r;
      if (ends) break;
    }
  }
  TextPos PosOf(std::size_t offset, bool isEnd) const {
    int k = static_cast<int>(rowStarts.size()) - 1;
    // An end that falls on a row's start belongs to the row before it.
    while (k > 0 && (static_cast<int>(offset) < rowStarts[k] ||
                     (isEnd && static_cast<int>(offset) == rowStarts[k])))
      --k;
    return {static_cast<int>(offset) - rowStarts[k], first + k};
  }
  RowMatch At(const MatchSpan& m) const {
    return {PosOf(m.offset, false), PosOf(m.offset + m.length, true)};
  }
};

}  // namespace

std::optional<RowMatch> FindOlder(const IChatRows& rows, const TextMatcher& matcher,
                                  TextPos before) {
  const int count = rows.GetRowCount();
  if (count == 0 || matcher.Empty()) return std::nullopt;
  if (before.row >= count) before = {1 << 30, count - 1};
  Line line;
  for (int row = before.row; row >= 0; row = line.first - 1) {
    line.Read(rows, row);
    std::optional<RowMatch> best;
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
  for (int row = 0; row < rows.GetRowCount() && !matcher.Empty(); row = line.last + 1) {
    line.Read(rows, row);
    if (matcher.Find(line.text)) ++lines;
  }
  return lines;
}

}  // namespace tarvo
