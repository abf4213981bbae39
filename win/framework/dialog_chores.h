// Chores that many of our windows share, each a small building block a window calls at its
// opening and closing or from its procedure: the owner's icon, the input method off while the
// window is open, and Help. The anchor layout is the fourth (anchor_layout.h), the list layout a
// fifth (list_layout.h).
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

namespace tarvo {
class IInputMethod;
}

namespace tarvo::win {

// The icons of the owner's window class (the main window's), which a window of ours shows as
// its own. The class keeps them for the program's life: nothing here makes an icon that would
// need destroying. Null without an owner.
HICON OwnerIcon(HWND owner);
HICON OwnerSmallIcon(HWND owner);
// Gives a dialog, which has no class icon of its own, the owner's small icon for its caption.
void ShowOwnerIcon(HWND dialog, HWND owner);

// The input method off while a window is open: handles, IDs and JOB numbers are typed in
// half-width letters as often as not. The state it had is given back when the window closes.
class InputMethodOff {
 public:
  explicit InputMethodOff(IInputMethod& ime) : m_ime(ime) {}
  InputMethodOff(const InputMethodOff&) = delete;
  InputMethodOff& operator=(const InputMethodOff&) = delete;

  // At the window's opening.
  void Begin();
  // At its closing; a second call, or one without Begin, does nothing.
  void End();

 private:
  IInputMethod& m_ime;
  bool m_bBegun = false;
  bool m_bWasOpen = false;
};

// Asks the main window, the first owner of `window` (whatever its style), for the help pages at
// `section` (their start when empty).
void ShowHelpFor(HWND window, const char* section);

// Help for one window: its Help button (ID_HELP), F1 and the system's WM_HELP all open the pages
// at the window's section. F1 needs nothing of its own: the system makes WM_HELP of it for the
// window with the focus, and a window that does not answer it passes it on to its parent.
class WindowHelp {
 public:
  // afterShow, when given, runs once the pages were asked for (a list window puts the focus
  // back on its list, which a click on the button took).
  explicit WindowHelp(const char* section, std::function<void()> afterShow = {})
      : m_section(section), m_afterShow(std::move(afterShow)) {}

  void Show(HWND window) const;
  // First thing in the window's procedure: WM_HELP, or a command of the Help button. True when
  // it was one of them; the procedure then answers TRUE.
  bool OnMessage(HWND window, UINT msg, WPARAM wp) const;

 private:
  const char* m_section;
  std::function<void()> m_afterShow;
};

}  // namespace tarvo::win
