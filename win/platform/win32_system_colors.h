// The system colours of the Windows build, read at the moment they are asked for.
#pragma once

#include <windows.h>

#include "core/platform/system_colors.h"

namespace tarvo::win {

class Win32SystemColors : public ISystemColors {
 public:
  std::uint32_t WindowText() const override { return GetSysColor(COLOR_WINDOWTEXT); }
  std::uint32_t Window() const override { return GetSysColor(COLOR_WINDOW); }
  std::uint32_t GrayText() const override { return GetSysColor(COLOR_GRAYTEXT); }
};

}  // namespace tarvo::win
