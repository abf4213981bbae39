// The clock of the machine the program runs on, as the portable code sees it: the local time of
// day and a steady count for measuring spans. Implemented by the Windows build (win/platform)
// and by the tests' stand-ins (tests/support).
#pragma once

#include <cstdint>

#include "core/text/time_format.h"

namespace tarvo {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalTime Now() const = 0;
  // A count of milliseconds that only goes forward, whatever happens to the time of day (a
  // daylight-saving change, the user setting the clock): for measuring spans.
  virtual std::int64_t SteadyMilliseconds() const = 0;
};

}  // namespace tarvo
