// Keys the main window looks at before the accelerators do.
#include "core/frame/frame_keys.h"
#include "res/resource.h"
#include "win/app/main_frame.h"

namespace {
// Only PageUp, PageDown and Up have their own frame keys; every other key reaches DecideFrameKey
// as kKeyOther.
tarvo::FrameKey KeyOf(WPARAM vk) {
  switch (vk) {
    case VK_PRIOR:
      return tarvo::kKeyPageUp;
    case VK_NEXT:
      return tarvo::kKeyPageDown;
    case VK_UP:
      return tarvo::kKeyUp;
    default:
      return tarvo::kKeyOther;
  }
}
}  // namespace

// Gathers the focus, back-scroll and Shift state at the moment of the key-down and lets
// DecideFrameKey choose; true means the key is consumed and goes no further.
bool CMainFrame::PreTranslateFrameKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  tarvo::FrameKeyState state;
  state.backScrollHeight = m_panes.BackScrollOpenHeight();
  state.backScrollFocused = m_panes.BackScrollHasFocus();
  state.inputLineFocused = m_wndLineInputBar.HasFocus();
  state.inputHistoryOpen = m_wndLineInputBar.IsListDropped();
  state.shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (tarvo::DecideFrameKey(KeyOf(msg.wParam), state)) {
    // Posted as commands rather than run here, so they go through the frame's normal command route
    // once the current message is done.
    case tarvo::FrameKeyAction::kOpenBackScroll:
      ::PostMessageW(m_hWnd, WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
      return true;
    case tarvo::FrameKeyAction::kFocusBackScroll:
      m_panes.FocusBackScroll();
      return true;
    case tarvo::FrameKeyAction::kHandleList:
      ::PostMessageW(m_hWnd, WM_COMMAND, ID_VIEW_HANDLE_LIST, 0);
      return true;
    case tarvo::FrameKeyAction::kUserList:
      ::PostMessageW(m_hWnd, WM_COMMAND, ID_VIEW_USER_LIST, 0);
      return true;
    case tarvo::FrameKeyAction::kNone:
      break;
  }
  return false;
}

// Key-downs and button presses count as activity for the timers; the wheel only tells the panes
// the user acted.
void CMainFrame::OnMessageSeen(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      m_timers.OnActivity();
      // Typing or clicking with the newest line in sight reads what the marker stood above.
      if (msg.message == WM_KEYDOWN) m_panes.OnUserActed();
      break;
    case WM_MOUSEWHEEL:
      m_panes.OnUserActed();
      break;
    default:
      break;
  }
}

// Order matters: help mode's Esc, the frame keys, Esc to drop waiting text, the input line, the
// function keys, and only then the base class; any handler that returns true hides the key from
// all later ones.
bool CMainFrame::PreTranslateMessage(MSG& msg) {
  if (!OwnsMessage(msg)) return false;
  // In help mode Esc ends the mouse capture and is consumed, so it is not also taken as an
  // ordinary Esc.
  if (m_bHelpMode && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    ::ReleaseCapture();
    return true;
  }
  if (PreTranslateFrameKey(msg)) return true;
  // Esc in an empty input line offers to drop what waits for the terminal.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && m_link.Queued() > 0 &&
      m_wndLineInputBar.HasFocus() && m_wndLineInputBar.GetLine().empty()) {
    ::PostMessageW(m_hWnd, WM_COMMAND, ID_EDIT_DROP_WAITING, 0);
    return true;
  }
  if (m_wndLineInputBar.PreTranslateKey(msg)) return true;
  if (m_wndFunctionKeyBar.PreTranslateKey(msg)) return true;
  return FrameWindow::PreTranslateMessage(msg);
}
