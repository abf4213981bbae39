#include "core/view/chat_view_model.h"

#include <algorithm>
#include <utility>

#include "core/chat/doc_services.h"  // DocHint
#include "core/platform/dpi_scale.h"
#include "core/text/line_end.h"
#include "core/text/sjis.h"
#include "core/view/chat_links.h"

namespace tarvo {

ChatViewModel::ChatViewModel(const IChatRows& rows, const ILineKinds& kinds,
                             const ITextMeasure& measure)
    : m_rows(rows), m_kinds(kinds), m_measure(measure) {}

ViewActions ChatViewModel::Take(ViewActions& pending) {
  ViewActions out = std::exchange(pending, {});
  // A pane repainted as a whole has no use for moving pixels or for single bands.
  if (out.invalidateAll) {
    out.scrollRows = 0;
    out.invalidate.clear();
  }
  return out;
}

std::string_view ChatViewModel::StrippedRow(int row) const {
  return WithoutLineEnd(m_rows.GetRow(row));
}

// Widths are always of a prefix of the row, never of a piece on its own: tabs expand by where
// they stand in the row, so only prefix widths agree with where the text is drawn.
int ChatViewModel::Width(std::string_view text, std::size_t prefix) const {
  return m_measure.TextWidth(text.substr(0, std::min(prefix, text.size())));
}

int ChatViewModel::LastRowIndex() const { return std::max(0, m_rows.GetRowCount() - 1); }

TextPos ChatViewModel::EndOfText() const {
  int last = LastRowIndex();
  return {static_cast<int>(StrippedRow(last).size()), last};
}

int ChatViewModel::TopRowFor(int k) const {
  const int last = m_scroll.max;
  const int page = m_scroll.page;
  if (last < page) return 0;
  return std::clamp(k, 0, last - page + 1);
}

TextPos ChatViewModel::NormalizePos(TextPos pos) const {
  const int top = m_scroll.pos;
  int row = pos.row;
  // The caret can only be on a visible row.
  if (row > m_scroll.max) {
    row = m_scroll.max;
  } else if (row > top + m_scroll.page - 1) {
    row = top + m_scroll.page - 1;
  }
  if (row < 0) {
    row = 0;
  } else if (row < top) {
    row = top;
  }
  std::string_view text = StrippedRow(row);
  const int n = static_cast<int>(text.size());
  int column = pos.column;
  if (column < 0) {
    column = 0;
  } else if (column > n) {
    column = n;
  } else {
    column = static_cast<int>(FloorCharBoundary(text, static_cast<std::size_t>(column)));
  }
  return {column, row};
}

ViewPoint ChatViewModel::PosToPoint(TextPos pos) const {
  std::string_view text = StrippedRow(pos.row);
  const int column = std::max(pos.column, 0);
  return {TextLeft() + Width(text, column) - Width(text, m_nHScroll),
          m_nLineHeight * (pos.row - m_scroll.pos) + m_nTopOffset};
}

ViewRect ChatViewModel::RowBand(int rowA, int rowB) const {
  const int top = m_scroll.pos;
  return {m_nLeftMargin, m_nTopOffset + m_nLineHeight * (std::min(rowA, rowB) - top),
          m_nClientWidth, m_nTopOffset + m_nLineHeight * (std::max(rowA, rowB) - top + 1)};
}

void ChatViewModel::InvalidateAll(bool erase) {
  m_pending.invalidateAll = true;
  m_pending.erase = m_pending.erase || erase;
}

void ChatViewModel::InvalidateBand(int rowA, int rowB) {
  m_pending.invalidate.push_back(RowBand(rowA, rowB));
}

// Repaints the screen rows that show document rows first .. last, as far as they are visible.
void ChatViewModel::RepaintRows(int first, int last) {
  const int top = m_scroll.pos;
  first = std::max(first, top);
  last = std::min(last, top + m_scroll.page - 1);
  if (first <= last) InvalidateBand(first, last);
}

// The view's top row went down by `rows` while the text it shows stayed the same: what is still
// on screen moves up instead of being drawn again, and only the rows moved in from below are
// repainted. Moving by a page or more saves nothing.
void ChatViewModel::MoveRowsUp(int rows) {
  if (rows == 0) return;
  if (rows < 0 || rows >= m_scroll.page) {
    InvalidateAll();
    return;
  }
  m_pending.scrollRows += rows;
  m_pending.scrollArea = TextArea();
  const int bottom = m_scroll.pos + m_scroll.page - 1;
  InvalidateBand(bottom - rows + 1, bottom);
}

int ChatViewModel::FirstRowOfLine(int row) const {
  while (row > 0 && !m_rows.GetRow(row - 1).ends_with('\n')) --row;
  return row;
}

int ChatViewModel::LastRowOfLine(int row) const {
  const int last = LastRowIndex();
  while (row < last && !m_rows.GetRow(row).ends_with('\n')) ++row;
  return row;
}

void ChatViewModel::UpdateScrollBar() {
  if (!m_bScrollBar) return;
  // A closed pane has no height and nobody sees its bar; during a flood setting it for every
  // row costs a call into the window system each. The bar is set once the pane has height.
  if (m_nClientHeight <= 0) {
    m_bScrollBarStale = true;
    return;
  }
  m_bScrollBarStale = false;
  m_pending.scrollBar = m_scroll;
}

void ChatViewModel::SetAllPositions(TextPos p) { m_posCaret = m_posAnchor = m_posEnd = p; }

void ChatViewModel::PlaceCaret() {
  if (!m_bHasCaret) return;
  const int before = m_nHScroll;
  m_nHScroll = 0;
  const TextPos c = NormalizePos(m_posCaret);
  ViewPoint p = PosToPoint(c);
  // Scroll every row left by whole bytes until the caret fits. In a client area too narrow for
  // the caret ever to fit, stop once the caret's own column is scrolled out.
  while (p.x > m_nClientWidth - 8 && m_nHScroll < c.column) {
    ++m_nHScroll;
    p = PosToPoint(c);
  }
  if (m_nHScroll != before) InvalidateAll();
  m_pending.moveCaret = p;
}

void ChatViewModel::MeasureRows() {
  // A font never has a height of 0; the guard keeps a broken measure from dividing by zero.
  m_nLineHeight = std::max(1, m_measure.LineHeight());
  const int height = std::max(0, m_nClientHeight);
  const int newPage = height / m_nLineHeight;
  m_nTopOffset = height - newPage * m_nLineHeight;
  const TextPos c = NormalizePos(m_posCaret);
  int& top = m_scroll.pos;
  const int last = m_scroll.max;
  auto caretOutside = [&] { return c.row < top || c.row > top + newPage - 1; };
  if (newPage > m_scroll.page) {
    m_scroll.page = newPage;
    if (last < top + newPage - 1) top = std::max(0, last - newPage + 1);
    if (caretOutside()) top = TopRowFor(c.row);
  } else if (newPage < m_scroll.page) {
    m_scroll.page = newPage;
    if (caretOutside()) top = TopRowFor(c.row);
    if (last < top + newPage - 1) top = std::max(0, last - newPage + 1);
  }
}

ViewActions ChatViewModel::OnInitialUpdate() {
  m_posCaret = EndOfText();
  PlaceCaret();
  m_posAnchor = m_posEnd = m_posCaret;
  m_nHScroll = 0;
  m_scroll.max = LastRowIndex();
  m_scroll.pos = TopRowFor(m_scroll.max);
  UpdateScrollBar();
  InvalidateAll();
  return Take(m_pending);
}

ViewActions ChatViewModel::ScrollToEnd() {
  SetAllPositions(EndOfText());
  m_scroll.max = LastRowIndex();
  m_scroll.pos = TopRowFor(m_scroll.max);
  PlaceCaret();
  UpdateScrollBar();
  return Take(m_pending);
}

ViewActions ChatViewModel::SelectRange(TextPos begin, TextPos end) {
  m_scroll.max = LastRowIndex();
  const int page = std::max(1, m_scroll.page);
  if (begin.row < m_scroll.pos || end.row > m_scroll.pos + page - 1)
    m_scroll.pos = TopRowFor(begin.row - (page - 1 - (end.row - begin.row)) / 2);
  m_posAnchor = begin;
  m_posEnd = end;
  m_posCaret = end;
  PlaceCaret();
  UpdateScrollBar();
  m_pending.invalidateAll = true;
  return Take(m_pending);
}

ViewActions ChatViewModel::OnUpdate(int hint) {
  switch (hint) {
    case kHintRowAppended: {
      // Before telling, the document may have taken away the rows of the unfinished line, so
      // the rows from the old last one on may hold other text now; and a line's colours depend
      // on all of it, so its earlier rows may change colour as it grows.
      const int oldTop = m_scroll.pos;
      const int oldLast = m_scroll.max;
      const int firstChanged = FirstRowOfLine(std::min(oldLast, LastRowIndex()));
      // A row made again may cut a character where it was not cut before: an end of the
      // selection inside one goes to its start, so that no half character is copied or sent.
      for (TextPos* p : {&m_posAnchor, &m_posEnd}) {
        if (p->row < firstChanged || p->column <= 0) continue;
        const std::string_view row = m_rows.GetRow(p->row);
        if (static_cast<std::size_t>(p->column) < row.size())
          p->column = static_cast<int>(FloorCharBoundary(row, p->column));
      }
      const bool hadSelection = HasSelection();
      if (m_bAutoFollow && NormalizePos(m_posCaret).row == m_scroll.max) {
        // Following drops the selection and keeps the newest row on the bottom screen row.
        SetAllPositions(EndOfText());
        m_scroll.max = LastRowIndex();
        m_scroll.pos = TopRowFor(m_scroll.max);
        PlaceCaret();
        if (hadSelection) InvalidateAll();
      } else {
        m_scroll.max = LastRowIndex();
      }
      UpdateScrollBar();
      // Rows up to the old last one may have gone: their places are repainted empty.
      MoveRowsUp(m_scroll.pos - oldTop);
      RepaintRows(firstChanged, std::max(oldLast, m_scroll.max));
      break;
    }
    case kHintFirstRowRemoved: {
      // Every row moved up by one index, so every position moves with its text. A position on
      // the removed row goes to the start of the text.
      auto shift = [](TextPos& p) { p = p.row > 0 ? TextPos{p.column, p.row - 1} : TextPos{0, 0}; };
      shift(m_posCaret);
      shift(m_posAnchor);
      shift(m_posEnd);
      m_scroll.max = LastRowIndex();
      const bool atTop = m_scroll.pos == 0;
      if (!atTop) --m_scroll.pos;  // every shown row stays where it is on screen
      UpdateScrollBar();
      PlaceCaret();
      if (atTop) {
        // The shown text moves up a row. The line that lost its first row may now be of another
        // kind, and so may the line after it, which looks back at it for its colours.
        MoveRowsUp(1);
        RepaintRows(0, LastRowOfLine(LastRowOfLine(0) + 1));
      }
      break;
    }
    case kHintColorsChanged:
      InvalidateAll(true);
      break;
    case kHintReplaced:
      // Nothing of the old rows stands: the pane starts over at the end of the new ones.
      return OnInitialUpdate();
    default:
      break;
  }
  return Take(m_pending);
}

ViewActions ChatViewModel::OnSize(int width, int height) {
  m_nClientWidth = width;
  m_nClientHeight = height;
  MeasureRows();
  UpdateScrollBar();
  PlaceCaret();
  return Take(m_pending);
}

void ChatViewModel::MeasureTimeColumn() {
  // The widest time the font draws: its digits may differ in width.
  int widest = 0;
  const std::string sample = ShownLineTime(m_timeShow, 0) + ' ';  // "00:00 ", or empty
  for (char d = '0'; d <= '9' && sample.size() > 1; ++d) {
    std::string digits = sample;
    for (char& c : digits)
      if (c == '0') c = d;
    widest = std::max(widest, m_measure.TextWidth(digits));
  }
  m_nTimeWidth = widest;
}

ViewActions ChatViewModel::SetLineTimes(LineTimeShow show) {
  if (show == m_timeShow) return {};
  m_timeShow = show;
  MeasureTimeColumn();
  PlaceCaret();
  InvalidateAll();
  return Take(m_pending);
}

ViewActions ChatViewModel::OnFontChanged(bool redraw) {
  MeasureRows();
  MeasureTimeColumn();
  UpdateScrollBar();
  if (m_bHasCaret) {
    m_pending.hideCaret = true;
    m_pending.destroyCaret = true;
    m_pending.createCaret = ViewPoint{m_nCaretWidth, m_nLineHeight};
    PlaceCaret();
    m_pending.showCaret = true;
  }
  InvalidateAll(redraw);
  return Take(m_pending);
}

ViewActions ChatViewModel::OnDpiChanged(int dpi, bool redraw) {
  m_nLeftMargin = ScaleForDpi(kLeftMargin96, dpi);
  m_nCaretWidth = ScaleForDpi(kCaretWidth96, dpi);
  return OnFontChanged(redraw);
}

ViewActions ChatViewModel::OnSetFocus() {
  if (m_bSelectable && m_nClientHeight > 0) {
    m_bHasCaret = true;
    m_pending.createCaret = ViewPoint{m_nCaretWidth, m_nLineHeight};
    PlaceCaret();
    m_pending.showCaret = true;
  } else {
    // The live pane never keeps the focus: typing belongs in the input line.
    m_pending.focusToInputLine = true;
  }
  return Take(m_pending);
}

ViewActions ChatViewModel::OnKillFocus() {
  if (m_bHasCaret) {
    m_bHasCaret = false;
    m_pending.hideCaret = true;
    m_pending.destroyCaret = true;
  }
  return Take(m_pending);
}

LineKind ChatViewModel::RowLineKind(int row) {
  int first = 0;
  std::string line = m_rows.GetLogicalLine(row, &first);
  LineKind kind = m_kinds.ClassifyLine(WithoutLineEnd(line));
  if (kind != LineKind::Other) return kind;
  // The message text after a PAGE or SEND header or command takes the header's colours; only
  // one logical line is looked back at.
  std::string previous;
  if (first > 0) {
    int unused = 0;
    previous = m_rows.GetLogicalLine(first - 1, &unused);
  }
  return m_kinds.ClassifyPrivateLine(WithoutLineEnd(previous));
}

LineColors ChatViewModel::RowColors(int row) {
  LineColors colors = m_kinds.ColorsOf(RowLineKind(row));
  if (const std::optional<std::uint32_t> back = m_kinds.MarkedBack(row)) colors.back = *back;
  if (const std::optional<std::uint32_t> text = m_kinds.DimmedText(row)) colors.text = *text;
  return colors;
}

std::uint32_t ChatViewModel::DefaultBack() const { return m_kinds.ColorsOf(LineKind::Other).back; }

RowPaint ChatViewModel::DescribeRow(int screenRow) {
  RowPaint out;
  const int i = m_scroll.pos + screenRow;
  out.row = i;
  out.band = {m_nLeftMargin, m_nTopOffset + screenRow * m_nLineHeight, m_nClientWidth,
              m_nTopOffset + (screenRow + 1) * m_nLineHeight};
  out.colors = RowColors(i);
  out.ruleAbove = m_kinds.RuleAbove(i);

  std::string_view row = m_rows.GetRow(i);
  std::string_view stripped = WithoutLineEnd(row);
  out.text.assign(stripped);
  if (stripped.size() != row.size()) out.text += ' ';  // a line end shows as one blank cell
  const std::size_t n = out.text.size();

  // The selected part of this row; -1 stands for "to the end of the row".
  int s = 0, e = 0;
  bool any = false;
  if (HasSelection()) {
    TextPos a = std::min(m_posAnchor, m_posEnd);
    TextPos b = std::max(m_posAnchor, m_posEnd);
    if (a.row == b.row) {
      if (a.row == i) s = a.column, e = b.column, any = true;
    } else if (i == a.row) {
      s = a.column, e = -1, any = true;
    } else if (i == b.row) {
      s = 0, e = b.column, any = true;
    } else if (i > a.row && i < b.row) {
      s = 0, e = -1, any = true;
    }
  }
  if (any) {
    out.selBegin = std::min<std::size_t>(std::max(s, 0), n);
    out.selEnd = e < 0 ? n : std::clamp<std::size_t>(e, out.selBegin, n);
  } else {
    out.selBegin = out.selEnd = n;
  }

  // Each width is a call into the platform's text measuring: a row without a selection in a
  // pane not scrolled sideways needs only the one of its whole text.
  out.textX = TextLeft() - (m_nHScroll > 0 ? Width(out.text, m_nHScroll) : 0);
  if (m_nTimeWidth > 0 && i >= 0 && i < m_rows.GetRowCount() &&
      (i == 0 || m_rows.GetRow(i - 1).ends_with('\n'))) {
    out.time = ShownLineTime(m_timeShow, RowLineTime(i));
    out.timeX = out.textX - m_nTimeWidth;
    out.timeColor = m_kinds.DimmedText(i).value_or(m_kinds.LineTimeColor());
  }
  out.endX = out.textX + Width(out.text, n);
  out.selBeginX = out.selBegin == n ? out.endX : out.textX + Width(out.text, out.selBegin);
  out.selEndX = out.selEnd == n ? out.endX : out.textX + Width(out.text, out.selEnd);

  out.linkColor = m_kinds.LinkColor();
  if (i >= 0 && i < m_rows.GetRowCount()) {
    for (const auto& [b, e] : LinkColumnsInRow(m_rows, i)) {
      const auto begin = static_cast<std::size_t>(b), end = static_cast<std::size_t>(e);
      out.links.push_back(
          {begin, end, out.textX + Width(out.text, begin), out.textX + Width(out.text, end)});
    }
  }
  return out;
}

LineTime ChatViewModel::RowLineTime(int row) const {
  return m_rows.GetRow(row).empty() ? kNoLineTime : m_rows.GetLineTime(row);
}

std::pair<int, int> ChatViewModel::ScreenRowsBetween(int y0, int y1) const {
  const int h = std::max(1, m_nLineHeight);
  // Rounded down also above the first row, where y - R is negative.
  auto rowAt = [&](int y) {
    const int d = y - m_nTopOffset;
    return d >= 0 ? d / h : -((-d + h - 1) / h);
  };
  const int first = std::max(0, rowAt(y0));
  const int end = std::min(m_scroll.page, rowAt(y1 - 1) + 1);
  return {first, std::max(first, end)};
}

}  // namespace tarvo
