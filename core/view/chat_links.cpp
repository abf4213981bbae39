/*
 * Each function reads the logical line holding a row through LogicalLine, scans its joined text
 * for links and maps their byte offsets back to row positions, so a link wrapped across rows stays
 * one link. Every call reads the line afresh and keeps nothing.
 */
#include "core/view/chat_links.h"

#include <algorithm>
#include <string_view>

#include "core/text/links.h"
#include "core/view/logical_line.h"

namespace tarvo {
namespace {

// A logical line read whole, its links placed back on its rows.
struct Line : LogicalLine {
  // The byte of a place in one of the line's rows, its column kept within the row.
  std::size_t OffsetOf(TextPos pos) const {
    // A column below zero counts as the row's start and one past its text as the row's end: with
    // the row at byte 40 of the line, column -3 gives 40.
    const std::size_t start = rowStarts[static_cast<std::size_t>(pos.row - first)];
    const std::size_t column = static_cast<std::size_t>(std::max(pos.column, 0));
    return std::min(start + column, RowEnd(pos.row));
  }
  RowLink At(const LinkSpan& span) const {
    const std::string_view shown = std::string_view(text).substr(span.offset, span.length);
    return {{PosOf(span.offset, false), PosOf(span.End(), true)},
            std::string(shown),
            LinkAddress(shown)};
  }
};

}  // namespace

std::vector<RowLink> LinksInLine(const IChatRows& rows, int row) {
  std::vector<RowLink> out;
  if (row < 0 || row >= rows.GetRowCount()) return out;
  Line line;
  line.Read(rows, row);
  LinkScanner scan(line.text);
  while (const auto link = scan.Next()) out.push_back(line.At(*link));
  return out;
}

std::vector<std::pair<int, int>> LinkColumnsInRow(const IChatRows& rows, int row) {
  std::vector<std::pair<int, int>> out;
  if (row < 0 || row >= rows.GetRowCount()) return out;
  Line line;
  line.Read(rows, row);
  const std::size_t start = line.rowStarts[static_cast<std::size_t>(row - line.first)];
  const std::size_t end = line.RowEnd(row);
  LinkScanner scan(line.text);
  while (const auto link = scan.Next()) {
    if (link->offset >= end) break;
    // Links wholly before the row are skipped and the scan stops at the first one starting after
    // it; the rest are clipped to the row, so with the row at bytes 40 to 80 a link over 30 to 50
    // gives columns 0 to 10.
    if (link->End() <= start) continue;
    out.emplace_back(static_cast<int>(std::max(link->offset, start) - start),
                     static_cast<int>(std::min(link->End(), end) - start));
  }
  return out;
}

std::optional<RowLink> LinkAtPos(const IChatRows& rows, TextPos pos) {
  if (pos.row < 0 || pos.row >= rows.GetRowCount() || pos.column < 0) return std::nullopt;
  Line line;
  line.Read(rows, pos.row);
  const std::size_t start = line.rowStarts[static_cast<std::size_t>(pos.row - line.first)];
  const std::size_t offset = start + static_cast<std::size_t>(pos.column);
  if (offset >= line.RowEnd(pos.row)) return std::nullopt;  // past the row's text
  const auto link = LinkAt(line.text, offset);
  if (!link) return std::nullopt;
  return line.At(*link);
}

std::optional<RowLink> LinkNearSelection(const IChatRows& rows, TextPos a, TextPos b) {
  const int count = rows.GetRowCount();
  if (count == 0) return std::nullopt;
  if (b < a) std::swap(a, b);
  a.row = std::clamp(a.row, 0, count - 1);
  b.row = std::clamp(b.row, 0, count - 1);
  // Sharing a byte anywhere in the selection counts before touching one of its ends.
  for (const bool touching : {false, true}) {
    Line line;
    for (int row = a.row; row <= b.row; row = line.last + 1) {
      line.Read(rows, row);
      // Only the line holding a starts at a's byte and only the line holding b ends at b's; lines
      // between them are taken whole.
      const std::size_t begin = a.row >= line.first ? line.OffsetOf(a) : 0;
      const std::size_t end = b.row <= line.last ? line.OffsetOf(b) : line.text.size();
      LinkScanner scan(line.text);
      while (const auto link = scan.Next()) {
        // For a caret at byte 10, a link over bytes 5 to 15 shares a byte and is found on the
        // first pass, while one over 10 to 20 only touches it and is found on the second.
        const bool near = touching ? link->offset <= end && begin <= link->End()
                                   : link->offset < end && begin < link->End();
        if (near) return line.At(*link);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tarvo
