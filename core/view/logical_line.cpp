#include "core/view/logical_line.h"

#include <string_view>

namespace tarvo {

void LogicalLine::Read(const IChatRows& rows, int row) {
  // The line's first row is found from the rows' ends alone: asking the rows for the logical
  // line would build its text once more only to throw it away, for every row a pane paints.
  const int count = rows.GetRowCount();
  first = row >= 0 && row < count ? row : 0;
  while (first > 0 && !rows.GetRow(first - 1).ends_with('\n')) --first;
  text.clear();
  rowStarts.clear();
  last = first;
  for (int r = first; r < count; ++r) {
    std::string_view piece = rows.GetRow(r);
    const bool ends = piece.ends_with('\n');
    if (ends) piece.remove_suffix(piece.ends_with("\r\n") ? 2 : 1);
    rowStarts.push_back(text.size());
    text += piece;
    last = r;
    if (ends) break;
  }
}

std::size_t LogicalLine::RowEnd(int row) const {
  const std::size_t k = static_cast<std::size_t>(row - first) + 1;
  return k < rowStarts.size() ? rowStarts[k] : text.size();
}

TextPos LogicalLine::PosOf(std::size_t offset, bool isEnd) const {
  std::size_t k = rowStarts.size() - 1;
  while (k > 0 && (offset < rowStarts[k] || (isEnd && offset == rowStarts[k]))) --k;
  return {static_cast<int>(offset - rowStarts[k]), first + static_cast<int>(k)};
}

}  // namespace tarvo
