// Date and time formatting with strftime-style conversions, written here because the C
// library's strftime ends the program on Windows when a pattern holds an invalid conversion.
// A conversion that is not valid stays in the result as literal text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct LocalTime {
  int year = 1970;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;   // 0-59
  int second = 0;   // 0-59
  int weekday = 4;  // 0 = Sunday
  int yearDay = 0;  // 0-365
};

// The names %a, %A, %b and %B give, Sunday and January first: the log's name rule reads them back.
inline constexpr std::array<const char*, 7> kDayShort = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
inline constexpr std::array<const char*, 7> kDayLong = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<const char*, 12> kMonShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::array<const char*, 12> kMonLong = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Seconds since 1970-01-01 of a local time taken as if it were UTC; differences between two
// values are elapsed seconds within one time zone.
std::int64_t ToSerialSeconds(const LocalTime& t);
// The inverse, filling weekday and yearDay.
LocalTime FromSerialSeconds(std::int64_t s);

// Supported: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %%, and the '#' flag
// (%#d and the like drop leading zeros). %z and %Z give nothing (no time zone is known here).
std::string FormatTime(std::string_view pattern, const LocalTime& t);

// A formatted log file name made safe to use inside the log folder: path separators, drive
// colons, wildcard and control characters become '_', device names get a '_' in front, a name
// of dots only becomes '_', and the name is cut at 200 bytes.
std::string SafeFileName(std::string_view name);

}  // namespace tarvo
