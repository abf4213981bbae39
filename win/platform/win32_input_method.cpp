#include "win/platform/win32_input_method.h"

#include <windows.h>

#include <imm.h>

#include <algorithm>

namespace tarvo::win {

int ImeRequest(ImeRequestBlock& block) {
  // The platform's old IME message call is gone; the open state is asked and set through the
  // input context of the focus window instead, which is all the callers use.
  HWND focus = ::GetFocus();
  if (!focus) return 0;
  HIMC imc = ::ImmGetContext(focus);
  if (!imc) return 0;
  int result = 0;
  switch (block.fnc) {
    case IME_SETOPEN:
      result = ::ImmGetOpenStatus(imc) ? 1 : 0;
      ::ImmSetOpenStatus(imc, block.wParam != 0);
      break;
    case IME_GETOPEN:
      result = ::ImmGetOpenStatus(imc) ? 1 : 0;
      block.wCount = static_cast<std::uint32_t>(
          std::max<LONG>(0, ::ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0)));
      break;
    default:
      break;
  }
  ::ImmReleaseContext(focus, imc);
  return result;
}

bool Win32InputMethod::SetOpen(bool open) {
  ImeRequestBlock block;
  block.fnc = IME_SETOPEN;
  block.wParam = open ? 1 : 0;
  return ImeRequest(block) != 0;
}

bool Win32InputMethod::IsComposing() {
  ImeRequestBlock block;
  block.fnc = IME_GETOPEN;
  return ImeRequest(block) != 0 && block.wCount > 0;
}

}  // namespace tarvo::win
