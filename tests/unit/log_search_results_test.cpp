/*
 * Tests the log search window's own logic: reading a typed range of days, choosing which box a
 * complaint points at, building a query from the log settings, turning a result row into its
 * cells, and the results list's states. LogSearchResults is driven in the order the window uses:
 * Start, then SetProgress, AddHit and AddUnreadable as the worker reports, then Finish or Fail.
 * Its progress text is read through a native string table and compared in UTF-8, while typed input
 * and log lines go through Sj so they reach the code in the encoding it reads.
 */
#include "core/logviews/log_search_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;
using testing::Utf8;

// Each case holds both typed boxes, the days expected from them and the error; a blank or
// spaces-only box leaves that end open, shown as a default LogDate.
TEST(LogSearchDays, TheRangeIsReadFromWhatWasTypedAndBlankEndsAreOpen) {
  struct Case {
    const char* first;
    const char* last;
    LogDate from, to;
    DayRangeError error;
  } cases[] = {
      {"", "  ", {}, {}, DayRangeError::kNone},
      {"2024/1/5", "", {2024, 1, 5}, {}, DayRangeError::kNone},
      {"", "2024-01-31", {}, {2024, 1, 31}, DayRangeError::kNone},
      {"20240105", "20240105", {2024, 1, 5}, {2024, 1, 5}, DayRangeError::kNone},
      {"２０２４／０２／２９",
       "",
       {2024, 2, 29},
       {},
       DayRangeError::kNone},  // typed with the IME on
      {" 2024/01/05 ", "", {2024, 1, 5}, {}, DayRangeError::kNone},
      {"2023/02/29", "", {}, {}, DayRangeError::kBadFirst},  // no such day
      {"2024/13/01", "", {}, {}, DayRangeError::kBadFirst},
      {"24/01/05", "", {}, {}, DayRangeError::kBadFirst},
      {"2024/01-05", "", {}, {}, DayRangeError::kBadFirst},
      {"2024/01/05x", "", {}, {}, DayRangeError::kBadFirst},
      {"", "yesterday", {}, {}, DayRangeError::kBadLast},
      {"2024/02/01", "2024/01/31", {2024, 2, 1}, {2024, 1, 31}, DayRangeError::kReversed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " .. " + c.last);
    const DayRange r = ParseDayRange(Sj(c.first), Sj(c.last));
    EXPECT_EQ(r.error, c.error);
    // A reversed range still carries both parsed days, so they are compared too; after a bad box
    // the days are not checked.
    if (r.error == DayRangeError::kNone || r.error == DayRangeError::kReversed) {
      EXPECT_EQ(r.first, c.from);
      EXPECT_EQ(r.last, c.to);
    }
  }
}

// lastWrong picks the box the complaint points at: false means the first box, true the last.
TEST(LogSearchDays, ARangeTypedWrongIsToldAtTheBoxThatIsWrong) {
  EXPECT_EQ(ComplaintOf(DayRangeError::kBadFirst).stringId, IDS_LOGSEARCH_BAD_FIRST);
  EXPECT_FALSE(ComplaintOf(DayRangeError::kBadFirst).lastWrong);
  EXPECT_EQ(ComplaintOf(DayRangeError::kBadLast).stringId, IDS_LOGSEARCH_BAD_LAST);
  EXPECT_TRUE(ComplaintOf(DayRangeError::kBadLast).lastWrong);
  // Start after end: the start is the box to mend.
  EXPECT_EQ(ComplaintOf(DayRangeError::kReversed).stringId, IDS_LOGSEARCH_REVERSED);
  EXPECT_FALSE(ComplaintOf(DayRangeError::kReversed).lastWrong);
}

TEST(LogSearchQueryFromSettings, SearchesWhereTheLogWritesAndAsItNamesItsFiles) {
  LogSettings log;
  log.logFolder = "C:\\Logs\\";
  log.logFileName = "";
  log.logFileExt = "txt";
  // The name pattern is passed in beside the settings and is copied into the query as given.
  const LogSearchQuery q =
      MakeLogSearchQuery("abc", {true, false}, {{2024, 1, 1}, {}, {}}, log, "RT%y%m%d");
  EXPECT_EQ(q.folder, "C:\\Logs\\");
  EXPECT_EQ(q.namePattern, "RT%y%m%d");  // an empty pattern is the log's default
  EXPECT_EQ(q.ext, "txt");
  EXPECT_EQ(q.options, (MatchOptions{true, false}));
  EXPECT_EQ(q.first, (LogDate{2024, 1, 1}));
  EXPECT_EQ(q.maxResults, LogSearchResults::kMaxRows);  // the search stops where the list does
  // A folder setting without its closing separator names the parent, as for the log itself.
  log.logFolder = "C:\\Logs";
  EXPECT_EQ(MakeLogSearchQuery("abc", {}, {}, log, "RT%y%m%d").folder, "C:\\");
}

// The second argument of DescribeResult is the message for an unreadable file, its %1 replaced by
// the file's name; it is unused for a hit.
TEST(LogSearchResultRows, AResultShowsItsDayItsPeriodAndItsLine) {
  LogResultRow hit;
  hit.date = {2024, 1, 3};
  hit.startTime = "09:00:00";
  hit.endTime = "09:30:00";
  hit.line = Sj("(1,aki)ガンバ");
  LogResultCells cells = DescribeResult(hit, Sj("読めないファイル: %1"));
  EXPECT_EQ(cells.date, "2024/01/03");
  EXPECT_EQ(Utf8(cells.time), "09:00:00～09:30:00");
  EXPECT_EQ(cells.text, hit.line);
  // A period the log never ended shows its start alone; a log without frame lines no time.
  hit.endTime.clear();
  EXPECT_EQ(Utf8(DescribeResult(hit, "").time), "09:00:00～");
  hit.startTime.clear();
  EXPECT_EQ(DescribeResult(hit, "").time, "");
  // A line logged with its time shows that time rather than its period's.
  hit.startTime = "09:00:00";
  // 9 * 3600 + 5 * 60 + 7 is 32707 seconds after midnight, which must format as 09:05:07 even
  // though the period's start is set.
  hit.time = 9 * 3600 + 5 * 60 + 7;
  cells = DescribeResult(hit, "");
  EXPECT_EQ(cells.time, "09:05:07");
  EXPECT_EQ(cells.text, hit.line);

  // An unreadable file still shows its day, has no time, and its text comes from the message with
  // the name in place of %1.
  LogResultRow unreadable;
  unreadable.unreadable = true;
  unreadable.file = "RT240102.log";
  unreadable.date = {2024, 1, 2};
  cells = DescribeResult(unreadable, Sj("読めないファイル: %1"));
  EXPECT_EQ(cells.date, "2024/01/02");
  EXPECT_EQ(cells.time, "");
  EXPECT_EQ(Utf8(cells.text), "読めないファイル: RT240102.log");
}

// Text renders the current results through the string table and converts them to UTF-8 so they
// compare with the literals below.
class LogSearchProgress : public ::testing::Test {
 protected:
  std::string Text() const { return Utf8(LogSearchProgressText(results, strings)); }
  LogHit Hit() const {
    LogHit h;
    h.file = "RT240101.log";
    h.line = "x";
    return h;
  }
  LogSearchResults results;
  NativeStringTable strings;
};

TEST_F(LogSearchProgress, SaysHowFarTheSearchIsAndHowItEnded) {
  EXPECT_EQ(Text(), "");
  results.Start();
  // One of four files done gives 1 * 100 / 4 = 25 percent; Finish with kComplete raises it to 100.
  results.SetProgress(1, 4);
  results.AddHit(Hit(), LineKind::Talk);
  results.AddUnreadable({"RT240102.log", {2024, 1, 2}});
  EXPECT_EQ(Text(), "検索中... 1/4 ファイル、1 件、読めないファイル 1 件");
  EXPECT_EQ(results.Percent(), 25);
  results.Finish(LogSearchEnd::kComplete);
  EXPECT_EQ(Text(), "1 件見つかりました（4 ファイル）、読めないファイル 1 件");
  EXPECT_EQ(results.Percent(), 100);

  // Start clears the earlier rows, so a cancelled search reports only its own counts.
  results.Start();
  EXPECT_EQ(results.Rows().size(), 0u);
  results.SetProgress(2, 4);
  results.Finish(LogSearchEnd::kCancelled);
  EXPECT_EQ(Text(), "中止しました（2/4 ファイル、0 件）");

  results.Start();
  results.SetProgress(3, 3);
  results.Finish(LogSearchEnd::kComplete);
  EXPECT_EQ(Text(), "見つかりませんでした（3 ファイル）");
  // With no progress ever set, the search had no files in the range, which reads differently from
  // zero hits in three files.
  results.Start();
  results.Finish(LogSearchEnd::kComplete);
  EXPECT_EQ(Text(), "期間内のログファイルがありません");
}

// At kMaxRows, AddHit and AddUnreadable both refuse with false and the state turns kFull.
TEST_F(LogSearchProgress, ResultsStopAtTheLimitAndStayFullWhenTheWorkerEnds) {
  results.Start();
  for (std::size_t k = 0; k < LogSearchResults::kMaxRows; ++k)
    ASSERT_TRUE(results.AddHit(Hit(), LineKind::Other));
  EXPECT_FALSE(results.AddHit(Hit(), LineKind::Other));
  EXPECT_FALSE(results.AddUnreadable({"RT240102.log", {}}));
  EXPECT_EQ(results.Rows().size(), LogSearchResults::kMaxRows);
  EXPECT_EQ(results.State(), LogSearchState::kFull);
  // The window cancels the worker then; its end does not make the list look complete.
  results.Finish(LogSearchEnd::kCancelled);
  EXPECT_EQ(results.State(), LogSearchState::kFull);
  EXPECT_EQ(Text(), "3000 件で打ち切りました。文字列か期間を絞ってください");
  // A search can start only with text to find and none running; Start makes Running true until
  // Finish or Fail.
  EXPECT_TRUE(CanStartLogSearch("x", results.Running()));
  EXPECT_FALSE(CanStartLogSearch("", false));
  results.Start();
  EXPECT_FALSE(CanStartLogSearch("x", results.Running()));
  // The worker stops at the limit itself and says the list is full.
  for (std::size_t k = 0; k < LogSearchResults::kMaxRows; ++k)
    results.AddHit(Hit(), LineKind::Other);
  results.Finish(LogSearchEnd::kFull);
  EXPECT_EQ(results.State(), LogSearchState::kFull);
  EXPECT_TRUE(CanStartLogSearch("x", results.Running()));
}

// Fail stops the search with the cause's message and keeps the rows already added.
TEST_F(LogSearchProgress, ASearchThatCannotGoOnSaysWhyAndKeepsWhatItFound) {
  results.Start();
  results.Fail(LogSearchFailure::kNoThread);
  EXPECT_EQ(Text(),
            "検索を始められませんでした。ほかのプログラムを閉じてから、もう一度検索してください");
  EXPECT_FALSE(results.Running());

  results.Start();
  results.SetProgress(2, 5);
  results.AddHit(Hit(), LineKind::Other);
  results.Fail(LogSearchFailure::kNoMemory);
  EXPECT_EQ(Text(), "メモリが足りないため検索をやめました（2/5 ファイル、1 件）");
  EXPECT_EQ(results.Rows().size(), 1u);
  // The worker's end comes after and changes nothing.
  results.Finish(LogSearchEnd::kComplete);
  EXPECT_EQ(results.State(), LogSearchState::kNoMemory);
}

// EndPeriod gives its end time to each earlier row of that period and leaves other periods' rows
// and unreadable rows untouched.
TEST_F(LogSearchProgress, APeriodsEndTimeReachesItsRowsShownBeforeIt) {
  results.Start();
  auto add = [this](std::uint64_t period, const char* end) {
    LogHit h = Hit();
    h.period = period;
    h.startTime = "09:00:00";
    h.endTime = end;
    results.AddHit(std::move(h), LineKind::Other);
  };
  add(1, "08:00:00");  // an earlier period, ended
  add(2, "");
  add(2, "");
  results.AddUnreadable({"RT240102.log", {}});
  add(3, "");  // a later period, still open
  EXPECT_TRUE(results.EndPeriod(2, "10:00:00"));
  std::vector<std::string> ends;
  for (const LogResultRow& row : results.Rows()) ends.push_back(row.endTime);
  EXPECT_EQ(ends, (std::vector<std::string>{"08:00:00", "10:00:00", "10:00:00", "", ""}));
  // Once the period's rows hold the end time, a repeat call finds nothing to fill and returns
  // false.
  EXPECT_FALSE(results.EndPeriod(2, "10:00:00"));
}

}  // namespace
}  // namespace tarvo
