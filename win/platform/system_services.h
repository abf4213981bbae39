// System colours and the local clock of the Windows build.
#pragma once

#include <windows.h>

#include "core/platform/clock.h"
#include "core/platform/system_colors.h"

namespace tarvo::win {

class Win32SystemColors : public ISystemColors {
 public:
  std::uint32_t WindowText() const override { return GetSysColor(COLOR_WINDOWTEXT); }
  std::uint32_t Window() const override { return GetSysColor(COLOR_WINDOW); }
  std::uint32_t GrayText() const override { return GetSysColor(COLOR_GRAYTEXT); }
};

class Win32Clock : public IClock {
 public:
  LocalTime Now() const override;
  std::int64_t SteadyMilliseconds() const override;
};

// A platform time of day as the program's LocalTime, with its day of the year (0-365).
LocalTime ToLocalTime(const SYSTEMTIME& st);

}  // namespace tarvo::win
