#include "win/view/tarvo_view.h"

#include <algorithm>
#include <string>

#include "core/chat/tarvo_doc.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"

using tarvo::win::ClientRect;
using tarvo::win::Height;
using tarvo::win::Width;

namespace {
const wchar_t kViewClass[] = L"TarvoChatView";
constexpr int kMarginX = 2;
}  // namespace

CTarvoView::~CTarvoView() {
  if (m_hOwnFont) ::DeleteObject(m_hOwnFont);
}

bool CTarvoView::Create(HWND parent, UINT id, tarvo::CTarvoDoc* doc,
                        tarvo::win::FrameWindow* frame) {
  m_pDoc = doc;
  m_pFrame = frame;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
  wc.lpszClassName = kViewClass;
  RegisterWindowClass(wc);
  DWORD style = WS_CHILD | WS_VISIBLE | (m_bScrollBar ? WS_VSCROLL : 0);
  RECT zero{0, 0, 0, 0};
  if (!CreateEx(WS_EX_CLIENTEDGE, kViewClass, L"", style, zero, parent, id)) return false;
  // A fixed-pitch Japanese font until the frame gives the chat font.
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  wcscpy(lf.lfFaceName, L"ＭＳ ゴシック");
  m_hOwnFont = ::CreateFontIndirectW(&lf);
  m_hFont = m_hOwnFont;
  MeasureFont();
  if (m_pDoc) m_pDoc->AddObserver(this);
  return true;
}

void CTarvoView::MeasureFont() {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : ::GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  m_nLineHeight = std::max<int>(1, tm.tmHeight);
}

void CTarvoView::SetChatFont(HFONT font, bool redraw) {
  m_hFont = font ? font : m_hOwnFont;
  MeasureFont();
  if (m_bAtEnd) m_nTopRow = LastTopRow();
  UpdateScrollBar();
  if (redraw) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CTarvoView::VisibleRows() const {
  RECT rc = ClientRect(m_hWnd);
  return std::max(1, Height(rc) / m_nLineHeight);
}

int CTarvoView::LastTopRow() const {
  int rows = m_pDoc ? m_pDoc->GetRowCount() : 0;
  return std::max(0, rows - VisibleRows());
}

void CTarvoView::ScrollTo(int top) {
  top = std::clamp(top, 0, LastTopRow());
  m_bAtEnd = top >= LastTopRow();
  if (top != m_nTopRow) {
    m_nTopRow = top;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  UpdateScrollBar();
}

void CTarvoView::ScrollToEnd() {
  m_bAtEnd = true;
  m_nTopRow = LastTopRow();
  UpdateScrollBar();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTarvoView::OnInitialUpdate() { ScrollToEnd(); }

void CTarvoView::UpdateScrollBar() {
  if (!m_bScrollBar || !m_hWnd) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max(0, (m_pDoc ? m_pDoc->GetRowCount() : 0) - 1);
  si.nPage = static_cast<UINT>(VisibleRows());
  si.nPos = m_nTopRow;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CTarvoView::OnDocUpdate(int hint) {
  if (m_bAutoFollow) {
    m_bAtEnd = true;
    m_nTopRow = LastTopRow();
  } else {
    // A pane that does not follow keeps the same text in sight: new rows change nothing on it,
    // and when the oldest row goes the rest move up by one.
    if (m_bAtEnd) m_nTopRow = LastTopRow();
    m_bAtEnd = false;
    if (hint == tarvo::kHintFirstRowRemoved) m_nTopRow = std::max(0, m_nTopRow - 1);
  }
  UpdateScrollBar();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTarvoView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT rc = ClientRect(m_hWnd);
  ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  ::SetBkMode(dc, TRANSPARENT);
  int rows = m_pDoc ? m_pDoc->GetRowCount() : 0;
  // While following, the last row sits at the bottom edge, so rows fill the pane from below.
  int top = m_nTopRow;
  int y = 0;
  if (m_bAtEnd) {
    int fit = Height(rc) / m_nLineHeight;
    int first = std::max(0, rows - fit - 1);
    top = first;
    y = Height(rc) - (rows - first) * m_nLineHeight;
  }
  for (int i = top; i < rows && y < Height(rc); ++i, y += m_nLineHeight) {
    if (y + m_nLineHeight <= ps.rcPaint.top) continue;
    std::string row = m_pDoc->GetRow(i);
    while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
    std::wstring w = tarvo::win::ToWide(row);
    ::TabbedTextOutW(dc, kMarginX, y, w.c_str(), static_cast<int>(w.size()), 0, nullptr,
                     kMarginX);
  }
  ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &ps);
}

void CTarvoView::OnSize() {
  if (m_bAtEnd) m_nTopRow = LastTopRow();
  UpdateScrollBar();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTarvoView::OnVScroll(int code) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_TRACKPOS;
  ::GetScrollInfo(m_hWnd, SB_VERT, &si);
  switch (code) {
    case SB_LINEUP: ScrollTo(m_nTopRow - 1); break;
    case SB_LINEDOWN: ScrollTo(m_nTopRow + 1); break;
    case SB_PAGEUP: ScrollTo(m_nTopRow - VisibleRows()); break;
    case SB_PAGEDOWN: ScrollTo(m_nTopRow + VisibleRows()); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollToEnd(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
    default: break;
  }
}

void CTarvoView::OnMouseWheel(int delta) {
  m_nWheelRest += delta;
  int lines = m_nWheelRest / WHEEL_DELTA * 3;
  m_nWheelRest %= WHEEL_DELTA;
  if (lines) ScrollTo(m_nTopRow - lines);
}

bool CTarvoView::OnKeyDown(WPARAM vk) {
  switch (vk) {
    case VK_PRIOR: ScrollTo(m_nTopRow - VisibleRows()); return true;
    case VK_NEXT: ScrollTo(m_nTopRow + VisibleRows()); return true;
    case VK_UP: ScrollTo(m_nTopRow - 1); return true;
    case VK_DOWN: ScrollTo(m_nTopRow + 1); return true;
    case VK_HOME: ScrollTo(0); return true;
    case VK_END: ScrollToEnd(); return true;
    default: return false;
  }
}

void CTarvoView::OnSetFocus() {
  if (m_pFrame) m_pFrame->SetActiveView(this);
}

LRESULT CTarvoView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole pane
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wp));
      return 0;
    case WM_MOUSEWHEEL:
      if (m_bScrollBar) OnMouseWheel(static_cast<short>(HIWORD(wp)));
      return 0;
    case WM_KEYDOWN:
      if (m_bScrollBar && OnKeyDown(wp)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      ::SetFocus(m_hWnd);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_SETFONT:
      SetChatFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_hFont);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_DESTROY:
      if (m_pDoc) m_pDoc->RemoveObserver(this);
      m_pDoc = nullptr;
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}
