#include "win/framework/window.h"

#include <unordered_map>

namespace tarvo::win {

namespace {
// The object of each window of ours, for our own classes and the controls we subclass alike; the
// user data slot stays the controls'. Kept by the thread, not in a window property: every message
// looks its window up, and under wine a property is asked of the window server each time. A
// window's messages always come on the thread that made it.
std::unordered_map<HWND, Window*>& Objects() {
  thread_local std::unordered_map<HWND, Window*> objects;
  return objects;
}
}  // namespace

Window::~Window() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    if (m_prevProc) {
      Unsubclass();
    } else {
      // The object goes first: the window must not call into it any more.
      HWND hwnd = m_hWnd;
      DetachHandle();
      ::DestroyWindow(hwnd);
    }
  }
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  const auto& objects = Objects();
  const auto it = objects.find(hwnd);
  return it == objects.end() ? nullptr : it->second;
}

void Window::AttachHandle(HWND hwnd) {
  m_hWnd = hwnd;
  Objects()[hwnd] = this;
}

void Window::DetachHandle() {
  if (m_hWnd) {
    auto& objects = Objects();
    const auto it = objects.find(m_hWnd);
    if (it != objects.end() && it->second == this) objects.erase(it);
  }
  m_hWnd = nullptr;
}

WNDCLASSEXW Window::PlainWindowClass(const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  return wc;
}

bool Window::RegisterWindowClass(const WNDCLASSEXW& wc) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (::GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing)) return true;
  WNDCLASSEXW copy = wc;
  copy.cbSize = sizeof(copy);
  if (!copy.lpfnWndProc) copy.lpfnWndProc = &Window::Thunk;
  return ::RegisterClassExW(&copy) != 0;
}

bool Window::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                      const RECT& rect, HWND parent, UINT_PTR idOrMenu) {
  HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top, Width(rect),
                                Height(rect), parent, reinterpret_cast<HMENU>(idOrMenu),
                                ::GetModuleHandleW(nullptr), this);
  if (!hwnd) return false;
  // A class that is not ours (a common control) never saw our creation parameter.
  if (m_hWnd != hwnd) Subclass(hwnd);
  return true;
}

bool Window::DestroyWindow() {
  if (!m_hWnd) return false;
  return ::DestroyWindow(m_hWnd) != 0;
}

bool Window::Subclass(HWND hwnd) {
  if (!hwnd || m_hWnd) return false;
  AttachHandle(hwnd);
  m_prevProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::SubclassThunk)));
  if (!m_prevProc) {
    DetachHandle();
    return false;
  }
  return true;
}

HWND Window::Unsubclass() {
  HWND hwnd = m_hWnd;
  if (!hwnd || !m_prevProc) return nullptr;
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_prevProc));
  m_prevProc = nullptr;
  DetachHandle();
  return hwnd;
}

bool Window::PreTranslateMessage(MSG&) { return false; }

namespace {
// The windows of ours a message passes: its own, its parents, then the owners of each top-level
// window on the way.
template <typename F>
void ForEachInChain(HWND h, F&& f) {
  for (int depth = 0; h && depth < 64; ++depth) {
    if (Window* w = Window::FromHandle(h)) {
      if (f(*w)) return;
    }
    h = (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
  }
}
}  // namespace

bool IsIdleTrigger(const MSG& msg) {
  switch (msg.message) {
    case WM_PAINT:
    case 0x0118:  // the system's caret blink timer
      return false;
    case WM_TIMER:
      return msg.wParam < kDisplayTimerFirst;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      static POINT last{-1, -1};
      bool moved = msg.pt.x != last.x || msg.pt.y != last.y;
      last = msg.pt;
      return moved;
    }
    default:
      return true;
  }
}

bool PreTranslateThroughWindows(MSG& msg) {
  ForEachInChain(msg.hwnd, [&](Window& w) {
    w.OnMessageSeen(msg);
    return false;
  });
  bool used = false;
  ForEachInChain(msg.hwnd, [&](Window& w) { return used = w.PreTranslateMessage(msg); });
  return used;
}

void RunModalLoop(const std::function<bool()>& ended, const std::function<bool(MSG&)>& dialogKeys,
                  Window* idleOwner) {
  MSG msg{};
  bool idleDue = true;
  while (!ended()) {
    // The owner's idle work goes on while the dialog runs: its bars keep following the keys and
    // the command states.
    if (idleOwner && idleDue && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (idleOwner->Hwnd()) idleOwner->OnIdleUpdate();
      idleDue = false;
      continue;
    }
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program is ending: the main loop must see the quit too.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!PreTranslateThroughWindows(msg) && !(dialogKeys && dialogKeys(msg))) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (IsIdleTrigger(msg)) idleDue = true;
  }
}

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_prevProc) return ::CallWindowProcW(m_prevProc, m_hWnd, msg, wp, lp);
  return ::DefWindowProcW(m_hWnd, msg, wp, lp);
}

LRESULT Window::Dispatch(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  // An exception must never unwind into the system's code that called us: the message is
  // dropped and the program goes on.
  try {
    r = w->WindowProc(msg, wp, lp);
  } catch (...) {
    r = AfterFailedMessage(w->m_hWnd, msg);
  }
  if (msg == WM_NCDESTROY) {
    if (w->m_prevProc) {
      ::SetWindowLongPtrW(w->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w->m_prevProc));
      w->m_prevProc = nullptr;
    }
    w->DetachHandle();
    w->OnFinalMessage();
  }
  return r;
}

LRESULT AfterFailedMessage(HWND hwnd, UINT msg) noexcept {
  // A paint that failed half-way would otherwise be asked for again at once, for ever.
  if (msg == WM_PAINT) ::ValidateRect(hwnd, nullptr);
  return 0;
}

LRESULT CALLBACK Window::Thunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FromHandle(hwnd);
  if (!w && msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    w = static_cast<Window*>(cs->lpCreateParams);
    if (w) w->AttachHandle(hwnd);
  }
  if (!w) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return Dispatch(w, msg, wp, lp);
}

LRESULT CALLBACK Window::SubclassThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FromHandle(hwnd);
  if (!w) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return Dispatch(w, msg, wp, lp);
}

bool Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lp);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      break;
    case WM_DRAWITEM:
      if (wp != 0) child = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      break;
    default:
      break;
  }
  Window* w = FromHandle(child);
  return w && w->OnReflectedMessage(msg, wp, lp, result);
}

RECT ClientRect(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  return r;
}

RECT WindowRectIn(HWND hwnd, HWND parent) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  if (parent) ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace tarvo::win
