// The log's settings, the first part of the chat document's settings (DocSettings), which reads
// and writes them with the rest.
#pragma once

#include <string>

namespace tarvo {

class IProfile;

// The log part: the switch of the log command, the parts the file of a period is named by, how
// many of today's logged lines are shown when the program starts, and whether each line is
// written with the time it came.
// The log periods (core/logs/log_periods.h) read it and keep it up to date.
struct LogSettings {
  static constexpr int kDefaultBacklogLines = 100;
  // More would push the chat that comes next out of the rows soon; 0 shows none.
  static constexpr int kMaxBacklogLines = 1000;

  bool logEnabled = true;
  std::string logFileName;  // a time pattern; empty is taken as the default when a log starts
  std::string logFileExt;
  std::string logFolder;
  int backlogLines = kDefaultBacklogLines;
  // Off unless chosen: logs and the tools that read them keep the format they always had.
  bool lineTimes = false;

  // The backlog count in the log's section ("Log File"); missing or out of range gives the
  // default.
  void LoadBacklogLines(const IProfile& profile);
  void SaveBacklogLines(IProfile& profile) const;
  // The time before each line, in the same section; missing is off.
  void LoadLineTimes(const IProfile& profile);
  void SaveLineTimes(IProfile& profile) const;

  bool operator==(const LogSettings&) const = default;
};

}  // namespace tarvo
