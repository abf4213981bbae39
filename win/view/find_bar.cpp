#include "win/view/find_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "res/resource.h"
#include "win/framework/edit_commands.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
// Blank right of the status text, in dialog units so that it grows with the dialog font.
constexpr int kRightMarginDlu = 4;
}  // namespace

CFindBar::CFindBar(IFindBarHost& host, const tarvo::IStringTable& strings)
    : m_host(host), m_strings(strings), m_walk(host) {
  // Only the text box is edited: on a check box the keys go to the chat as elsewhere.
  tarvo::win::AddEditCommands(
      m_commands, [this] { return Item(IDC_FIND_TEXT); },
      [this] { return m_hWnd && ::GetFocus() == Item(IDC_FIND_TEXT); });
}

bool CFindBar::Create(tarvo::win::FrameWindow* frame, UINT id) {
  if (!CreateChild(frame->Hwnd(), IDD_FIND_BAR, tarvo::DockSide::kBottom, kBorderTop, id))
    return false;
  m_pFrame = frame;
  frame->AddBar(this);
  return SetUp();
}

bool CFindBar::Create(HWND parent, UINT id) {
  if (!CreateChild(parent, IDD_FIND_BAR, tarvo::DockSide::kBottom, kBorderTop, id)) return false;
  return SetUp();
}

bool CFindBar::SetUp() {
  if (!Item(IDC_FIND_TEXT) || !Item(IDC_FIND_STATUS)) return false;
  m_hToolTip =
      ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                        ::GetModuleHandleW(nullptr), nullptr);
  AddToolTip(IDC_FIND_OLDER, IDS_FIND_OLDER_TIP);
  AddToolTip(IDC_FIND_NEWER, IDS_FIND_NEWER_TIP);
  AddToolTip(IDC_FIND_CLOSE, IDS_FIND_CLOSE_TIP);
  OnSize();
  return true;
}

void CFindBar::AddToolTip(UINT controlId, UINT textId) {
  if (!m_hToolTip) return;
  std::wstring text = tarvo::win::ToWide(m_strings.Load(textId));
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = m_hWnd;
  info.uId = reinterpret_cast<UINT_PTR>(Item(controlId));
  info.lpszText = text.data();
  ::SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CFindBar::Activate() {
  HWND edit = Item(IDC_FIND_TEXT);
  if (!edit) return;
  // Rows that came while the bar was hidden were not counted.
  if (m_bRecountDue) {
    m_bRecountDue = false;
    ShowStatus(m_walk.Recount());
  }
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
}

void CFindBar::SetQuery(const std::string& text, tarvo::MatchOptions options) {
  if (!m_hWnd) return;
  m_bFilling = true;
  ::SetWindowTextW(Item(IDC_FIND_TEXT), tarvo::win::ToWide(text).c_str());
  ::CheckDlgButton(m_hWnd, IDC_FIND_MATCH_CASE, options.matchCase ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_FIND_MATCH_WIDTH, options.matchWidth ? BST_CHECKED : BST_UNCHECKED);
  m_bFilling = false;
  ShowStatus(m_walk.SetQuery(text, options, false));
}

void CFindBar::RowsChanged() {
  if (!m_hWnd) return;
  m_bRecountDue = true;
  // Hidden, it counts when it is opened again. A timer already set is left to run: setting it
  // again would put the count off for as long as the chat keeps coming.
  if (m_bRecountTimer || !::IsWindowVisible(m_hWnd)) return;
  m_bRecountTimer = ::SetTimer(m_hWnd, kRecountTimer, kRecountDelayMs, nullptr) != 0;
  if (!m_bRecountTimer) OnTimer(kRecountTimer);
}

tarvo::MatchOptions CFindBar::OptionsChecked() const {
  return {.matchCase = ::IsDlgButtonChecked(m_hWnd, IDC_FIND_MATCH_CASE) == BST_CHECKED,
          .matchWidth = ::IsDlgButtonChecked(m_hWnd, IDC_FIND_MATCH_WIDTH) == BST_CHECKED};
}

void CFindBar::OnQueryChanged() {
  if (m_bFilling) return;
  // A character the chat's Shift-JIS cannot hold is in no line.
  const auto text = tarvo::win::ToSjisExact(tarvo::win::WindowTextWide(Item(IDC_FIND_TEXT)));
  ShowStatus(text ? m_walk.SetQuery(*text, OptionsChecked()) : m_walk.SetUnmatchableQuery());
}

void CFindBar::OnNext(tarvo::FindDirection direction) { ShowStatus(m_walk.Next(direction)); }

void CFindBar::OnTimer(UINT_PTR id) {
  if (id != kRecountTimer) return;
  ::KillTimer(m_hWnd, kRecountTimer);
  m_bRecountTimer = false;
  if (!m_bRecountDue) return;
  m_bRecountDue = false;
  ShowStatus(m_walk.Recount());
}

void CFindBar::ShowStatus(const tarvo::FindStatus& status) {
  const unsigned id = tarvo::FindStatusText(status);
  const std::string text =
      id == 0 ? std::string()
              : tarvo::win::ReplaceArg1(m_strings.Load(id), std::to_string(status.lines));
  ::SetWindowTextW(Item(IDC_FIND_STATUS), tarvo::win::ToWide(text).c_str());
}

void CFindBar::OnSize() {
  // The status text takes the rest of the bar's width.
  HWND status = Item(IDC_FIND_STATUS);
  if (!status) return;
  RECT margin{0, 0, kRightMarginDlu, 0};
  ::MapDialogRect(m_hWnd, &margin);
  const RECT r = tarvo::win::WindowRectIn(status, m_hWnd);
  const RECT bar = tarvo::win::ClientRect(m_hWnd);
  const int width = std::max(0, static_cast<int>(bar.right - margin.right - r.left));
  ::SetWindowPos(status, nullptr, 0, 0, width, tarvo::win::Height(r),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CFindBar::PreTranslateMessage(MSG& msg) {
  if (!m_hWnd || (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))) return false;
  switch (msg.message) {
    case WM_KEYDOWN:
      switch (msg.wParam) {
        case VK_RETURN: {
          // On one of the buttons Enter presses it, as in a dialog.
          const HWND focus = ::GetFocus();
          for (UINT button : {IDC_FIND_OLDER, IDC_FIND_NEWER, IDC_FIND_CLOSE}) {
            if (focus == Item(button)) {
              ::SendMessageW(focus, BM_CLICK, 0, 0);
              return true;
            }
          }
          const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
          OnNext(shift ? tarvo::FindDirection::kNewer : tarvo::FindDirection::kOlder);
          return true;
        }
        case VK_ESCAPE:
          m_host.CloseFindBar();
          return true;
        case VK_TAB:
          return ::IsDialogMessageW(m_hWnd, &msg) != 0;
        default:
          return false;
      }
    case WM_SYSCHAR:
      // The bar's mnemonics; any other letter goes on to the menu.
      return ::IsDialogMessageW(m_hWnd, &msg) != 0;
    default:
      return false;
  }
}

LRESULT CFindBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_FIND_TEXT:
          if (HIWORD(wp) == EN_CHANGE) OnQueryChanged();
          return 0;
        case IDC_FIND_MATCH_CASE:
        case IDC_FIND_MATCH_WIDTH:
          if (HIWORD(wp) == BN_CLICKED) OnQueryChanged();
          return 0;
        case IDC_FIND_OLDER:
          OnNext(tarvo::FindDirection::kOlder);
          return 0;
        case IDC_FIND_NEWER:
          OnNext(tarvo::FindDirection::kNewer);
          return 0;
        case IDC_FIND_CLOSE:
          m_host.CloseFindBar();
          return 0;
        default:
          break;
      }
      break;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wp));
      return 0;
    case WM_SIZE:
      OnSize();
      break;
    case WM_DESTROY:
      // The tips' window belongs to the top-level window, which may outlive the bar.
      if (m_hToolTip) ::DestroyWindow(m_hToolTip);
      m_hToolTip = nullptr;
      break;
    default:
      break;
  }
  return DialogBar::WindowProc(msg, wp, lp);
}
