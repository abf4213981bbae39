#include "win/framework/dialog_chores.h"

#include "core/platform/input_method.h"
#include "res/framework_ids.h"
#include "win/framework/messages.h"

namespace tarvo::win {

HICON OwnerIcon(HWND owner) {
  return owner ? reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICON)) : nullptr;
}

HICON OwnerSmallIcon(HWND owner) {
  return owner ? reinterpret_cast<HICON>(::GetClassLongPtrW(owner, GCLP_HICONSM)) : nullptr;
}

void ShowOwnerIcon(HWND dialog, HWND owner) {
  if (HICON icon = OwnerSmallIcon(owner))
    ::SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void InputMethodOff::Begin() {
  m_bWasOpen = m_ime.SetOpen(false);
  m_bBegun = true;
}

void InputMethodOff::End() {
  if (!m_bBegun) return;
  m_bBegun = false;
  if (m_bWasOpen) m_ime.SetOpen(true);
}

void ShowHelpFor(HWND window, const char* section) {
  // Up through the owners by GW_OWNER: the system's walk to the root owner follows GetParent,
  // which names the owner of a pop-up only, and so stops at an owned window of its own
  // (a log window).
  HWND main = ::GetAncestor(window, GA_ROOT);
  while (HWND owner = main ? ::GetWindow(main, GW_OWNER) : nullptr)
    main = ::GetAncestor(owner, GA_ROOT);
  if (main) ::SendMessageW(main, WM_SHOWHELP, 0, reinterpret_cast<LPARAM>(section));
}

void WindowHelp::Show(HWND window) const {
  ShowHelpFor(window, m_section);
  if (m_afterShow) m_afterShow();
}

bool WindowHelp::OnMessage(HWND window, UINT msg, WPARAM wp) const {
  if (msg == WM_HELP) {
    Show(window);
    return true;
  }
  if (msg != WM_COMMAND || LOWORD(wp) != ID_HELP) return false;
  if (HIWORD(wp) == BN_CLICKED) Show(window);
  return true;
}

}  // namespace tarvo::win
