// Only in the test build of the program, never in the one shipped: lets an end-to-end test give
// the window with the keyboard focus an input method composition, as a user typing through the
// input method would. Another process cannot reach a window's input context, so a hidden window
// of the program's own thread does it on request:
//   WM_COPYDATA (UTF-16 text)  opens the input method and makes the text the composition;
//                              returns nonzero when the input method took it
//   WM_APP                     returns the composition's length in UTF-16 units
//   WM_APP + 1                 cancels the composition
#include <windows.h>

#include <imm.h>

#include "win/platform/test_window.h"

namespace {

constexpr wchar_t kClassName[] = L"Tarvo95TestComposition";

LRESULT WithFocusContext(LRESULT (*act)(HIMC, LPARAM), LPARAM lParam) {
  HWND focus = ::GetFocus();
  if (!focus) return 0;
  HIMC imc = ::ImmGetContext(focus);
  if (!imc) return 0;
  const LRESULT result = act(imc, lParam);
  ::ImmReleaseContext(focus, imc);
  return result;
}

LRESULT CALLBACK CompositionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA:
      return WithFocusContext(
          [](HIMC imc, LPARAM lp) -> LRESULT {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            ::ImmSetOpenStatus(imc, TRUE);
            return ::ImmSetCompositionStringW(imc, SCS_SETSTR, data->lpData, data->cbData, nullptr,
                                              0);
          },
          lParam);
    case WM_APP:
      return WithFocusContext(
          [](HIMC imc, LPARAM) -> LRESULT {
            const LONG bytes = ::ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0);
            return bytes > 0 ? bytes / static_cast<LONG>(sizeof(wchar_t)) : 0;
          },
          0);
    case WM_APP + 1:
      return WithFocusContext(
          [](HIMC imc, LPARAM) -> LRESULT {
            return ::ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
          },
          0);
    default:
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

const HWND g_compositionWindow = tarvo::win::test_window::Make(kClassName, CompositionProc);

}  // namespace
