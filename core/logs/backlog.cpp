#include "core/logs/backlog.h"

#include <utility>

#include "core/logs/log_periods.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The frame line a format makes, without the line end the format ends in. Digits are never the
// second byte of a two-byte character, so comparing byte by byte is exact.
std::string FrameShape(std::string_view format) {
  std::string shape = FormatTime(format, LocalTime{});
  const std::size_t lf = shape.find('\n');
  if (lf != std::string::npos) shape.resize(lf);
  if (!shape.empty() && shape.back() == '\r') shape.pop_back();
  return shape;
}

bool HasShape(std::string_view line, std::string_view shape) {
  if (shape.empty() || line.size() != shape.size()) return false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (line[k] != shape[k] && !(IsDigit(line[k]) && IsDigit(shape[k]))) return false;
  }
  return true;
}

}  // namespace

std::string TodayLogPath(const LogSettings& settings, const LocalTime& now,
                         const IStringTable& strings) {
  return LogPeriodPath(settings, strings.Load(IDS_LOG_FILE_NAME), now);
}

LogFrameLines::LogFrameLines(const IStringTable& strings)
    : m_start(FrameShape(strings.Load(IDS_LOG_START_LINE))),
      m_end(FrameShape(strings.Load(IDS_LOG_END_LINE))) {}

BacklogLineKind LogFrameLines::KindOf(std::string_view line) const {
  if (HasShape(line, m_start)) return BacklogLineKind::kLogStart;
  if (HasShape(line, m_end)) return BacklogLineKind::kLogEnd;
  return BacklogLineKind::kChat;
}

Backlog MakeBacklog(std::vector<std::string> lines, const LogFrameLines& frames) {
  Backlog backlog;
  backlog.lines.reserve(lines.size());
  for (std::string& line : lines) {
    // Judged on the line as written: a chat line whose text looks like a start line is chat.
    const BacklogLineKind kind = frames.KindOf(line);
    if (kind == BacklogLineKind::kChat) ++backlog.chatLines;
    std::string_view text;
    const LineTime time = SplitLogLineTime(line, &text);
    if (time != kNoLineTime) line.erase(0, line.size() - text.size());
    backlog.lines.push_back({kind, time, std::move(line)});
  }
  return backlog;
}

Backlog ReadBacklog(IFileSystem& files, const LogSettings& settings, const LocalTime& now,
                    const IStringTable& strings, std::size_t count, const LogTailLimits& limits) {
  if (!settings.logEnabled || count == 0) return {};
  LogTail tail = ReadLastLines(files, TodayLogPath(settings, now, strings), count, limits);
  Backlog backlog = MakeBacklog(std::move(tail.lines), LogFrameLines(strings));
  backlog.end = tail.end;
  return backlog;
}

std::string BacklogRuleText(const IStringTable& strings, int chatLines) {
  return FormatMessage1(strings.Load(IDS_BACKLOG_RULE), std::to_string(chatLines));
}

}  // namespace tarvo
