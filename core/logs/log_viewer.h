// A day's log shown in a window of its own: what the log search asks of the log windows.
#pragma once

#include <cstdint>
#include <string>

#include "core/text/matcher.h"

namespace tarvo {

// Opens a day's log, read only, in a log window of its own: scrolled to the line that starts at
// byte lineOffset of the file, with the match (a span within that line's text, which follows its
// time when the log was written with times) selected, and the find bar holding the text that was
// searched for.
struct LogPlace {
  std::string path;  // the whole path of the log file, Shift-JIS
  std::uint64_t lineOffset = 0;
  MatchSpan match;
  std::string findText;
  MatchOptions options;
};

class ILogViewer {
 public:
  virtual ~ILogViewer() = default;
  virtual void OpenLog(const LogPlace& place) = 0;
};

}  // namespace tarvo
