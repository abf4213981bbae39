// A screen reader's view of a window of another process: its accessible object, asked for as a
// reader asks (the system sends the window WM_GETOBJECT and hands the answer across), and its
// children's names, roles and states read through it. The test's thread must have COM started.
#pragma once

// clang-format off
#include <windows.h>
#include <objbase.h>  // after the platform's types
#include <oleauto.h>
// clang-format on

#include <string>
#include <vector>

#include "tests/e2e/drive.h"
#include "win/framework/accessible_base.h"

namespace tarvo::e2e {

class AccessibleView {
 public:
  explicit AccessibleView(HWND window) {
    void* object = nullptr;
    result = tarvo::win::AccessibleFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), &object);
    if (SUCCEEDED(result)) m_pObject = static_cast<tarvo::win::IAccessible*>(object);
  }
  ~AccessibleView() {
    if (m_pObject) m_pObject->Release();
  }
  AccessibleView(const AccessibleView&) = delete;
  AccessibleView& operator=(const AccessibleView&) = delete;

  explicit operator bool() const { return m_pObject != nullptr; }
  HRESULT result = E_FAIL;  // of asking the window

  // -1 when the object does not answer.
  long Count() const {
    long n = 0;
    return m_pObject && m_pObject->get_accChildCount(&n) == S_OK ? n : -1;
  }
  // Texts in UTF-8; "(none)" when the object gives none.
  std::string Name(long child = 0) const { return Text(&Iface::get_accName, child); }
  std::string Description(long child) const { return Text(&Iface::get_accDescription, child); }
  std::string Shortcut(long child) const { return Text(&Iface::get_accKeyboardShortcut, child); }
  std::string Action(long child) const { return Text(&Iface::get_accDefaultAction, child); }
  long Role(long child = 0) const { return Number(&Iface::get_accRole, child); }
  long State(long child = 0) const { return Number(&Iface::get_accState, child); }
  // The selected child and the child with the focus; -1 for none.
  long Selection() const { return Which(&Iface::get_accSelection); }
  long Focus() const { return Which(&Iface::get_accFocus); }
  // The child's place on the screen; empty when it has none.
  RECT Location(long child) const {
    long x = 0, y = 0, w = 0, h = 0;
    if (m_pObject) m_pObject->accLocation(&x, &y, &w, &h, Child(child));
    return RECT{x, y, x + w, y + h};
  }
  HRESULT DoAction(long child) const {
    return m_pObject ? m_pObject->accDoDefaultAction(Child(child)) : E_FAIL;
  }

 private:
  using Iface = tarvo::win::IAccessible;
  static VARIANT Child(long child) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
  }
  std::string Text(HRESULT (STDMETHODCALLTYPE Iface::*get)(VARIANT, BSTR*), long child) const {
    BSTR text = nullptr;
    if (!m_pObject || (m_pObject->*get)(Child(child), &text) != S_OK || !text) return "(none)";
    std::string out = Utf8FromWide(std::wstring(text, ::SysStringLen(text)));
    ::SysFreeString(text);
    return out;
  }
  long Number(HRESULT (STDMETHODCALLTYPE Iface::*get)(VARIANT, VARIANT*), long child) const {
    VARIANT v;
    ::VariantInit(&v);
    if (!m_pObject || FAILED((m_pObject->*get)(Child(child), &v)) || v.vt != VT_I4) return -1;
    return v.lVal;
  }
  long Which(HRESULT (STDMETHODCALLTYPE Iface::*get)(VARIANT*)) const {
    VARIANT v;
    ::VariantInit(&v);
    if (!m_pObject || (m_pObject->*get)(&v) != S_OK || v.vt != VT_I4) {
      ::VariantClear(&v);
      return -1;
    }
    return v.lVal;
  }

  tarvo::win::IAccessible* m_pObject = nullptr;
};

// The accessibility events a program raises, heard as a reader hears them while this lives. They
// come to this thread as messages: Heard pumps them while it waits. One recorder at a time.
class WinEventRecorder {
 public:
  WinEventRecorder(DWORD processId, DWORD first, DWORD last) {
    Events().clear();
    m_hook = ::SetWinEventHook(first, last, nullptr, &OnEvent, processId, 0, WINEVENT_OUTOFCONTEXT);
  }
  ~WinEventRecorder() {
    if (m_hook) ::UnhookWinEvent(m_hook);
  }
  WinEventRecorder(const WinEventRecorder&) = delete;
  WinEventRecorder& operator=(const WinEventRecorder&) = delete;
  explicit operator bool() const { return m_hook != nullptr; }

  // Whether the event came for the window's client area and `child`, waiting for it.
  bool Heard(DWORD event, HWND window, LONG child, DWORD timeoutMs = 5000) const {
    return WaitFor(
        [&] {
          MSG msg;
          while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
          for (const Event& e : Events())
            if (e.event == event && e.window == window && e.object == OBJID_CLIENT &&
                e.child == child)
              return true;
          return false;
        },
        timeoutMs);
  }

 private:
  struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
  };
  static std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
  }
  static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                               DWORD, DWORD) {
    Events().push_back({event, window, object, child});
  }

  HWINEVENTHOOK m_hook = nullptr;
};

// COM started on the test's thread for as long as it lives.
class ComThread {
 public:
  ComThread() : m_hr(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComThread() {
    if (SUCCEEDED(m_hr)) ::CoUninitialize();
  }
  ComThread(const ComThread&) = delete;
  ComThread& operator=(const ComThread&) = delete;
  bool Started() const { return SUCCEEDED(m_hr); }

 private:
  HRESULT m_hr;
};

}  // namespace tarvo::e2e
