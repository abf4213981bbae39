// What the log search window decides and shows: the days typed into its range, the query made
// from the window and the log settings, the results as they come in (bounded in number), how a
// result row reads, and what the progress line says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/line_kinds.h"
#include "core/logs/log_search.h"
#include "core/logs/log_settings.h"
#include "core/text/matcher.h"

namespace tarvo {

class IStringTable;

// A day as typed: year, month and day separated by '/' or '-' (full-width forms too), or eight
// digits. The day must exist. Nothing for anything else, an empty text included.
std::optional<LogDate> ParseDay(std::string_view text);
// "2024/01/05"; empty for a day not known.
std::string DayText(const LogDate& date);

enum class DayRangeError { kNone, kBadFirst, kBadLast, kReversed };

struct DayRange {
  LogDate first, last;  // a day not known leaves that end open
  DayRangeError error = DayRangeError::kNone;
};

// The range of the two edits; an edit left blank leaves its end open.
DayRange ParseDayRange(std::string_view first, std::string_view last);

// What the user is told of a range typed wrong (error is not kNone): the message, and whether it
// is the last day's box that is wrong (the message names its text, and the focus goes there).
struct DayRangeComplaint {
  unsigned stringId = 0;
  bool lastWrong = false;
};
DayRangeComplaint ComplaintOf(DayRangeError error);

// The search of `text` over the logs the log settings name now. An empty name pattern is the
// default one, as the log itself takes it.
LogSearchQuery MakeLogSearchQuery(std::string_view text, MatchOptions options,
                                  const DayRange& range, const LogSettings& log,
                                  std::string_view defaultNamePattern);

// Search may start: there is something to find and no search runs.
bool CanStartLogSearch(std::string_view text, bool running);

// A hit as the search found it (for a file that could not be read, only its name and day), with
// the kind its line is coloured by.
struct LogResultRow : LogHit {
  bool unreadable = false;  // a file that could not be read: no line
  LineKind kind = LineKind::Other;
};

// The three columns of a result: its day, the line's own time when the log has one (else the
// times of its log period), and the line without its time (or, for a file that could not be
// read, unreadablePattern with the file's name for %1).
struct LogResultCells {
  std::string date, time, text;
};
LogResultCells DescribeResult(const LogResultRow& row, std::string_view unreadablePattern);

enum class LogSearchState { kIdle, kRunning, kDone, kCancelled, kFull, kNoThread, kNoMemory };

// Why a search could not go on: no thread could be started for it, or memory ran out on it.
enum class LogSearchFailure { kNoThread, kNoMemory };

class LogSearchResults {
 public:
  // More rows than a user reads; past it the search stops and says so, so that a search for a
  // common word keeps memory bounded.
  static constexpr std::size_t kMaxRows = 3000;

  void Start();
  void SetProgress(std::size_t filesDone, std::size_t filesTotal);
  // False once the results are full: the search is to stop. Rows past the limit are dropped.
  bool AddHit(LogHit&& hit, LineKind kind);
  bool AddUnreadable(const LogFileEntry& file);
  // The end time of a period whose first hits came before it was read; true when a row shown
  // changed.
  bool EndPeriod(std::uint64_t period, const std::string& endTime);
  // The worker has ended as it says (a full list stays full). Nothing changes once the search
  // has ended: a stopped search is not taken up again by what its worker still sends.
  void Finish(LogSearchEnd end);
  // The search cannot go on; what it found stays.
  void Fail(LogSearchFailure failure);

  LogSearchState State() const { return m_state; }
  bool Running() const { return m_state == LogSearchState::kRunning; }
  const std::vector<LogResultRow>& Rows() const { return m_rows; }
  std::size_t Hits() const { return m_nHits; }
  std::size_t Unreadable() const { return m_nUnreadable; }
  std::size_t FilesDone() const { return m_nFilesDone; }
  std::size_t FilesTotal() const { return m_nFilesTotal; }
  // 0 .. 100 over the files.
  int Percent() const;

 private:
  bool Take(LogResultRow row);

  LogSearchState m_state = LogSearchState::kIdle;
  std::vector<LogResultRow> m_rows;
  std::size_t m_nHits = 0, m_nUnreadable = 0;
  std::size_t m_nFilesDone = 0, m_nFilesTotal = 0;
};

// The progress line under the search: files searched, hits, files that could not be read, and
// how the search ended.
std::string LogSearchProgressText(const LogSearchResults& results, const IStringTable& strings);

}  // namespace tarvo
