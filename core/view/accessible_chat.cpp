/*
 * Presents the chat rows to accessibility clients as one child per logical line in view, where a
 * line runs up to a row ending in LF. Children rebuilds the lines from the view's top and visible
 * row count on each call, and every child query maps an index to rows through it, so an index
 * holds only until the view scrolls or rows change. The TextLine functions count lines over all
 * rows instead. LineMoveWatch compares successive states to report focus and selection changes.
 */
#include "core/view/accessible_chat.h"

#include <algorithm>

#include "core/text/line_end.h"

namespace tarvo {
namespace {

bool EndsLine(const IChatRows& rows, int row) { return rows.GetRow(row).ends_with('\n'); }

// The rows that hold lines. The received chat ends in the row of the line not finished yet,
// which stays empty while nothing of it has come: that is no line to read.
int LineRowCount(const IChatRows& rows) {
  const int count = rows.GetRowCount();
  // Rows "ab\n" and "" hold one line row, while "ab\n" and "c" hold two, the second being a line
  // still arriving.
  return count > 0 && rows.GetRow(count - 1).empty() ? count - 1 : count;
}

int FirstRowOfLine(const IChatRows& rows, int row) {
  while (row > 0 && !EndsLine(rows, row - 1)) --row;
  return row;
}

int LastRowOfLine(const IChatRows& rows, int row) {
  const int last = rows.GetRowCount() - 1;
  while (row < last && !EndsLine(rows, row)) ++row;
  return row;
}

}  // namespace

std::string_view LineKindText(LineKind kind) { return LineKindOf(kind).name; }

std::vector<LineRows> AccessibleChat::Children() const {
  std::vector<LineRows> out;
  const int top = m_view.Top();
  // bottom is the last row that is both in view and holds a line; when top lies past it, or is
  // negative, the loop makes no child.
  const int bottom = std::min(top + m_view.VisibleRowCount(), LineRowCount(m_rows)) - 1;
  for (int row = top; row >= 0 && row <= bottom;) {
    LineRows line;
    // Only the first line in view may begin above it; every later one begins where it is met.
    line.first = row == top ? FirstRowOfLine(m_rows, row) : row;
    line.last = LastRowOfLine(m_rows, row);
    line.firstShown = row;
    // A line running below the view keeps its full extent in last but is shown only to bottom;
    // ChildAtRow and SelectedChildren use the shown part.
    line.lastShown = std::min(line.last, bottom);
    out.push_back(line);
    row = line.last + 1;
  }
  return out;
}

std::optional<LineRows> AccessibleChat::ChildRows(int child) const {
  const std::vector<LineRows> children = Children();
  if (child < 0 || child >= static_cast<int>(children.size())) return std::nullopt;
  return children[child];
}

std::string AccessibleChat::ChildName(int child) const {
  const std::optional<LineRows> rows = ChildRows(child);
  if (!rows) return {};
  int first = 0;
  const std::string line = m_rows.GetLogicalLine(rows->first, &first);
  return std::string(WithoutLineEnd(line));
}

LineKind AccessibleChat::ChildKind(int child) const {
  const std::optional<LineRows> rows = ChildRows(child);
  // An index that is out of range reads as Other.
  return rows ? m_view.RowLineKind(rows->first) : LineKind::Other;
}

std::string AccessibleChat::ChildDescription(int child) const {
  // The lines in view are found once here, not again for the kind and for the mark.
  const std::optional<LineRows> rows = ChildRows(child);
  if (!rows) return {};
  std::string description(LineKindText(m_view.RowLineKind(rows->first)));
  // A line marked for the user's attention says so after its kind: "受信PAGE、注目".
  if (m_kinds.MarkedBack(rows->first)) description += "\x81\x41\x92\x8D\x96\xDA";  // 、注目
  return description;
}

bool AccessibleChat::ChildMarked(int child) const {
  const std::optional<LineRows> rows = ChildRows(child);
  return rows && m_kinds.MarkedBack(rows->first).has_value();
}

std::optional<int> AccessibleChat::ChildAtRow(int row) const {
  const std::vector<LineRows> children = Children();
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    if (row >= children[i].firstShown && row <= children[i].lastShown) return i;
  }
  return std::nullopt;
}

std::optional<int> AccessibleChat::FocusedChild() const {
  // No child has focus when the view is not selectable; otherwise the normalized caret row picks
  // the child whose shown rows contain it.
  if (!m_view.Selectable()) return std::nullopt;
  // The caret stands where the pane draws it: on a row in view.
  return ChildAtRow(m_view.NormalizePos(m_view.Caret()).row);
}

std::optional<ChildRange> AccessibleChat::SelectedChildren() const {
  if (!m_view.HasSelection()) return std::nullopt;
  const TextPos a = std::min(m_view.Anchor(), m_view.End());
  const TextPos b = std::max(m_view.Anchor(), m_view.End());
  // A selection ending at column 0 of a later row takes nothing from that row: from (2,5) to (4,0)
  // covers rows 2 and 3.
  const int lastRow = b.column == 0 && b.row > a.row ? b.row - 1 : b.row;
  const std::vector<LineRows> children = Children();
  std::optional<ChildRange> range;
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    // Children come in row order, so those meeting the selection are contiguous; the first sets
    // the range and each later one extends it.
    if (children[i].lastShown < a.row || children[i].firstShown > lastRow) continue;
    if (!range) range = ChildRange{i, i};
    range->last = i;
  }
  return range;
}

int TextLineCount(const IChatRows& rows) {
  const int count = LineRowCount(rows);
  int lines = 0;
  // Counts one line per LF-ended row plus one for an unfinished last row: "a\n", "b" gives 2,
  // while "a\n", "" gives 1 because LineRowCount drops the empty row.
  for (int r = 0; r < count; ++r) lines += EndsLine(rows, r) ? 1 : 0;
  if (count > 0 && !EndsLine(rows, count - 1)) ++lines;
  return lines;
}

std::optional<TextLine> TextLineAt(const IChatRows& rows, int n) {
  if (n < 0) return std::nullopt;
  const int count = LineRowCount(rows);
  int first = 0;
  for (int line = 0; first < count; ++line) {
    const int last = LastRowOfLine(rows, first);
    if (line == n) {
      TextLine out;
      out.first = first;
      out.last = last;
      for (int r = first; r <= last; ++r) out.text += rows.GetRow(r);
      // The rows are joined before the line end is cut, so a wrapped line comes back as one text.
      out.text.resize(WithoutLineEnd(out.text).size());
      return out;
    }
    first = last + 1;
  }
  return std::nullopt;
}

std::optional<int> TextLineOfRow(const IChatRows& rows, int row) {
  // The line index is the number of line ends in the rows above, so every row of a wrapped line
  // maps to the same line.
  if (row < 0 || row >= LineRowCount(rows)) return std::nullopt;
  int line = 0;
  for (int r = 0; r < row; ++r) line += EndsLine(rows, r) ? 1 : 0;
  return line;
}

LineMoveNews LineMoveWatch::Next(const AccessibleChat& chat, bool paneHasFocus) {
  LineMoveNews news;
  // Focus and selection are remembered by a line's first row rather than by child index, because
  // an index shifts when the view scrolls while the row stays with the line.
  std::optional<int> focusRow;
  std::optional<int> focusChild;
  if (paneHasFocus) {
    focusChild = chat.FocusedChild();
    if (focusChild) focusRow = chat.ChildRows(*focusChild)->first;
  }
  if (focusRow != m_focusRow) {
    m_focusRow = focusRow;
    // Reported only when the focused line differs from the last call's.
    news.focusedChild = focusChild;
  }
  std::optional<std::pair<int, int>> selectionRows;
  const std::optional<ChildRange> selected = chat.SelectedChildren();
  if (selected)
    selectionRows =
        std::pair(chat.ChildRows(selected->first)->first, chat.ChildRows(selected->last)->first);
  if (selectionRows != m_selectionRows) {
    m_selectionRows = selectionRows;
    news.selectionChanged = true;
    // The child is named only when exactly one line is selected; a selection over several lines
    // only sets selectionChanged.
    if (selected && selected->first == selected->last) news.selectedChild = selected->first;
  }
  return news;
}

}  // namespace tarvo
