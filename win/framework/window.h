// The window base of our framework. One static procedure finds the C++ object of a window and
// forwards every message to its virtual WindowProc; each class's WindowProc is a switch calling
// named handlers and leaves the rest to Default.
#pragma once

#include <windows.h>

#include <functional>

namespace tarvo::win {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Hwnd() const { return m_hWnd; }
  static Window* FromHandle(HWND hwnd);

  // The window procedure that every class of ours registers: it stores the object passed as the
  // creation parameter at WM_NCCREATE and forwards to WindowProc from then on.
  static LRESULT CALLBACK Thunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  // Registers a class whose procedure is Thunk; a class already registered is no error.
  static bool RegisterWindowClass(const WNDCLASSEXW& wc);
  // A class of ours as most of our windows want it: this module's, the arrow cursor, and the
  // face colour of buttons behind whatever the window paints.
  static WNDCLASSEXW PlainWindowClass(const wchar_t* name);

  bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                const RECT& rect, HWND parent, UINT_PTR idOrMenu);
  bool DestroyWindow();

  // Attaches to a window made elsewhere (a control of a dialog template, a common control) and
  // takes over its messages; Default then calls the control's own procedure.
  bool Subclass(HWND hwnd);
  HWND Unsubclass();

  // Called for every message of the thread before it is dispatched, from the window the message
  // is for up through its parents and then the owners of its top-level window. True when the
  // message was used up. A window that acts on keys checks that they are its own.
  virtual bool PreTranslateMessage(MSG& msg);
  // Called before any PreTranslateMessage of the chain with the same message, which it cannot
  // use up: an owner sees the keys and clicks of the dialogs it owns even when they take them.
  virtual void OnMessageSeen(const MSG& msg) { (void)msg; }

  // Idle work of a main window (bringing command states up to date).
  virtual void OnIdleUpdate() {}

  // A notification that a child control sent to its parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
  // WM_MEASUREITEM), passed back to the control's own object first. True when handled.
  virtual bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    (void)msg, (void)wp, (void)lp, (void)result;
    return false;
  }
  // Offers a child's notification to the child's object; for parents to call in their procedure.
  static bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
    return ::SendMessageW(m_hWnd, msg, wp, lp);
  }

 protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
  // After the last message of the window: the handle is gone, the object may go too.
  virtual void OnFinalMessage() {}

  void AttachHandle(HWND hwnd);
  void DetachHandle();

  HWND m_hWnd = nullptr;

 private:
  WNDPROC m_prevProc = nullptr;
  static LRESULT CALLBACK SubclassThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT Dispatch(Window* w, UINT msg, WPARAM wp, LPARAM lp);
};

// The pre-translation of every message the program's loops take (the main loop and the modal
// loop of our dialogs): OnMessageSeen along the chain, then PreTranslateMessage until one uses
// the message up. True when it was used up.
bool PreTranslateThroughWindows(MSG& msg);

// Runs the thread's messages through the pre-translation until `ended` says so or the program
// quits (WM_QUIT is posted again for the main loop). Used by modal dialogs; `dialogKeys`, when
// given, has the next say over a message (a property sheet's keyboard navigation); `idleOwner`,
// when given, does its idle work whenever the queue has run empty after a message that calls
// for it.
void RunModalLoop(const std::function<bool()>& ended,
                  const std::function<bool(MSG&)>& dialogKeys = {}, Window* idleOwner = nullptr);
// Timers with ids from here up only keep a display or a file current, such as a clock or the
// log's write-behind. Their ticks change no command's state, so they do not bring the idle work,
// which would otherwise run as often.
constexpr UINT_PTR kDisplayTimerFirst = 0xE000;
// Messages after which idle work runs again: not painting, the caret's blink, a display timer's
// tick or a mouse move that did not move.
bool IsIdleTrigger(const MSG& msg);

// Client and window rectangles as plain values.
RECT ClientRect(HWND hwnd);
RECT WindowRectIn(HWND hwnd, HWND parent);  // parent may be null: screen coordinates
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

// What a window procedure answers for a message whose handler threw: the message is dropped
// (and a paint marked done so it is not asked for again at once).
LRESULT AfterFailedMessage(HWND hwnd, UINT msg) noexcept;

}  // namespace tarvo::win
