// A day's log as a log window shows it: the rows of the file around one line, cut as the chat
// cuts its lines, so that the chat view draws them as it draws the chat. A line the log wrote
// with its time in front ("HH:MM:SS" and a tab) has the time taken off its text and kept beside
// its rows, as the chat keeps a received line's; a line without one shows as it is written. A log
// may be far larger than a view holds: the rows kept are at most a chat's worth, read a piece at a
// time from a little before the line, and end half a view's worth of rows after it; near either end
// of the file the rows on the other side of the line fill the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/chat/row_store.h"
#include "core/text/matcher.h"
#include "core/view/chat_find.h"
#include "core/view/chat_rows.h"

namespace tarvo {

class IReadFile;

struct LogLoadLimits {
  int maxRows = 3000;
  int rowsAfter = 1500;                   // rows kept after the line's first row
  std::uint64_t lookBackBytes = 1 << 18;  // read from this far before the line
  std::size_t pieceBytes = 1 << 16;
  // A line without a line end longer than this is cut into its rows as it is read, so that
  // memory stays bounded whatever the file holds.
  std::size_t maxPendingBytes = 1 << 16;
};

class LogRows : public IChatRows {
 public:
  explicit LogRows(int maxRows = 3000) : m_rows(maxRows) {}

  int GetRowCount() const override { return m_rows.Count(); }
  std::string_view GetRow(int i) const override {
    if (i < 0 || i >= m_rows.Count()) return {};
    return m_rows.At(i);
  }
  std::string GetLogicalLine(int i, int* first) const override {
    return m_rows.LogicalLine(i, first);
  }
  LineTime GetLineTime(int i) const override { return m_rows.LineTimeAt(i); }

  // Appends a row of a line with that line's time; a full store lets its oldest row go. True
  // when one went.
  bool Push(std::string_view row, LineTime time = kNoLineTime);

 private:
  RowStore m_rows;
};

struct LogLoadResult {
  // The line that starts at the offset asked for (or, in a file changed since, the first line
  // after it) is among the rows, and the index of its first row.
  bool found = false;
  int lineRow = 0;
};

// Reads the file into rows around the line that starts at byte lineOffset. A file that cannot
// move to where it is asked is read from its start.
LogLoadResult LoadLogRows(IReadFile& file, std::uint64_t lineOffset, LogRows& rows,
                          const LogLoadLimits& limits = {});

// What to select in the line whose first row is lineRow: the match at the span the search found
// there while the text still matches at it, else the line's first match, else nothing (a log
// changed since the search).
std::optional<RowMatch> LogMatchToSelect(const IChatRows& rows, int lineRow, const MatchSpan& span,
                                         const TextMatcher& matcher);

}  // namespace tarvo
