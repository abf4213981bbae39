// The time of day a chat line was received, as the screen, the log and the log readers share it.
// Kept per line in four bytes: seconds since midnight, or kNoLineTime for a line whose time is
// not known (one read back from a log written without times).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/time_format.h"

namespace tarvo {

using LineTime = std::uint32_t;
inline constexpr LineTime kNoLineTime = 0xFFFFFFFFu;

inline LineTime LineTimeOf(const LocalTime& t) {
  return static_cast<LineTime>(t.hour * 3600 + t.minute * 60 + t.second);
}

// "HH:MM" or "HH:MM:SS"; empty for kNoLineTime.
std::string FormatLineTime(LineTime t, bool withSeconds);

// A log line written with its time begins "HH:MM:SS" and a tab.
inline constexpr std::size_t kLogTimePrefixBytes = 9;
// Writes the prefix ("HH:MM:SS\t") at out, which has room for kLogTimePrefixBytes.
void WriteLogTimePrefix(LineTime t, char* out);
// The time at the front of a log line and the text after it. A line without a well-formed prefix
// (two digits, colon, two digits, colon, two digits, tab; hours below 24, minutes and seconds
// below 60) is all text and gives kNoLineTime, so logs written without times read as before.
LineTime SplitLogLineTime(std::string_view line, std::string_view* text);

}  // namespace tarvo
