// The log's settings, the first part of the chat document's settings (DocSettings), which reads
// and writes them with the rest.
#pragma once

#include <string>

namespace tarvo {

// The log part: the switch of the log command and the parts the file of a period is named by.
// The log periods (core/logs/log_periods.h) read it and keep it up to date.
struct LogSettings {
  bool logEnabled = true;
  std::string logFileName;  // a time pattern; empty is taken as the default when a log starts
  std::string logFileExt;
  std::string logFolder;

  bool operator==(const LogSettings&) const = default;
};

}  // namespace tarvo
