/*
 * Gives the program the local time, with its day of the year worked out, and a millisecond count
 * that only moves forward.
 */
#include "win/platform/win32_clock.h"

namespace tarvo::win {

LocalTime ToLocalTime(const SYSTEMTIME& st) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  LocalTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  t.weekday = st.wDayOfWeek;  // 0 = Sunday on both sides
  const int y = st.wYear;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int month = (st.wMonth >= 1 && st.wMonth <= 12) ? st.wMonth : 1;
  // Zero-based: 1 March 2024, a leap year, gives 59 + 1 + 1 - 1 = 60; a month outside 1-12 counts
  // as January.
  t.yearDay = kDaysBefore[month - 1] + (leap && month > 2 ? 1 : 0) + st.wDay - 1;
  return t;
}

LocalTime Win32Clock::Now() const {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return ToLocalTime(st);
}

std::int64_t Win32Clock::SteadyMilliseconds() const {
  return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace tarvo::win
