// The input method of the window with the keyboard focus: the request record the program's
// callers fill in, and the service the windows are handed.
#pragma once

#include <cstdint>

#include "core/platform/input_method.h"

namespace tarvo::win {

// The input method request record: function code, wParam, count, source, destination and three
// further parameters, 32 bytes.
struct ImeRequestBlock {
  std::uint32_t fnc = 0;
  std::uint32_t wParam = 0;
  std::uint32_t wCount = 0;
  std::uint32_t dchSource = 0;
  std::uint32_t dchDest = 0;
  std::int32_t lParam1 = 0;
  std::int32_t lParam2 = 0;
  std::int32_t lParam3 = 0;
};
static_assert(sizeof(ImeRequestBlock) == 32);

constexpr std::uint32_t IME_SETOPEN = 4;  // wParam 0 closes, 1 opens; returns the previous state
constexpr std::uint32_t IME_GETOPEN = 5;  // returns the state; wCount gets the unconfirmed count

// Sends one request to the input method of the window with the keyboard focus.
int ImeRequest(ImeRequestBlock& block);

class Win32InputMethod : public IInputMethod {
 public:
  bool SetOpen(bool open) override;
  bool IsComposing() override;
};

}  // namespace tarvo::win
