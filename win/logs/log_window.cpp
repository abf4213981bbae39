#include "win/logs/log_window.h"

#include <algorithm>
#include <vector>

#include "core/platform/file_system.h"
#include "core/text/string_table.h"
#include "core/upload/upload_transfer.h"
#include "core/watch/line_watch.h"
#include "res/resource.h"
#include "win/framework/command.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
const wchar_t kLogWindowClass[] = L"TarvoLogWindow";

}  // namespace

bool CLogWindow::Open(HWND owner, const tarvo::LogPlace& place, const tarvo::Rect& rect, HFONT font,
                      int fontDpi) {
  const std::unique_ptr<tarvo::IReadFile> file = m_services.files.OpenRead(place.path);
  if (!file) return false;
  const tarvo::LogLoadResult loaded = tarvo::LoadLogRows(*file, place.lineOffset, m_rows);
  // The log's own lines are marked, as the watch would have marked them coming in.
  m_kinds.MarkRows(m_rows, m_services.watch.Settings());

  WNDCLASSEXW wc = PlainWindowClass(kLogWindowClass);
  wc.hIcon = tarvo::win::OwnerIcon(owner);
  wc.hIconSm = tarvo::win::OwnerSmallIcon(owner);
  RegisterWindowClass(wc);
  const std::string caption = tarvo::win::ReplaceArg1(
      m_services.strings.Load(IDS_LOGWINDOW_CAPTION), tarvo::UploadFileTitle(place.path));
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  if (!CreateEx(0, kLogWindowClass, tarvo::win::ToWide(caption).c_str(),
                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r, owner, 0))
    return false;
  m_nDpi = tarvo::win::DpiOf(m_hWnd);
  SetChatFont(font, fontDpi);
  m_view.SetOutput(&m_services.output);
  m_view.SetLinkHost(m_services.links);
  if (!m_view.CreateOver(m_hWnd, IDC_LOG_VIEW, m_rows, m_kinds) ||
      !m_findBar.Create(m_hWnd, IDW_FIND_BAR)) {
    DestroyWindow();
    return false;
  }
  m_view.SetDpi(m_nDpi);
  // The bar opens with what was searched for, so that Enter goes on to the day's other matches;
  // the focus stays in the log, which the user came to read.
  m_findBar.SetQuery(place.findText, place.options);
  ::ShowWindow(m_findBar.Hwnd(), SW_SHOWNA);
  LayOut();
  ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  ::SetFocus(m_view.Hwnd());
  if (loaded.found) {
    const tarvo::TextMatcher matcher(place.findText, place.options);
    const auto match = tarvo::LogMatchToSelect(m_rows, loaded.lineRow, place.match, matcher);
    if (match)
      m_view.SelectRange(match->begin, match->end);
    else
      m_view.SelectRange({0, loaded.lineRow}, {0, loaded.lineRow});
  }
  return true;
}

void CLogWindow::SetChatFont(HFONT font, int fontDpi) {
  LOGFONTW lf{};
  if (font && ::GetObjectW(font, sizeof(lf), &lf) == sizeof(lf))
    m_lfChat = lf;
  else
    m_lfChat.reset();
  m_nChatFontDpi = fontDpi;
  MakeChatFont();
}

void CLogWindow::MakeChatFont() {
  HFONT font = nullptr;
  if (m_lfChat) {
    const LOGFONTW lf = tarvo::win::RescaleLogFont(*m_lfChat, m_nChatFontDpi, m_nDpi);
    font = ::CreateFontIndirectW(&lf);
  } else if (m_nDpi != tarvo::win::SystemDpi()) {
    // The chat has the system's default font, which is made for the screen's DPI.
    font = tarvo::win::CreateGuiFontForDpi(m_nDpi);
  }
  if (!font && (m_lfChat || m_nDpi != tarvo::win::SystemDpi())) return;  // the font shown stays
  // The view takes the new font before the old one is deleted.
  m_view.SetChatFont(font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)),
                     m_view.Hwnd() != nullptr);
  m_font.Reset(font);
}

void CLogWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  m_nDpi = dpi;
  MakeChatFont();
  m_view.SetDpi(dpi);
  m_findBar.OnDpiChanged(dpi);
  ::SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, tarvo::win::Width(suggested),
                 tarvo::win::Height(suggested), SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
}

void CLogWindow::Repaint() {
  if (m_view.Hwnd()) m_view.OnDocUpdate(tarvo::kHintColorsChanged);
}

bool CLogWindow::FindBarShown() const {
  // The bar's own style: the window itself may not be shown yet.
  return m_findBar.Hwnd() && (::GetWindowLongW(m_findBar.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void CLogWindow::LayOut() {
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  int barHeight = 0;
  if (FindBarShown()) {
    barHeight = std::min(m_findBar.CalcThickness(true, tarvo::win::Width(rc)),
                         static_cast<int>(tarvo::win::Height(rc)));
    ::MoveWindow(m_findBar.Hwnd(), 0, rc.bottom - barHeight, tarvo::win::Width(rc), barHeight,
                 TRUE);
  }
  if (m_view.Hwnd())
    ::MoveWindow(m_view.Hwnd(), 0, 0, tarvo::win::Width(rc), tarvo::win::Height(rc) - barHeight,
                 TRUE);
}

void CLogWindow::OpenFindBar() {
  if (!m_findBar.Hwnd()) return;
  if (!FindBarShown()) {
    ::ShowWindow(m_findBar.Hwnd(), SW_SHOWNA);
    LayOut();
  }
  m_findBar.Activate();
}

tarvo::RowMatch CLogWindow::FindSelection() const {
  const auto [anchor, end] = m_view.Selection();
  return {anchor, end};
}

void CLogWindow::ShowMatch(const tarvo::RowMatch& match) {
  m_view.SelectRange(match.begin, match.end);
}

void CLogWindow::CloseFindBar() {
  // The focus first, so that it never rests on a hidden window.
  ::SetFocus(m_view.Hwnd());
  ::ShowWindow(m_findBar.Hwnd(), SW_HIDE);
  LayOut();
}

bool CLogWindow::PreTranslateMessage(MSG& msg) {
  if (!m_hWnd || ::GetAncestor(msg.hwnd, GA_ROOT) != m_hWnd) return false;
  if (msg.message == WM_KEYDOWN) return OnKey(msg);
  // Alt+N, the text box's own mnemonic, reaches the bar from the log too.
  if (msg.message == WM_SYSCHAR && (msg.wParam == 'n' || msg.wParam == 'N') &&
      !::IsChild(m_findBar.Hwnd(), msg.hwnd)) {
    OpenFindBar();
    return true;
  }
  return false;
}

bool CLogWindow::OnKey(const MSG& msg) {
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
  // The window has no menu to carry these keys: the bar's text box takes the edit commands while
  // it has the focus, the log view otherwise.
  UINT command = 0;
  if (ctrl && !shift && (msg.wParam == 'C' || msg.wParam == VK_INSERT)) command = ID_EDIT_COPY;
  if (ctrl && !shift && msg.wParam == 'A') command = ID_EDIT_SELECT_ALL;
  if (command) {
    tarvo::win::RouteCommand({m_findBar.Commands(), &m_view}, command);
    return true;
  }
  if (ctrl && shift && msg.wParam == 'F') {
    OpenFindBar();
    return true;
  }
  // The log is read only: Tab has nothing to do in it but go over to the bar.
  if (msg.wParam == VK_TAB && !ctrl && msg.hwnd == m_view.Hwnd() && FindBarShown()) {
    m_findBar.Activate();
    return true;
  }
  return false;
}

LRESULT CLogWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_help.OnMessage(m_hWnd, msg, wp)) return TRUE;
  switch (msg) {
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(tarvo::win::DpiOfDpiChanged(wp), tarvo::win::SuggestedRectOf(lp));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        m_hLastFocus = focus && ::IsChild(m_hWnd, focus) ? focus : nullptr;
      }
      break;
    case WM_SETFOCUS:
      // Back where the user was (the bar's text box, say); else the log.
      if (m_hLastFocus && ::IsChild(m_hWnd, m_hLastFocus) && ::IsWindowVisible(m_hLastFocus))
        ::SetFocus(m_hLastFocus);
      else if (m_view.Hwnd())
        ::SetFocus(m_view.Hwnd());
      return 0;
    case WM_INITMENUPOPUP:
      // The view's context menu: what the view does not answer for (the back-scroll pane) is
      // greyed.
      if (!HIWORD(lp)) tarvo::win::UpdateMenuStates(reinterpret_cast<HMENU>(wp), {&m_view});
      return 0;
    case WM_COMMAND:
      if (lp == 0) m_view.OnCommand(LOWORD(wp));
      return 0;
    case WM_DESTROY:
      if (m_onDestroy) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        ::GetWindowPlacement(m_hWnd, &wp);
        const RECT& r = wp.rcNormalPosition;
        m_onDestroy(tarvo::Rect{r.left, r.top, r.right, r.bottom});
      }
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}
