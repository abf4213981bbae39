/*
 * A child window that stacks two panes with a drag bar between them. m_nUpperWanted is the
 * requested height of the upper pane; RecalcLayout asks LayoutSplitRows to fit it into the current
 * client height and moves the panes, so the request survives while the window is smaller. A drag
 * captures the mouse on the bar, turns each move into a new request through DraggedUpperHeight,
 * and lays out again at once. A DPI change rescales the request and the bar sizes.
 */
#include "win/framework/splitter.h"

#include "core/frame/frame_layout.h"

namespace tarvo::win {

bool Splitter::Create(HWND parent, UINT id) {
  // Created empty; the parent sizes it later, and each WM_SIZE lays it out.
  RECT zero{0, 0, 0, 0};
  static const wchar_t kClass[] = L"TarvoSplitter";
  const WNDCLASSEXW wc = PlainWindowClass(kClass);
  RegisterWindowClass(wc);
  return CreateEx(0, kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, zero, parent, id);
}

void Splitter::SetDpi(int dpi) {
  if (dpi == m_nDpi) return;
  // An open back-scroll row stays as large against the rows of text as it was.
  m_nUpperWanted = tarvo::Rescale(m_nUpperWanted, m_nDpi, dpi);
  m_nDpi = dpi;
  m_nBarHeight = Scaled(kBarHeight, dpi);
  m_nSnapHeight = Scaled(kSnapHeight, dpi);
  RecalcLayout();
}

int Splitter::RowHeight(int row) const {
  // Row 0 is the upper pane and any other row is the lower one; a missing pane has height 0.
  if (!m_hPane[row == 0 ? 0 : 1]) return 0;
  RECT r{};
  ::GetWindowRect(m_hPane[row == 0 ? 0 : 1], &r);
  return Height(r);
}

void Splitter::RecalcLayout() {
  if (!m_hWnd) return;
  RECT rc = ClientRect(m_hWnd);
  SplitRows rows = LayoutSplitRows(Height(rc), m_nUpperWanted, m_nBarHeight);
  m_nUpper = rows.upper;
  m_nBarTop = rows.barTop;
  if (m_hPane[0])
    ::SetWindowPos(m_hPane[0], nullptr, 0, 0, Width(rc), rows.upper, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_hPane[1])
    ::SetWindowPos(m_hPane[1], nullptr, 0, rows.lowerTop, Width(rc), rows.lower,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  RECT bar{0, m_nBarTop, Width(rc), m_nBarTop + m_nBarHeight};
  ::InvalidateRect(m_hWnd, &bar, TRUE);
}

bool Splitter::OnDivider(int y) const { return y >= m_nBarTop && y < m_nBarTop + m_nBarHeight; }

void Splitter::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT rc = ClientRect(m_hWnd);
  RECT bar{0, m_nBarTop, Width(rc), m_nBarTop + m_nBarHeight};
  ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &bar, EDGE_RAISED, BF_TOP | BF_BOTTOM);
  ::EndPaint(m_hWnd, &ps);
}

bool Splitter::OnSetCursor() {
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  // While dragging, the sizing cursor stays even when the pointer runs off the bar.
  if (!m_bTracking && !OnDivider(pt.y)) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
  return true;
}

void Splitter::OnLButtonDown(int y) {
  if (!OnDivider(y)) return;
  m_bTracking = true;
  // Keeps the grab offset inside the bar so the bar does not jump: grabbing it 2 px below its top
  // keeps its top 2 px above the pointer.
  m_nGrab = y - m_nBarTop;
  ::SetCapture(m_hWnd);
}

void Splitter::OnMouseMove(int y) {
  if (!m_bTracking) return;
  RECT rc = ClientRect(m_hWnd);
  m_nUpperWanted = DraggedUpperHeight(y, m_nGrab, Height(rc), m_nBarHeight, m_nSnapHeight);
  RecalcLayout();
  ::UpdateWindow(m_hWnd);
}

void Splitter::OnLButtonUp() {
  if (!m_bTracking) return;
  m_bTracking = false;
  ::ReleaseCapture();
}

LRESULT Splitter::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETCURSOR:
      // wp names the window under the cursor, so a pointer over a pane keeps that pane's cursor.
      if (reinterpret_cast<HWND>(wp) == m_hWnd && OnSetCursor()) return TRUE;
      break;
    case WM_LBUTTONDOWN:
      // The cast to short keeps y negative when a captured drag goes above the window.
      OnLButtonDown(static_cast<short>(HIWORD(lp)));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<short>(HIWORD(lp)));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window ends the drag without a button-up.
      m_bTracking = false;
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
      // The panes' notifications belong to the frame.
      return ::SendMessageW(::GetParent(m_hWnd), msg, wp, lp);
    default:
      break;
  }
  return Default(msg, wp, lp);
}

}  // namespace tarvo::win
