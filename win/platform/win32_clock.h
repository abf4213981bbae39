// The local clock of the Windows build.
#pragma once

#include <windows.h>

#include "core/platform/clock.h"

namespace tarvo::win {

class Win32Clock : public IClock {
 public:
  LocalTime Now() const override;
  std::int64_t SteadyMilliseconds() const override;
};

// A platform time of day as the program's LocalTime, with its day of the year (0-365).
LocalTime ToLocalTime(const SYSTEMTIME& st);

}  // namespace tarvo::win
