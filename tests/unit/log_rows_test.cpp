#include "core/logviews/log_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

// A file that counts what is read from it and may refuse to move.
class CountingFile : public MemoryReadFile {
 public:
  CountingFile(std::string data, bool seekable) : MemoryReadFile(data), m_bSeekable(seekable) {}
  std::size_t Read(char* buffer, std::size_t n) override {
    const std::size_t got = MemoryReadFile::Read(buffer, n);
    read += got;
    return got;
  }
  bool Seek(std::uint64_t offset) override { return m_bSeekable && MemoryReadFile::Seek(offset); }
  std::size_t read = 0;

 private:
  bool m_bSeekable;
};

// Lines "line 0000" .. of ten bytes each with their CR LF: line k starts at byte 11 * k.
std::string NumberedLines(int count) {
  std::string text;
  char line[32];
  for (int k = 0; k < count; ++k) {
    std::snprintf(line, sizeof(line), "line %04d\r\n", k);
    text += line;
  }
  return text;
}

TEST(LogRowsLoad, KeepsTheRowsAroundTheLineWithinTheLimitsWhereverItLies) {
  LogLoadLimits limits;
  limits.maxRows = 10;
  limits.rowsAfter = 5;
  limits.lookBackBytes = 200;
  limits.pieceBytes = 7;  // lines cross the pieces
  const std::string text = NumberedLines(1000);
  struct Case {
    int line;
    bool seekable;
    int firstShown, lineRow;
  } cases[] = {
      {500, true, 496, 4},   // the line in the middle of what is kept
      {500, false, 496, 4},  // the same when the file is read from its start
      {998, true, 990, 8},   // near the end, rows before it fill the view
      {2, true, 0, 2},      {0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + (c.seekable ? " seekable" : " read from the start"));
    CountingFile file(text, c.seekable);
    LogRows rows(limits.maxRows);
    const LogLoadResult r = LoadLogRows(file, 11u * static_cast<unsigned>(c.line), rows, limits);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.lineRow, c.lineRow);
    EXPECT_EQ(rows.GetRowCount(), 10);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "line %04d\r\n", c.firstShown);
    EXPECT_EQ(rows.GetRow(0), expected);
    std::snprintf(expected, sizeof(expected), "line %04d\r\n", c.line);
    EXPECT_EQ(rows.GetRow(r.lineRow), expected);
    // Only the piece around the line is read when the file can move there.
    if (c.seekable) {
      EXPECT_LE(file.read, limits.lookBackBytes + 6 * 11 + limits.pieceBytes);
    }
  }
}

TEST(LogRowsLoad, ALineChangedSinceIsTakenAsTheNextOneAndAnEndlessLineIsCutAsItComes) {
  // The offset falls inside a line (the file was changed): the line after it is shown.
  LogRows rows;
  MemoryReadFile file(NumberedLines(5));
  LogLoadResult r = LoadLogRows(file, 12, rows);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(rows.GetRow(r.lineRow), "line 0002\r\n");
  // Past the end of a shortened file: the rows are shown without a line to go to.
  LogRows shorter;
  MemoryReadFile gone(NumberedLines(5));
  EXPECT_FALSE(LoadLogRows(gone, 1000, shorter).found);
  EXPECT_EQ(shorter.GetRowCount(), 5);

  // A line with no line end, far longer than what is held unread: cut into rows as the chat
  // cuts them, a double-byte character never split, the rows kept within the limit.
  LogLoadLimits limits;
  limits.maxRows = 30;
  limits.rowsAfter = 15;
  limits.maxPendingBytes = 100;
  limits.pieceBytes = 64;
  std::string endless = "a\r\n";
  for (int k = 0; k < 2000; ++k) endless += k % 3 == 0 ? "x" : Sj("あ");
  MemoryReadFile big(endless);
  LogRows cut(limits.maxRows);
  r = LoadLogRows(big, 3, cut, limits);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.lineRow, 1);
  EXPECT_EQ(cut.GetRow(0), "a\r\n");
  EXPECT_EQ(cut.GetRowCount(), limits.maxRows);
  std::string joined;
  for (int row = 1; row < cut.GetRowCount(); ++row) {
    EXPECT_GE(cut.GetRow(row).size(), 80u);
    EXPECT_LE(cut.GetRow(row).size(), 81u);
    joined += cut.GetRow(row);
  }
  EXPECT_EQ(joined, endless.substr(3, joined.size()));
}

TEST(LogRowsSelection, SelectsTheMatchTheSearchFoundWhileItStillMatchesThere) {
  LogRows rows;
  // A wrapped line whose first match lies across its two rows.
  const std::string line = std::string(76, '.') + Sj("ガンバ ｶﾞﾝﾊﾞ") + "\r\n";
  rows.Push("==== Start Log [2024/01/01 10:00:00] =====\r\n");
  rows.Push(std::string_view(line).substr(0, 80));
  rows.Push(std::string_view(line).substr(80));
  const TextMatcher matcher(Sj("ガンバ"), {});
  // The search's span: the half-width one at byte 83.
  auto m = LogMatchToSelect(rows, 1, {83, 5}, matcher);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->begin, (TextPos{3, 2}));
  EXPECT_EQ(m->end, (TextPos{8, 2}));
  // A span where the text no longer matches (the log changed): the line's first match.
  m = LogMatchToSelect(rows, 2, {80, 6}, matcher);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->begin, (TextPos{76, 1}));
  EXPECT_EQ(m->end, (TextPos{2, 2}));
  EXPECT_FALSE(LogMatchToSelect(rows, 0, {0, 6}, matcher));
}

}  // namespace
}  // namespace tarvo
