// Searching the chat logs the user has kept: every file of the log folder whose name the log's
// name pattern could have made, newest first, each read a piece at a time so that memory stays
// the same whatever the size of the logs. A log written with a time before each line is read as
// well as one without: the text is searched without the time, never inside it. It runs on a worker
// thread: it is handed copies of everything it needs and reports through a sink, and a flag set by
// another thread stops it between pieces.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/logs/log_name_rule.h"
#include "core/platform/log_folder.h"
#include "core/text/line_time.h"
#include "core/text/matcher.h"

namespace tarvo {

class IFileSystem;

struct LogDate {
  int year = 0, month = 0, day = 0;  // 0: not known
  bool Known() const { return year != 0; }
  int Serial() const { return (year * 100 + month) * 100 + day; }
  bool operator==(const LogDate&) const = default;
};

struct LogSearchQuery {
  std::string text;
  MatchOptions options;
  LogDate first, last;  // the range of days; a date not known leaves that end open
  std::string folder;   // ending in a path separator
  std::string namePattern, ext;
  // Results (lines found and files that could not be read) past which the search stops.
  std::size_t maxResults = static_cast<std::size_t>(-1);
};

struct LogFileEntry {
  std::string name;
  LogDate date;  // from the name, when its pattern holds the date
};

struct LogHit {
  std::string file;          // name in the folder
  LogDate date;              // the day of the log period (its start line) or of the file name
  std::string startTime;     // "HH:MM:SS" of the period's start line, empty when none
  std::string endTime;       // and of its end line (empty until it is read)
  std::uint64_t offset = 0;  // of the line in the file
  // The time the line begins with ("HH:MM:SS" and a tab), when the log was written with times;
  // kNoLineTime when it has none.
  LineTime time = kNoLineTime;
  // Without its time and its line end, cut at a character within kMaxLineBytes.
  std::string line;
  MatchSpan match;  // within line
  // The stretch of the log it lies in, numbered through the search: a log period, or the lines
  // before a file's first period or between two. Its end time reaches hits already told of
  // through OnPeriodEnd.
  std::uint64_t period = 0;
};

class ILogSearchSink {
 public:
  virtual ~ILogSearchSink() = default;
  virtual void OnFileStarted(std::size_t index, std::size_t count) = 0;
  virtual void OnHits(std::vector<LogHit> hits) = 0;
  // A file that could not be opened, or whose reading failed part way (its hits before the
  // failure were told).
  virtual void OnUnreadable(const LogFileEntry& file) = 0;
  // The end line of a period some of whose hits were told before it was read.
  virtual void OnPeriodEnd(std::uint64_t period, const std::string& endTime) = 0;
};

enum class LogSearchEnd {
  kComplete,   // every file searched
  kCancelled,  // the flag stopped it
  kFull,       // query.maxResults were found and more was there
};

// A start or end line of a log period, which the log writes around the chat: not chat.
bool IsLogFrameLine(std::string_view line);

// The log files of the folder within the query's days, newest first: by the date of the name,
// then by name, names without a date after those with one.
std::vector<LogFileEntry> LogFilesToSearch(const LogSearchQuery& query, ILogFolder& folder);

class LogSearch {
 public:
  static constexpr std::size_t kPieceBytes = 1 << 18;
  static constexpr std::size_t kMaxLineBytes = 1024;
  static constexpr std::size_t kMaxHeldHits = 64;

  LogSearch(const LogSearchQuery& query, IFileSystem& files, ILogSearchSink& sink,
            const std::atomic<bool>& cancel);

  // Searches the files in the order given. Once the results are full it reads on in the file
  // only to the end line of the period open, so that its hits get their end time.
  LogSearchEnd Run(const std::vector<LogFileEntry>& files);

  std::uint64_t BytesRead() const { return m_nBytesRead; }

 private:
  // False when the search is to stop: cancelled, or the results are full.
  bool SearchFile(const LogFileEntry& file);
  // False once the results are full and the period open has ended.
  bool Lines(const LogFileEntry& file, std::string_view text, std::uint64_t offset);
  void FrameLine(std::string_view line);
  void Deliver();
  // Room for one more result; false (and full from then on) when there is none.
  bool TakeResult();
  bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

  LogSearchQuery m_query;
  TextMatcher m_matcher;
  IFileSystem& m_files;
  ILogSearchSink& m_sink;
  const std::atomic<bool>& m_cancel;
  std::vector<char> m_piece;
  std::vector<LogHit> m_held;  // hits of the open period, waiting for its end line
  LogDate m_periodDate;
  std::string m_strPeriodStart;
  std::uint64_t m_nPeriod = 0;
  bool m_bPeriodTold = false;  // hits of the period were told before its end
  std::size_t m_nResults = 0;
  bool m_bFull = false;
  std::uint64_t m_nBytesRead = 0;
};

}  // namespace tarvo
