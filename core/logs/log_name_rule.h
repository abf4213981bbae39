// Which files of the log folder are chat logs: those whose name the log file name pattern could
// have made, and the day each was begun on when its name tells it.
#pragma once

#include <optional>
#include <string_view>

#include "core/text/time_format.h"

namespace tarvo {

struct LogNameDate {
  bool hasDate = false;  // the pattern holds the year, month and day
  // A time that makes the name: the fields the name gave, the others as a LocalTime starts or
  // as they must be for the name (a year whose date falls on the weekday it names).
  LocalTime time;
};

// The date a log name gives, or nothing when no time formatted with the pattern and extension
// (as the log names its files) gives this name. Single-byte letters compare without regard to
// case, as file names do; a two-byte character compares as it is.
std::optional<LogNameDate> ParseLogFileName(std::string_view namePattern, std::string_view ext,
                                            std::string_view fileName);

}  // namespace tarvo
