// The time of day kept beside each line's rows: in the ring of rows, in the chat document as
// lines are received, and in a log window's rows read from a log written with or without times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chat/row_store.h"
#include "core/logviews/log_rows.h"
#include "core/text/line_end.h"
#include "core/view/doc_chat_source.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {

constexpr LineTime At(int h, int m, int s) { return static_cast<LineTime>(h * 3600 + m * 60 + s); }

void SetClock(DocFixture& f, int h, int m, int s) {
  LocalTime t;
  t.hour = h;
  t.minute = m;
  t.second = s;
  f.clock.Set(t);
}

// Each row's text and its line's time, "text@HH:MM:SS" ("text@" for none), line ends dropped.
std::vector<std::string> TimedRows(const IChatRows& rows) {
  std::vector<std::string> out;
  for (int i = 0; i < rows.GetRowCount(); ++i) {
    std::string row(WithoutLineEnd(rows.GetRow(i)));
    out.push_back(row.substr(0, 12) + "@" + FormatLineTime(rows.GetLineTime(i), true));
  }
  return out;
}

TEST(LineTimeRows, TheRingKeepsEachRowsTimeWithItAndLetsItGoWithTheRow) {
  RowStore store(3);
  // A line of two rows, then single-row lines that push the oldest rows out as the ring wraps.
  store.PushBack("a1", At(1, 0, 0));
  store.PushBack("a2\n", At(1, 0, 9));
  store.PushBack("b\n", At(2, 0, 0));
  EXPECT_EQ(store.LineTimeAt(1), At(1, 0, 0)) << "a wrapped row answers with its line's time";
  store.PushBack("c\n", At(3, 0, 0));
  store.PushBack("d\n");  // a row given no time
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.At(0), "b\n");
  EXPECT_EQ(store.TimeAt(0), At(2, 0, 0));
  EXPECT_EQ(store.TimeAt(1), At(3, 0, 0));
  EXPECT_EQ(store.TimeAt(2), kNoLineTime);
  EXPECT_EQ(store.LineTimeAt(3), kNoLineTime);
  EXPECT_EQ(store.LineTimeAt(-1), kNoLineTime);
  // A slot used again takes the new row's time, not the one it held.
  store.PopFront();
  store.PushBack("e\n", At(5, 0, 0));
  EXPECT_EQ(store.TimeAt(2), At(5, 0, 0));
  store.Clear();
  store.PushBack("f\n", At(6, 0, 0));
  EXPECT_EQ(store.TimeAt(0), At(6, 0, 0));

  // Growing the ring after it has turned keeps rows and times together.
  RowStore big(1200);
  for (int i = 0; i < 1300; ++i) big.PushBack(std::to_string(i) + "\n", static_cast<LineTime>(i));
  EXPECT_EQ(big.At(0), "100\n");
  EXPECT_EQ(big.TimeAt(0), 100u);
  EXPECT_EQ(big.TimeAt(1199), 1299u);
}

TEST(LineTimeRows, ReceivedLinesKeepTheClockOfTheBlockThatBroughtThem) {
  DocFixture f;
  auto doc = f.MakeDoc(6);
  SetClock(f, 12, 0, 1);
  std::string buffer = "first\n" + std::string(170, 'q') + "\r\nunfin";
  doc->ReceiveText(buffer);
  // The line that was unfinished is made again from the block that ends it, with its time.
  SetClock(f, 12, 0, 5);
  buffer += "ished\nsecond\n";
  doc->ReceiveText(buffer);
  EXPECT_EQ(TimedRows(DocChatSource(*doc)),
            (std::vector<std::string>{"qqqqqqqqqqqq@12:00:01", "qqqqqqqqqqqq@12:00:01",
                                      "qqqqqqqqqq@12:00:01", "unfinished@12:00:05",
                                      "second@12:00:05", "@12:00:05"}));

  // The program's own line takes the clock's time, and the unfinished line under it keeps its
  // own; rows that leave the ring take their times with them.
  SetClock(f, 12, 0, 9);
  buffer += "part";
  doc->ReceiveText(buffer);
  SetClock(f, 12, 1, 0);
  std::string own = "own\r\n";
  doc->InsertLines(own);
  EXPECT_EQ(TimedRows(DocChatSource(*doc)),
            (std::vector<std::string>{"qqqqqqqqqqqq@12:00:01", "qqqqqqqqqq@12:00:01",
                                      "unfinished@12:00:05", "second@12:00:05", "own@12:01:00",
                                      "part@12:00:09"}))
      << "the first row of the long line went: its last rows still answer with its time";

  // A file's lines carry no time, unless it is a log written with each line's time: that line
  // shows its text and keeps its time, and is recognised by its text.
  f.files.Files()["C:\\chat.txt"] = "loaded\r\n08:09:10\t(3,mio)timed\r\n24:00:00\tnotatime\r\n";
  ListRecorder lists;
  doc->Connect({.lists = &lists});
  ASSERT_TRUE(doc->LoadFile("C:\\chat.txt"));
  EXPECT_EQ(lists.calls, (std::vector<std::string>{"AddHandle mio"}));
  EXPECT_EQ(TimedRows(DocChatSource(*doc)),
            (std::vector<std::string>{"loaded@", "(3,mio)timed@08:09:10", "24:00:00\tnot@", "@"}));
}

TEST(LogRowsLoad, ALineWrittenWithItsTimeShowsItsTextAndKeepsTheTimeBeside) {
  const std::string wrapped = "(2,aki)" + std::string(90, 'w');
  const std::string file =
      "==== Start Log [2024/01/01 10:00:00] =====\r\n"
      "12:34:56\t(1,aki)hello\r\n" +
      ("23:59:59\t" + wrapped + "\r\n") +
      // Lines that only look like it keep every byte as text.
      "plain line\r\n"
      "24:00:00\tnot a time\r\n"
      "12:34:56 no tab\r\n"
      "00:00:00\t\r\n";
  // The offset of "plain line" in the file, as a search result names it.
  const std::uint64_t plain = file.find("plain line");
  for (std::size_t pending : {std::size_t{1} << 16, std::size_t{40}}) {
    SCOPED_TRACE(pending == 40 ? "long lines taken a piece at a time" : "whole lines");
    LogLoadLimits limits;
    limits.pieceBytes = 7;
    limits.maxPendingBytes = pending;
    MemoryReadFile input(file);
    LogRows rows;
    const LogLoadResult result = LoadLogRows(input, plain, rows, limits);
    EXPECT_EQ(TimedRows(rows), (std::vector<std::string>{
                                   "==== Start L@", "(1,aki)hello@12:34:56",
                                   "(2,aki)wwwww@23:59:59", "wwwwwwwwwwww@23:59:59", "plain line@",
                                   "24:00:00\tnot@", "12:34:56 no @", "@00:00:00"}));
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.lineRow, 4) << "offsets of the lines after a timed one are the file's";
    int first = 0;
    EXPECT_EQ(rows.GetLogicalLine(3, &first), wrapped + "\r\n");
  }
}

// Each line of a log written with times, most of them shorter than all the times before them put
// together, is shown where the search found it: the times taken off the lines before it do not
// move where the lines after them start, whether the file is read from its start or from a little
// before the line, and whether a line is read whole or a piece at a time.
TEST(LogRowsLoad, EachLineOfALogWrittenWithTimesIsFoundAtItsOwnOffset) {
  std::string file = "==== Start Log [2024/01/01 12:00:00] =====\r\n";
  std::vector<std::uint64_t> offsets;
  std::vector<std::string> texts;
  std::vector<LineTime> times;
  for (int k = 0; k < 40; ++k) {
    const std::string text = "(1,aki)n" + std::to_string(k);
    // Every fifth line written without a time, as a period logged before they were.
    const LineTime time = k % 5 == 4 ? kNoLineTime : At(12, 0, k);
    offsets.push_back(file.size());
    file += (time == kNoLineTime ? "" : FormatLineTime(time, true) + "\t") + text + "\r\n";
    texts.push_back(text);
    times.push_back(time);
  }
  struct Case {
    std::uint64_t lookBack;
    std::size_t pending;
    const char* what;
  } cases[] = {
      {1 << 18, 1 << 16, "read from the start, whole lines"},
      {100, 1 << 16, "read from a little before the line"},
      {100, 12, "from a little before, lines taken a piece at a time"},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      SCOPED_TRACE(std::string(c.what) + ", line " + std::to_string(k));
      LogLoadLimits limits;
      limits.lookBackBytes = c.lookBack;
      limits.maxPendingBytes = c.pending;
      limits.pieceBytes = 7;
      MemoryReadFile input(file);
      LogRows rows;
      const LogLoadResult result = LoadLogRows(input, offsets[k], rows, limits);
      ASSERT_TRUE(result.found);
      EXPECT_EQ(rows.GetRow(result.lineRow), texts[k] + "\r\n");
      EXPECT_EQ(rows.GetLineTime(result.lineRow), times[k]);
    }
  }
}

}  // namespace
}  // namespace tarvo
