// Keys, mouse, scroll-bar requests and the selected text of the chat view model.
#include <algorithm>

#include "core/text/line_end.h"
#include "core/text/sjis.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

TextPos ChatViewModel::HitTest(ViewPoint p) const {
  const int top = m_scroll.pos;
  const int height = std::max(1, m_nLineHeight);  // 0 until the first layout
  const int screenRow = p.y < m_nTopOffset ? -1 : (p.y - m_nTopOffset) / height;
  TextPos out{0, screenRow + top};
  const int x = p.x - TextLeft();
  if (x < 0) {
    out.column = -1;
    return out;
  }
  int measured = out.row;
  if (measured > top + m_scroll.page - 1) measured = top + m_scroll.page - 1;
  if (measured < top) measured = top;
  std::string_view text = StrippedRow(measured);
  const int scrolled = Width(text, m_nHScroll);
  int x0 = -scrolled;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = i + CharLen(text, i);
    // The character's width as it stands in the row, so that a tab counts as wide as it is
    // drawn there.
    const int x1 = Width(text, next) - scrolled;
    const int w = x1 - x0;
    if (x < x0 + w / 2) {
      out.column = static_cast<int>(i);
      return out;
    }
    x0 = x1;
    i = next;
  }
  out.column = static_cast<int>(text.size());
  return out;
}

std::optional<TextPos> ChatViewModel::CharAt(ViewPoint p) const {
  const int height = std::max(1, m_nLineHeight);
  const int x = p.x - TextLeft();
  if (x < 0 || p.y < m_nTopOffset || m_nLineHeight <= 0) return std::nullopt;
  const int screenRow = (p.y - m_nTopOffset) / height;
  if (screenRow >= m_scroll.page) return std::nullopt;
  const int row = m_scroll.pos + screenRow;
  if (row < 0 || row >= m_rows.GetRowCount()) return std::nullopt;
  std::string_view text = StrippedRow(row);
  const int scrolled = Width(text, m_nHScroll);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = i + CharLen(text, i);
    if (x < Width(text, next) - scrolled) return TextPos{static_cast<int>(i), row};
    i = next;
  }
  return std::nullopt;
}

std::optional<int> ChatViewModel::RowAt(ViewPoint p) const {
  if (p.x < m_nLeftMargin || p.y < m_nTopOffset || m_nLineHeight <= 0) return std::nullopt;
  const int screenRow = (p.y - m_nTopOffset) / m_nLineHeight;
  if (screenRow >= m_scroll.page) return std::nullopt;
  const int row = m_scroll.pos + screenRow;
  if (row < 0 || row >= m_rows.GetRowCount()) return std::nullopt;
  return row;
}

ViewActions ChatViewModel::OnLButtonDown(ViewPoint p) {
  if (!m_bSelectable) return {};
  m_bCapture = true;
  m_pending.captureMouse = true;
  // A click always starts a new, empty selection.
  SetAllPositions(NormalizePos(HitTest(p)));
  PlaceCaret();
  InvalidateAll();
  return Take(m_pending);
}

ViewActions ChatViewModel::OnMouseMove(ViewPoint p) {
  if (!m_bSelectable || !m_bCapture) return {};
  DragTo(p, true);
  return Take(m_pending);
}

// The drag ends where the button goes up, also when the move that led there has not come in
// before it. A release beyond the shown rows only ends the drag: scrolling there is done by the
// moves while the button is held.
ViewActions ChatViewModel::OnLButtonUp(ViewPoint p) {
  if (!m_bSelectable || !m_bCapture) return {};
  DragTo(p, false);
  m_bCapture = false;
  m_pending.releaseMouse = true;
  return Take(m_pending);
}

void ChatViewModel::DragTo(ViewPoint p, bool mayScroll) {
  TextPos h = HitTest(p);
  const int top = m_scroll.pos;
  // Dragging beyond the view scrolls it two rows a step; the window asks for the next step
  // after each repaint while the button is held.
  int t = top;
  if (h.row < top) {
    t = top - 2;
  } else if (h.row > top + m_scroll.page - 1) {
    t = top + 2;
  }
  if (t != top && !mayScroll) return;
  t = TopRowFor(t);
  if (t != top) {
    m_scroll.pos = t;
    UpdateScrollBar();
    InvalidateAll();
    h = HitTest(p);
  }
  m_posCaret = NormalizePos(h);
  if (!(m_posCaret == m_posEnd)) {
    InvalidateBand(m_posEnd.row, m_posCaret.row);
    m_posEnd = m_posCaret;
  }
  PlaceCaret();
}

bool IsTypedText(std::uint32_t ch) {
  // C0 controls, DEL and the C1 controls.
  return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F);
}

ViewActions ChatViewModel::OnCaptureLost() {
  m_bCapture = false;
  return {};
}

ViewActions ChatViewModel::OnKeyDown(ViewKey key, bool shift) {
  if (!m_bSelectable || m_bCapture) return {};
  const TextPos c = NormalizePos(m_posCaret);
  std::string_view text = StrippedRow(c.row);
  const int n = static_cast<int>(text.size());
  const int last = m_scroll.max;
  const int half = m_scroll.page / 2;
  // Up, Down, Page Up and Page Down keep the remembered column, so that moving through a short
  // row and on to a long one brings the caret back to where it was.
  TextPos caret{m_posCaret.column, c.row};
  switch (key) {
    case ViewKey::PageUp:
      if (c.row == 0) return {};
      caret.row = c.row - half;
      break;
    case ViewKey::PageDown:
      if (c.row == last) {
        m_pending.toggleBackScroll = true;
        return Take(m_pending);
      }
      caret.row = c.row + half;
      break;
    case ViewKey::End:
      if (c.column >= n) return {};
      caret.column = n;
      break;
    case ViewKey::Home:
      if (c.column == 0) return {};
      caret.column = 0;
      break;
    case ViewKey::Left:
      if (c.column > 0 || c.row == 0) {
        caret.column = c.column - 1;
      } else {
        caret.row = c.row - 1;
        caret.column = static_cast<int>(StrippedRow(caret.row).size());
      }
      break;
    case ViewKey::Up:
      if (c.row == 0) return {};
      caret.row = c.row - 1;
      break;
    case ViewKey::Right:
      if (c.column >= n && c.row < last) {
        caret = {0, c.row + 1};
      } else if (c.column < n && IsLeadByte(text[c.column])) {
        caret.column = c.column + 2;
      } else if (c.column < n) {
        caret.column = c.column + 1;
      } else {
        caret.column = c.column;
      }
      break;
    case ViewKey::Down:
      if (c.row == last) return {};
      caret.row = c.row + 1;
      break;
  }
  m_posCaret = caret;

  const int top = m_scroll.pos;
  if (caret.row < top || caret.row > top + m_scroll.page - 1) {
    m_scroll.pos =
        caret.row < top ? TopRowFor(caret.row) : TopRowFor(caret.row - m_scroll.page + 1);
    UpdateScrollBar();
    InvalidateAll();
  }
  const TextPos p = NormalizePos(m_posCaret);
  if (shift) {
    InvalidateBand(m_posEnd.row, p.row);
    m_posEnd = p;
  } else {
    if (HasSelection()) InvalidateAll();
    m_posAnchor = m_posEnd = p;
  }
  m_posCaret.row = p.row;
  PlaceCaret();
  return Take(m_pending);
}

ViewActions ChatViewModel::OnVScroll(ScrollRequest request, int thumb) {
  const int top = m_scroll.pos;
  const int half = m_scroll.page / 2;
  const int maxTop = m_scroll.max - m_scroll.page + 1;
  int t = top;
  int delta = 0;
  switch (request) {
    case ScrollRequest::LineUp:
      t = top > 0 ? top - 2 : top;
      delta = -2;
      break;
    case ScrollRequest::LineDown:
      t = top < maxTop ? top + 2 : top;
      delta = 2;
      break;
    case ScrollRequest::PageUp:
      t = top > 0 ? top - half : top;
      delta = -half;
      break;
    case ScrollRequest::PageDown:
      t = top < maxTop ? top + half : top;
      delta = half;
      break;
    case ScrollRequest::ThumbTrack:
      t = thumb;
      delta = thumb - top;
      break;
    case ScrollRequest::Other:
      return {};
  }
  // The caret moves with the request even when the view cannot scroll any further.
  m_posCaret.row += delta;
  if (t != top) {
    m_scroll.pos = TopRowFor(t);
    UpdateScrollBar();
    InvalidateAll();
  }
  const TextPos p = NormalizePos(m_posCaret);
  if (!HasSelection()) {
    m_posAnchor = m_posEnd = p;
  } else {
    // Scrolling drags the moving end of a selection along.
    InvalidateBand(m_posEnd.row, p.row);
    m_posEnd = p;
  }
  m_posCaret.row = p.row;
  PlaceCaret();
  return Take(m_pending);
}

std::string ChatViewModel::GetSelectedText(bool firstRowOnly, bool withTimes) const {
  if (!HasSelection()) return {};
  const TextPos a = std::min(m_posAnchor, m_posEnd);
  const TextPos b = std::max(m_posAnchor, m_posEnd);
  // Columns are clamped to the rows as they are now: rows may have been replaced since the
  // selection was made.
  auto piece = [](std::string_view row, int from, int to) {
    const std::size_t f = std::min<std::size_t>(std::max(from, 0), row.size());
    const std::size_t t = std::clamp<std::size_t>(std::max(to, 0), f, row.size());
    return row.substr(f, t - f);
  };
  std::string out;
  // The time of the line that row r is in, before text of it that is more than its line end.
  auto time = [&](int r, std::string_view text) {
    if (!withTimes || WithoutLineEnd(text).empty()) return;
    const std::string t = CopiedLineTime(m_timeShow, m_rows.GetLineTime(r));
    if (t.empty()) return;
    out += t;
    out += ' ';
  };
  auto startsLine = [&](int r) { return r == 0 || m_rows.GetRow(r - 1).ends_with('\n'); };
  if (a.row == b.row) {
    const std::string_view text = piece(m_rows.GetRow(a.row), a.column, b.column);
    time(a.row, text);
    out += text;
    return out;
  }
  std::string_view first = m_rows.GetRow(a.row);
  const std::string_view head = piece(first, a.column, static_cast<int>(first.size()));
  time(a.row, head);
  out += head;
  if (firstRowOnly) return out;
  for (int r = a.row + 1; r < b.row; ++r) {
    const std::string_view row = m_rows.GetRow(r);
    if (startsLine(r)) time(r, row);
    out += row;
  }
  const std::string_view tail = piece(m_rows.GetRow(b.row), 0, b.column);
  if (startsLine(b.row)) time(b.row, tail);
  out += tail;
  return out;
}

std::string ChatViewModel::TakeSelection(bool firstRowOnly, ViewActions* actions, bool withTimes) {
  if (!HasSelection()) return {};
  std::string text = GetSelectedText(firstRowOnly, withTimes);
  m_posAnchor = m_posEnd = NormalizePos(m_posCaret);
  InvalidateAll();
  ViewActions done = Take(m_pending);
  if (actions) *actions = std::move(done);
  return text;
}

std::vector<std::string> ChatViewModel::SplitForSending(std::string_view text) {
  std::vector<std::string> out;
  std::size_t lf;
  while ((lf = text.find('\n')) != std::string_view::npos) {
    std::string line(WithoutLineEnd(text.substr(0, lf + 1)));
    line += '\r';
    out.push_back(std::move(line));
    text.remove_prefix(lf + 1);
  }
  if (!text.empty()) out.emplace_back(text);
  return out;
}

}  // namespace tarvo
