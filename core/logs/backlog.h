// The backlog shown when the program starts: the last lines of today's log, the log's own start
// and end lines among them told from the chat (they are shown as separators), and the rule that
// closes it. What it holds is for showing only: the log wrote these lines already, and they were
// judged by the lists and the watch when they came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/logs/log_settings.h"
#include "core/logs/log_tail.h"
#include "core/text/line_time.h"
#include "core/text/time_format.h"

namespace tarvo {

class IFileSystem;
class IStringTable;

enum class BacklogLineKind {
  kChat,      // a line the chat brought, or one of the program's own
  kLogStart,  // the line a log period begins with
  kLogEnd,    // and the one it ends with
};

struct BacklogLine {
  BacklogLineKind kind = BacklogLineKind::kChat;
  // The time the line begins with in a log written with times; kNoLineTime when it has none.
  LineTime time = kNoLineTime;
  std::string text;  // as in the file without its time and its line end
};

struct Backlog {
  std::vector<BacklogLine> lines;  // oldest first
  int chatLines = 0;               // lines of kind kChat: the count the rule gives
  LogTailEnd end = LogTailEnd::kRead;
  // Nothing to show: start and end lines alone are no conversation to pick up, and a rule under
  // them would say "0 lines".
  bool Empty() const { return chatLines == 0; }
};

// The file the log writes a period begun at `now` to: the name pattern (the string table's
// default when the setting is empty, as the log takes it) and extension formatted with now, in
// the log folder. With the default pattern that is the day's one file.
std::string TodayLogPath(const LogSettings& settings, const LocalTime& now,
                         const IStringTable& strings);

// Tells the log's start and end lines by the string table's formats the log writes them with.
class LogFrameLines {
 public:
  explicit LogFrameLines(const IStringTable& strings);
  // A line is a start or end line when the format, formatted with some time, makes it: the same
  // text where the format has text, digits where it has numbers.
  BacklogLineKind KindOf(std::string_view line) const;

 private:
  std::string m_start;  // each format formatted once, up to its line end
  std::string m_end;
};

// The lines read, each with its kind and its time. The log's own start and end lines are written
// without a time, so a line with one is always chat.
Backlog MakeBacklog(std::vector<std::string> lines, const LogFrameLines& frames);

// The last `count` lines of today's log as a backlog; empty when logging is off or count is 0,
// and when there is no log today. A log that could not be read to the end gives the newest
// lines read before (end says so): the user is told nothing, the backlog is only shorter.
Backlog ReadBacklog(IFileSystem& files, const LogSettings& settings, const LocalTime& now,
                    const IStringTable& strings, std::size_t count,
                    const LogTailLimits& limits = {});

// The rule under the backlog, with the count of its chat lines.
std::string BacklogRuleText(const IStringTable& strings, int chatLines);

}  // namespace tarvo
