// Searching the chat logs the user has kept: every file of the log folder whose name the log's
// name pattern could have made, newest first, each read a piece at a time so that memory stays
// the same whatever the size of the logs. It runs on a worker thread: it is handed copies of
// everything it needs and reports through a sink, and a flag set by another thread stops it
// between pieces.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/logs/log_name_rule.h"
#include "core/platform/log_folder.h"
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
};

struct LogFileEntry {
  std::string name;
  LogDate date;  // from the name, when its pattern holds the date
};

struct LogHit {
  std::string file;          // name in the folder
  LogDate date;              // the day of the log period (its start line) or of the file name
  std::string startTime;     // "HH:MM:SS" of the period's start line, empty when none
  std::string endTime;       // and of its end line
  std::uint64_t offset = 0;  // of the line in the file
  std::string line;          // without its line end, cut at kMaxLineBytes
  MatchSpan match;           // within line
};

class ILogSearchSink {
 public:
  virtual ~ILogSearchSink() = default;
  virtual void OnFileStarted(std::size_t index, std::size_t count) = 0;
  virtual void OnHits(std::vector<LogHit> hits) = 0;
  virtual void OnUnreadable(const LogFileEntry& file) = 0;
};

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

  // Searches the files in the order given; false when it was cancelled.
  bool Run(const std::vector<LogFileEntry>& files);
  // One file; false when it was cancelled or could not be read.
  bool SearchFile(const LogFileEntry& file);

  std::uint64_t BytesRead() const { return m_nBytesRead; }

 private:
  void Lines(const LogFileEntry& file, std::string_view text, std::uint64_t offset);
  void FrameLine(std::string_view line);
  void Deliver();

  LogSearchQuery m_query;
  TextMatcher m_matcher;
  IFileSystem& m_files;
  ILogSearchSink& m_sink;
  const std::atomic<bool>& m_cancel;
  std::vector<char> m_piece;
  std::vector<LogHit> m_held;  // hits of the open period, waiting for its end line
  LogDate m_periodDate;
  std::string m_strPeriodStart;
  std::uint64_t m_nBytesRead = 0;
};

}  // namespace tarvo
