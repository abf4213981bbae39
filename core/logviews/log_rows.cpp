#include "core/logviews/log_rows.h"

#include <cstring>
#include <vector>

#include "core/chat/row_wrap.h"
#include "core/platform/file_system.h"

namespace tarvo {

bool LogRows::Push(std::string_view row, LineTime time) {
  const int before = m_rows.Count();
  m_rows.PushBack(row, time);
  return m_rows.Count() == before;
}

namespace {

class Loader {
 public:
  Loader(std::uint64_t lineOffset, LogRows& rows, const LogLoadLimits& limits)
      : m_lineOffset(lineOffset), m_rows(rows), m_limits(limits) {}

  // bytes: the next bytes of the file, which start at file offset `at`.
  void Feed(std::string_view bytes) {
    while (!bytes.empty() && !m_done) {
      const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
      const std::size_t n = lf ? static_cast<const char*>(lf) - bytes.data() + 1 : bytes.size();
      m_line.append(bytes.data(), n);
      bytes.remove_prefix(n);
      if (lf)
        EndLine();
      else if (m_line.size() >= m_limits.maxPendingBytes)
        SettleFront();
    }
  }
  // The end of the file: a last line without its line end.
  void Finish() {
    if (!m_done && (!m_line.empty() || m_bContinued)) EndLine();
  }
  bool Done() const { return m_done; }
  LogLoadResult Result() const { return m_result; }
  void SkipFirstLine() { m_bSkipping = true; }
  void StartAt(std::uint64_t offset) { m_lineStart = offset; }

 private:
  void BeginLine() {
    if (!m_result.found && m_lineStart >= m_lineOffset) {
      m_result.found = true;
      m_result.lineRow = m_rows.GetRowCount();
    }
  }
  void Push(std::string_view row) {
    if (m_done) return;
    if (m_rows.Push(row, m_time) && m_result.found) --m_result.lineRow;
    // Rows after the line go on filling a view that is not full yet; once it is, they stop at
    // half a view, so that the rows before the line keep the other half.
    if (m_result.found && m_rows.GetRowCount() >= m_limits.maxRows &&
        m_rows.GetRowCount() - 1 - m_result.lineRow >= m_limits.rowsAfter)
      m_done = true;
  }
  void EndLine() {
    if (m_bSkipping) {
      // The first line read from the middle of the file begins before what was read.
      m_bSkipping = m_line.empty() || m_line.back() != '\n';
    } else {
      if (!m_bContinued) BeginLine();
      if (!m_bContinued) TakeLineTime();
      WrapRows(
          m_line, [this](std::string_view row) { Push(row); }, m_bContinued);
    }
    // The line as it stands now: the time taken off its front is counted in m_nSettled.
    m_lineStart += m_nSettled + m_line.size();
    m_nSettled = 0;
    m_bContinued = false;
    m_time = kNoLineTime;
    m_line.clear();
  }
  // The time in front of a line whose first rows are about to be shown goes beside its rows;
  // its bytes count as shown, so that the offsets of the lines after it stay the file's.
  void TakeLineTime() {
    std::string_view text;
    m_time = SplitLogLineTime(m_line, &text);
    if (m_time == kNoLineTime) return;
    m_line.erase(0, kLogTimePrefixBytes);
    m_nSettled += kLogTimePrefixBytes;
  }
  // A line still without its end has grown long: its whole rows are shown now, the rest waits.
  void SettleFront() {
    if (m_bSkipping) {
      m_nSettled += m_line.size();
      m_line.clear();
      return;
    }
    if (!m_bContinued) {
      BeginLine();
      TakeLineTime();
    }
    std::size_t start = 0;
    while (m_line.size() - start > kRowWidth + 1) {
      const std::size_t end = RowEnd(m_line, start);
      Push(std::string_view(m_line).substr(start, end - start));
      start = end;
    }
    m_line.erase(0, start);
    m_nSettled += start;
    m_bContinued = true;
  }

  const std::uint64_t m_lineOffset;
  LogRows& m_rows;
  const LogLoadLimits& m_limits;
  LogLoadResult m_result;
  std::string m_line;             // the line being read
  std::uint64_t m_lineStart = 0;  // its offset in the file
  std::uint64_t m_nSettled = 0;   // bytes of it already shown as rows
  bool m_bContinued = false;      // its front rows are shown
  LineTime m_time = kNoLineTime;  // the time written in front of it
  bool m_bSkipping = false;
  bool m_done = false;
};

}  // namespace

LogLoadResult LoadLogRows(IReadFile& file, std::uint64_t lineOffset, LogRows& rows,
                          const LogLoadLimits& limits) {
  Loader loader(lineOffset, rows, limits);
  const std::uint64_t from =
      lineOffset > limits.lookBackBytes ? lineOffset - limits.lookBackBytes : 0;
  if (from > 0 && file.Seek(from)) {
    loader.StartAt(from);
    loader.SkipFirstLine();
  }
  std::vector<char> piece(limits.pieceBytes > 0 ? limits.pieceBytes : 1);
  while (!loader.Done()) {
    const std::size_t n = file.Read(piece.data(), piece.size());
    if (n == 0) break;
    loader.Feed(std::string_view(piece.data(), n));
  }
  loader.Finish();
  return loader.Result();
}

std::optional<RowMatch> LogMatchToSelect(const IChatRows& rows, int lineRow, const MatchSpan& span,
                                         const TextMatcher& matcher) {
  if (const auto at = FindInLine(rows, matcher, lineRow, span.offset)) {
    // Where the match found from the span starts, counted in the line's text: only the last of
    // a line's rows carries a line end, so the rows before it count whole.
    int firstRow = 0;
    rows.GetLogicalLine(lineRow, &firstRow);
    std::size_t offset = static_cast<std::size_t>(at->begin.column);
    for (int r = firstRow; r < at->begin.row; ++r) offset += rows.GetRow(r).size();
    if (offset == span.offset) return at;
  }
  return FindInLine(rows, matcher, lineRow, 0);
}

}  // namespace tarvo
