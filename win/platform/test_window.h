// The hidden window through which an end-to-end test reaches into the program's test build.
#pragma once

#include <windows.h>

namespace tarvo::win::test_window {

// A message-only window of the calling thread, made when the test build's statics are set up,
// before the program's own start: that thread runs the program's message loop, so requests the
// window takes run where the program's windows, focus and input contexts are.
inline HWND Make(const wchar_t* className, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  if (!::RegisterClassW(&wc)) return nullptr;
  return ::CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                           nullptr);
}

}  // namespace tarvo::win::test_window
