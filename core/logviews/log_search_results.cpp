/*
 * Parses the typed first and last days of a log search, builds the search query from them and the
 * log settings, and holds the rows and state of a running search for display. Start resets
 * everything and marks the search running. AddHit and AddUnreadable append through Take until
 * kMaxRows, after which the state is full. EndPeriod fills in the end time of a period's rows.
 * Finish and Fail change only a running search. DescribeResult and LogSearchProgressText turn rows
 * and counts into text, filling %1-style placeholders.
 */
#include "core/logviews/log_search_results.h"

#include <cstdio>
#include <utility>

#include "core/logs/chat_log.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // ParseDay calls this only after month is known to be 1 to 12, because the || chain in its check
  // stops before reaching DaysIn.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The typed text with full-width digits, slashes, hyphens and blanks made single-byte, so that
// a date typed with the input method on reads the same.
std::string Narrowed(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A lead byte at the very end gets trail 0, which matches no pair, so it is copied unchanged.
    const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {
      out += static_cast<char>('0' + (trail - 0x4F));
      ++i;
    } else if (lead == 0x81 && (trail == 0x5E || trail == 0x7C || trail == 0x40)) {
      out += trail == 0x5E ? '/' : trail == 0x7C ? '-' : ' ';
      ++i;
    } else {
      out += static_cast<char>(lead);
    }
  }
  // Blanks are trimmed at both ends, converted ones included; an all-blank text gives empty, which
  // ParseDayRange takes as an open end.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

// Reads up to maxDigits digits at p; -1 when there is none.
int Digits(std::string_view s, std::size_t& p, std::size_t maxDigits) {
  // p advances past the digits read, so successive calls walk one string; reading stops at
  // maxDigits even when more digits follow.
  int v = 0;
  std::size_t n = 0;
  while (p < s.size() && n < maxDigits && s[p] >= '0' && s[p] <= '9')
    v = v * 10 + (s[p++] - '0'), ++n;
  return n == 0 ? -1 : v;
}

std::string ReplaceArgs(std::string text, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // %1 takes args[0] and so on; %0, or a digit past the args given, is copied as written.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
        static_cast<std::size_t>(text[i + 1] - '1') < args.size()) {
      out += args[static_cast<std::size_t>(text[i + 1] - '1')];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<LogDate> ParseDay(std::string_view typed) {
  const std::string s = Narrowed(typed);
  LogDate d;
  std::size_t p = 0;
  // Eight bare digits read as year, month, day: "20240229" gives 2024, 2, 29.
  if (s.size() == 8 && s.find_first_not_of("0123456789") == std::string::npos) {
    d = {Digits(s, p, 4), Digits(s, p, 2), Digits(s, p, 2)};
  } else {
    d.year = Digits(s, p, 4);
    // Otherwise the year must be exactly four digits followed by / or -; "24/1/5" fails because p
    // stops at 2.
    if (p != 4 || p >= s.size() || (s[p] != '/' && s[p] != '-')) return std::nullopt;
    const char sep = s[p++];
    d.month = Digits(s, p, 2);
    // The month must be followed by the same separator, so "2024/01-05" fails; one-digit parts
    // such as "2024-1-5" pass.
    if (p >= s.size() || s[p++] != sep) return std::nullopt;
    d.day = Digits(s, p, 2);
    if (p != s.size()) return std::nullopt;
  }
  // This also rejects the -1 returned for missing digits; "2023/02/29" fails because February 2023
  // has 28 days.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string DayText(const LogDate& date) {
  if (!date.Known()) return {};
  char text[16];
  // Zero-padded, for example "2024/01/05".
  std::snprintf(text, sizeof(text), "%04d/%02d/%02d", date.year, date.month, date.day);
  return text;
}

DayRangeComplaint ComplaintOf(DayRangeError error) {
  switch (error) {
    // Only kBadLast gets true; every other value, kBadFirst included, falls to the default.
    case DayRangeError::kBadLast:
      return {IDS_LOGSEARCH_BAD_LAST, true};
    case DayRangeError::kReversed:
      return {IDS_LOGSEARCH_REVERSED, false};
    default:
      return {IDS_LOGSEARCH_BAD_FIRST, false};
  }
}

DayRange ParseDayRange(std::string_view first, std::string_view last) {
  DayRange range;
  // An empty box leaves that end unknown. A bad first day is reported before the last is looked
  // at.
  if (!Narrowed(first).empty()) {
    const auto d = ParseDay(first);
    if (!d) return {{}, {}, DayRangeError::kBadFirst};
    range.first = *d;
  }
  if (!Narrowed(last).empty()) {
    const auto d = ParseDay(last);
    if (!d) return {{}, {}, DayRangeError::kBadLast};
    range.last = *d;
  }
  // Equal days are allowed. A reversed range still returns both days along with the error.
  if (range.first.Known() && range.last.Known() && range.first.Serial() > range.last.Serial())
    range.error = DayRangeError::kReversed;
  return range;
}

LogSearchQuery MakeLogSearchQuery(std::string_view text, MatchOptions options,
                                  const DayRange& range, const LogSettings& log,
                                  std::string_view defaultNamePattern) {
  LogSearchQuery q;
  q.text = std::string(text);
  q.options = options;
  q.first = range.first;
  q.last = range.last;
  q.folder = std::string(LogFolderPart(log.logFolder));
  q.namePattern = log.logFileName.empty() ? std::string(defaultNamePattern) : log.logFileName;
  q.ext = log.logFileExt;
  // The query asks for no more results than the result list holds.
  q.maxResults = LogSearchResults::kMaxRows;
  return q;
}

bool CanStartLogSearch(std::string_view text, bool running) { return !running && !text.empty(); }

LogResultCells DescribeResult(const LogResultRow& row, std::string_view unreadablePattern) {
  LogResultCells cells;
  cells.date = DayText(row.date);
  if (row.unreadable) {
    cells.text = ReplaceArgs(std::string(unreadablePattern), {row.file});
    return cells;
  }
  if (row.time != kNoLineTime) {
    // A log written with times says when the line itself came, which tells more than its period.
    cells.time = FormatLineTime(row.time, true);
  } else if (!row.startTime.empty() || !row.endTime.empty()) {
    cells.time = row.startTime + "\x81\x60" + row.endTime;  // a full-width wave dash between
  }
  cells.text = row.line;
  return cells;
}

void LogSearchResults::Start() {
  *this = LogSearchResults();
  m_state = LogSearchState::kRunning;
}

void LogSearchResults::SetProgress(std::size_t filesDone, std::size_t filesTotal) {
  m_nFilesDone = filesDone;
  m_nFilesTotal = filesTotal;
}

bool LogSearchResults::Take(LogResultRow row) {
  if (m_state == LogSearchState::kFull) return false;
  // The first row refused at the limit turns the state to full; Finish then leaves it full.
  if (m_rows.size() >= kMaxRows) {
    m_state = LogSearchState::kFull;
    return false;
  }
  m_rows.push_back(std::move(row));
  return true;
}

bool LogSearchResults::AddHit(LogHit&& hit, LineKind kind) {
  LogResultRow row;
  // Only the LogHit part of the row is assigned; kind is set separately afterwards.
  static_cast<LogHit&>(row) = std::move(hit);
  row.kind = kind;
  if (!Take(std::move(row))) return false;
  ++m_nHits;
  return true;
}

bool LogSearchResults::AddUnreadable(const LogFileEntry& file) {
  LogResultRow row;
  row.unreadable = true;
  row.file = file.name;
  row.date = file.date;
  if (!Take(std::move(row))) return false;
  ++m_nUnreadable;
  return true;
}

bool LogSearchResults::EndPeriod(std::uint64_t period, const std::string& endTime) {
  // The period's rows are the last of its file, followed only by later periods' rows.
  bool changed = false;
  // Walks back from the newest row. Later periods' rows are skipped, and the walk stops at the
  // first earlier period. Only empty end times are filled, so repeating the call returns false.
  for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
    if (it->unreadable || it->period > period) continue;
    if (it->period < period) break;
    if (it->endTime.empty()) {
      it->endTime = endTime;
      changed = true;
    }
  }
  return changed;
}

void LogSearchResults::Finish(LogSearchEnd end) {
  if (m_state != LogSearchState::kRunning) return;
  switch (end) {
    case LogSearchEnd::kComplete:
      m_state = LogSearchState::kDone;
      // A completed search shows every file done, so it reads 100%.
      m_nFilesDone = m_nFilesTotal;
      break;
    case LogSearchEnd::kCancelled:
      m_state = LogSearchState::kCancelled;
      break;
    case LogSearchEnd::kFull:
      m_state = LogSearchState::kFull;
      break;
  }
}

void LogSearchResults::Fail(LogSearchFailure failure) {
  if (m_state != LogSearchState::kRunning) return;
  // Any failure other than kNoThread is shown as out of memory.
  m_state = failure == LogSearchFailure::kNoThread ? LogSearchState::kNoThread
                                                   : LogSearchState::kNoMemory;
}

int LogSearchResults::Percent() const {
  // With no files, the progress is 0 while running and 100 once ended.
  if (m_nFilesTotal == 0) return m_state == LogSearchState::kRunning ? 0 : 100;
  // Integer division: 2 of 3 files gives 66.
  return static_cast<int>(m_nFilesDone * 100 / m_nFilesTotal);
}

std::string LogSearchProgressText(const LogSearchResults& r, const IStringTable& strings) {
  unsigned id = 0;
  switch (r.State()) {
    case LogSearchState::kIdle:
      return {};
    case LogSearchState::kRunning:
      id = IDS_LOGSEARCH_RUNNING;
      break;
    case LogSearchState::kDone:
      id = r.FilesTotal() == 0 ? IDS_LOGSEARCH_NO_FILES
           : r.Hits() == 0     ? IDS_LOGSEARCH_NONE
                               : IDS_LOGSEARCH_DONE;
      break;
    case LogSearchState::kCancelled:
      id = IDS_LOGSEARCH_CANCELLED;
      break;
    case LogSearchState::kFull:
      id = IDS_LOGSEARCH_FULL;
      break;
    case LogSearchState::kNoThread:
      id = IDS_LOGSEARCH_NO_THREAD;
      break;
    case LogSearchState::kNoMemory:
      id = IDS_LOGSEARCH_NO_MEMORY;
      break;
  }
  std::string text = strings.Load(id);
  // The unreadable-count text is appended only when at least one file could not be read.
  if (r.Unreadable() > 0) text += strings.Load(IDS_LOGSEARCH_UNREADABLE_COUNT);
  // %1 is files done, %2 files total, %3 hits and %4 unreadable files.
  return ReplaceArgs(text, {std::to_string(r.FilesDone()), std::to_string(r.FilesTotal()),
                            std::to_string(r.Hits()), std::to_string(r.Unreadable())});
}

}  // namespace tarvo
