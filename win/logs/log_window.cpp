#include "win/logs/log_window.h"

#include <vector>

#include "core/chat/upload_transfer.h"
#include "core/platform/file_system.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/command.h"
#include "win/framework/dialog.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
const wchar_t kLogWindowClass[] = L"TarvoLogWindow";

}  // namespace

bool CLogWindow::Open(HWND owner, const tarvo::LogPlace& place, const tarvo::Rect& rect,
                      HFONT font) {
  const std::unique_ptr<tarvo::IReadFile> file = m_services.files.OpenRead(place.path);
  if (!file) return false;
  const tarvo::LogLoadResult loaded = tarvo::LoadLogRows(*file, place.lineOffset, m_rows);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kLogWindowClass;
  wc.hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICON));
  wc.hIconSm = reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICONSM));
  RegisterWindowClass(wc);
  const std::string caption = tarvo::win::ReplaceArg1(
      m_services.strings.Load(IDS_LOGWINDOW_CAPTION), tarvo::UploadFileTitle(place.path));
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  if (!CreateEx(0, kLogWindowClass, tarvo::win::ToWide(caption).c_str(),
                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r, owner, 0))
    return false;
  m_view.m_bAutoFollow = false;
  m_view.SetChatFont(font, false);
  m_view.SetOutput(&m_services.output);
  if (!m_view.CreateOver(m_hWnd, IDC_LOG_VIEW, m_rows, m_services.kinds)) {
    DestroyWindow();
    return false;
  }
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

void CLogWindow::SetChatFont(HFONT font) {
  if (m_view.Hwnd()) m_view.SetChatFont(font, true);
}

void CLogWindow::Repaint() {
  if (m_view.Hwnd()) m_view.OnDocUpdate(tarvo::kHintColorsChanged);
}

void CLogWindow::LayOut() {
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  int barHeight = 0;
  if (m_hFindBar && ::IsWindowVisible(m_hFindBar)) {
    barHeight = tarvo::win::Height(tarvo::win::WindowRectIn(m_hFindBar, m_hWnd));
    ::MoveWindow(m_hFindBar, 0, rc.bottom - barHeight, tarvo::win::Width(rc), barHeight, TRUE);
  }
  if (m_view.Hwnd())
    ::MoveWindow(m_view.Hwnd(), 0, 0, tarvo::win::Width(rc), tarvo::win::Height(rc) - barHeight,
                 TRUE);
}

bool CLogWindow::PreTranslateMessage(MSG& msg) {
  if (!m_hWnd || msg.message != WM_KEYDOWN || ::GetAncestor(msg.hwnd, GA_ROOT) != m_hWnd)
    return false;
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  if (ctrl && (msg.wParam == 'C' || msg.wParam == VK_INSERT)) {
    m_view.OnCommand(ID_EDIT_COPY);
    return true;
  }
  if (msg.wParam == VK_F1) {
    tarvo::win::ShowHelpFor(m_hWnd, tarvo::help_section::kLogWindow);
    return true;
  }
  return false;
}

LRESULT CLogWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_SETFOCUS:
      if (m_view.Hwnd()) ::SetFocus(m_view.Hwnd());
      return 0;
    case WM_INITMENUPOPUP:
      // The view's context menu: what the view does not answer for (the back-scroll pane) is
      // greyed.
      if (!HIWORD(lp)) tarvo::win::UpdateMenuStates(reinterpret_cast<HMENU>(wp), {&m_view});
      return 0;
    case WM_COMMAND:
      if (lp == 0) m_view.OnCommand(LOWORD(wp));
      return 0;
    case WM_HELP:
      tarvo::win::ShowHelpFor(m_hWnd, tarvo::help_section::kLogWindow);
      return TRUE;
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
