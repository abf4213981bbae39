#include "core/logs/log_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <tuple>
#include <vector>

#include "core/logs/log_name_rule.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

TEST(LogNameRule, NamesThePatternCouldHaveMade) {
  struct Case {
    const char* pattern;
    const char* ext;
    const char* name;
    bool made;
    LogDate date;  // year 0: made, but the name tells no day
  } cases[] = {
      {"RT%y%m%d", "log", "RT981231.log", true, {1998, 12, 31}},
      {"RT%y%m%d", "log", "rt240105.LOG", true, {2024, 1, 5}},
      {"RT%y%m%d", ".log", "RT240105.log", true, {2024, 1, 5}},
      {"RT%y%m%d", "log", "RT241301.log", false, {}},  // month 13
      {"RT%y%m%d", "log", "RT240230.log", false, {}},  // no such day
      {"RT%y%m%d", "log", "RT24010.log", false, {}},
      {"RT%y%m%d", "log", "RT240105.txt", false, {}},
      {"RT%y%m%d", "log", "RT240105.log.bak", false, {}},
      {"RT%y%m%d", "", "RT240105", true, {2024, 1, 5}},
      {"%Y-%#m-%#d", "log", "2024-1-5.log", true, {2024, 1, 5}},
      {"%Y-%#m-%#d", "log", "2024-01-5.log", false, {}},
      {"%b%d_%Y", "txt", "Jan05_2024.txt", true, {2024, 1, 5}},
      {"%x", "log", "01_05_24.log", true, {2024, 1, 5}},  // the separators made safe
      {"chat", "log", "chat.log", true, {}},
      {"%a%H", "log", "Mon13.log", true, {}},
      // The afternoon, a weekday outside January 2000, a week of the year: each name is read
      // back to a time that makes it.
      {"RT%y%m%d%p", "log", "RT240105PM.log", true, {2024, 1, 5}},
      {"%b%d_%a", "log", "Feb05_Mon.log", true, {}},
      {"%Y_W%U", "log", "2024_W23.log", true, {}},
      // A percent sign that starts no conversion stays, and what follows it is made safe alone.
      {"RT%\x01%y%m%d", "log", "RT%_240105.log", true, {2024, 1, 5}},
      // A repeated number is one value: the ways of splitting it are not tried one by one.
      {"%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d%#d",
       "log",
       "101010101010101010101010101010101010.log",
       true,
       {}},
      // Case is a single-byte letter's: ア and ヂ differ only in a trail byte that reads as A or a.
      {"ア%y%m%d", "log", "ア240105.LOG", true, {2024, 1, 5}},
      {"ア%y%m%d", "log", "ヂ240105.log", false, {}},
      {"ヂ%y%m%d", "log", "ア240105.log", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.ext + " " + c.name);
    const auto parsed = ParseLogFileName(Sj(c.pattern), c.ext, Sj(c.name));
    ASSERT_EQ(parsed.has_value(), c.made);
    if (!parsed) continue;
    EXPECT_EQ(parsed->hasDate, c.date.Known());
    if (c.date.Known()) {
      EXPECT_EQ((LogDate{parsed->time.year, parsed->time.month, parsed->time.day}), c.date);
    }
  }
}

struct FakeFolder : ILogFolder {
  std::vector<std::string> names;
  std::vector<std::string> ListFiles(const std::string&) override { return names; }
};

// Keeps what the search tells as the window does: a period's end time reaches its hits told
// before it.
struct RecordingSink : ILogSearchSink {
  std::vector<LogHit> hits;
  std::vector<std::string> unreadable;
  std::atomic<bool>* cancelOnFirstHit = nullptr;
  void OnFileStarted(std::size_t, std::size_t) override {}
  void OnHits(std::vector<LogHit> h) override {
    hits.insert(hits.end(), h.begin(), h.end());
    if (cancelOnFirstHit) *cancelOnFirstHit = true;
  }
  void OnUnreadable(const LogFileEntry& f) override { unreadable.push_back(f.name); }
  void OnPeriodEnd(std::uint64_t period, const std::string& endTime) override {
    for (LogHit& h : hits)
      if (h.period == period) h.endTime = endTime;
  }
  std::vector<std::string> EndTimes() const {
    std::vector<std::string> out;
    for (const LogHit& h : hits) out.push_back(h.endTime);
    return out;
  }
};

// The files of a MemoryFileSystem, one of which fails to read after some of its bytes, as a
// file on a drive that goes away does.
class FailingFiles : public IFileSystem {
 public:
  explicit FailingFiles(MemoryFileSystem& files) : m_files(files) {}
  std::string failingPath;
  std::size_t failAfter = 0;

  std::size_t Append(const std::string& path, std::string_view data) override {
    return m_files.Append(path, data);
  }
  bool Exists(const std::string& path) override { return m_files.Exists(path); }
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override {
    auto file = m_files.OpenRead(path);
    if (path != failingPath || !file) return file;
    return std::make_unique<Failing>(std::move(file), failAfter);
  }

 private:
  class Failing : public IReadFile {
   public:
    Failing(std::unique_ptr<IReadFile> file, std::size_t left)
        : m_file(std::move(file)), m_nLeft(left) {}
    std::size_t Read(char* buffer, std::size_t n) override {
      const std::size_t got = m_file->Read(buffer, std::min(n, m_nLeft));
      m_nLeft -= got;
      m_bFailed = m_bFailed || got == 0;
      return got;
    }
    bool Failed() const override { return m_bFailed; }
    std::int64_t Size() const override { return m_file->Size(); }

   private:
    std::unique_ptr<IReadFile> m_file;
    std::size_t m_nLeft;
    bool m_bFailed = false;
  };
  MemoryFileSystem& m_files;
};

std::string Period(const char* day, const char* start, const char* end, const std::string& body) {
  return std::string("==== Start Log [") + day + " " + start + "] =====\r\n" + body +
         "==== End Log   [" + day + " " + end + "] =====\r\n";
}

class LogSearchTest : public ::testing::Test {
 protected:
  LogSearchTest() {
    query.text = Sj("ｶﾞﾝﾊﾞ");
    query.folder = "L\\";
    query.namePattern = "RT%y%m%d";
    query.ext = "log";
    files.Files()["L\\RT240101.log"] =
        Period("2024/01/01", "10:00:00", "11:00:00", Sj("がんば\r\nガンバ！\r\n"));
    files.Files()["L\\RT240103.log"] =
        Period("2024/01/03", "09:00:00", "09:30:00",
               Sj("x\r\n") + std::string(300000, 'y') + Sj("\r\nﾄﾞﾝﾏｲ ガンバ\r\n"));
    files.Files()["L\\notes.txt"] = Sj("ガンバ\r\n");
    folder.names = {"RT240101.log", "notes.txt", "RT240102.log", "RT240103.log"};
  }
  std::vector<LogHit> Run() {
    LogSearch search(query, files, sink, cancel);
    search.Run(LogFilesToSearch(query, folder));
    return sink.hits;
  }
  LogSearchQuery query;
  MemoryFileSystem files;
  FakeFolder folder;
  RecordingSink sink;
  std::atomic<bool> cancel{false};
};

TEST_F(LogSearchTest, FindsLinesNewestFirstAndListsUnreadableFiles) {
  const auto hits = Run();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].file, "RT240103.log");
  EXPECT_EQ(hits[0].line, Sj("ﾄﾞﾝﾏｲ ガンバ"));
  EXPECT_EQ(hits[0].match, (MatchSpan{6, 6}));
  EXPECT_EQ(hits[0].startTime, "09:00:00");
  EXPECT_EQ(hits[0].endTime, "09:30:00");
  EXPECT_EQ(files.Files()["L\\RT240103.log"].substr(hits[0].offset, 3), Sj("ﾄﾞﾝ"));
  EXPECT_EQ(hits[1].file, "RT240101.log");
  EXPECT_EQ(hits[1].date, (LogDate{2024, 1, 1}));
  EXPECT_EQ(hits[1].line, Sj("ガンバ！"));
  EXPECT_EQ(sink.unreadable, std::vector<std::string>{"RT240102.log"});
}

// A day logged first without times and then with them: the search reads both, matches the
// text of a line and never its time, and gives each line's own time and its text without it. A
// time that is not well formed is text.
TEST_F(LogSearchTest, ALogWithTimesIsSearchedInTheTextAndGivesEachLinesTime) {
  files.Files()["L\\RT240101.log"] =
      Period("2024/01/01", "10:00:00", "11:00:00", Sj("(1,aki)12:00 ガンバ\r\n")) +
      Period("2024/01/01", "12:00:00", "13:00:00",
             Sj("12:00:05\t(2,ken)ｶﾞﾝﾊﾞ\r\n"
                "12:30:00\t(3,yui)at 12:45\t\r\n"
                "12:40:00\tplain\r\n"
                "24:00:00\t(1,aki)ガンバ\r\n"
                "12:5:00\tガンバ\r\n"));
  folder.names = {"RT240101.log"};
  const struct {
    const char* text;
    std::vector<std::tuple<LineTime, std::string, MatchSpan>> hits;  // time, line, match
  } cases[] = {
      {"ガンバ",
       {{kNoLineTime, Sj("(1,aki)12:00 ガンバ"), {13, 6}},
        {12 * 3600 + 5, Sj("(2,ken)ｶﾞﾝﾊﾞ"), {7, 5}},
        {kNoLineTime, Sj("24:00:00\t(1,aki)ガンバ"), {16, 6}},
        {kNoLineTime, Sj("12:5:00\tガンバ"), {8, 6}}}},
      // In the time of every line with one; in the text of two, one of which has a time.
      {"12:",
       {{kNoLineTime, Sj("(1,aki)12:00 ガンバ"), {7, 3}},
        {12 * 3600 + 30 * 60, "(3,yui)at 12:45\t", {10, 3}},
        {kNoLineTime, Sj("12:5:00\tガンバ"), {0, 3}}}},
      {"\t",
       {{12 * 3600 + 30 * 60, "(3,yui)at 12:45\t", {15, 1}},
        {kNoLineTime, Sj("24:00:00\t(1,aki)ガンバ"), {8, 1}},
        {kNoLineTime, Sj("12:5:00\tガンバ"), {7, 1}}}},
      // Across the time and the text: nowhere.
      {"00\tplain", {}},
      {"40:00", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sink = RecordingSink();
    query.text = Sj(c.text);
    std::vector<std::tuple<LineTime, std::string, MatchSpan>> got;
    for (const LogHit& h : Run()) {
      got.emplace_back(h.time, h.line, h.match);
      // The offset is the line's, time and all, for opening the log at it.
      const std::string written =
          h.time == kNoLineTime ? h.line : FormatLineTime(h.time, true) + "\t" + h.line;
      EXPECT_EQ(files.Files()["L\\RT240101.log"].substr(h.offset, written.size()), written);
    }
    EXPECT_EQ(got, c.hits);
  }
}

TEST_F(LogSearchTest, KeepsToTheRangeOfDays) {
  query.first = {2024, 1, 1};
  query.last = {2024, 1, 2};
  const auto hits = Run();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].file, "RT240101.log");
}

TEST_F(LogSearchTest, CancelStopsBetweenPieces) {
  // The newest file fills a delivery of hits in its first piece, and the sink cancels then: the
  // rest of that file and the older files are not read.
  std::string many;
  for (std::size_t k = 0; k < LogSearch::kMaxHeldHits; ++k) many += Sj("ガンバ\r\n");
  files.Files()["L\\RT240103.log"] = many + std::string(3 * LogSearch::kPieceBytes, 'z');
  sink.cancelOnFirstHit = &cancel;
  LogSearch search(query, files, sink, cancel);
  EXPECT_EQ(search.Run(LogFilesToSearch(query, folder)), LogSearchEnd::kCancelled);
  EXPECT_LE(search.BytesRead(), LogSearch::kPieceBytes);
  EXPECT_EQ(sink.hits.size(), LogSearch::kMaxHeldHits);
  EXPECT_TRUE(sink.unreadable.empty());
}

TEST_F(LogSearchTest, EveryHitOfAPeriodGetsItsEndTimeHoweverManyCameBeforeIt) {
  // More hits than are held for one delivery, a second period, and one never ended.
  std::string body;
  for (std::size_t k = 0; k < LogSearch::kMaxHeldHits + 6; ++k) body += Sj("ガンバ\r\n");
  files.Files()["L\\RT240101.log"] =
      Period("2024/01/01", "10:00:00", "11:00:00", body) +
      Period("2024/01/01", "12:00:00", "13:00:00", Sj("ガンバ\r\n")) +
      "==== Start Log [2024/01/01 14:00:00] =====\r\n" + Sj("ガンバ\r\n");
  folder.names = {"RT240101.log"};
  const auto hits = Run();
  std::vector<std::string> expected(LogSearch::kMaxHeldHits + 6, "11:00:00");
  expected.push_back("13:00:00");
  expected.push_back("");
  EXPECT_EQ(sink.EndTimes(), expected);
}

TEST_F(LogSearchTest, ALongLineIsCutWhereACharacterEnds) {
  // The cut would fall between the two bytes of あ.
  const std::string line =
      Sj("ガンバ") + std::string(LogSearch::kMaxLineBytes - 7, 'x') + Sj("あい");
  files.Files()["L\\RT240101.log"] = line + "\r\n";
  folder.names = {"RT240101.log"};
  const auto hits = Run();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].line, line.substr(0, LogSearch::kMaxLineBytes - 1));
}

TEST_F(LogSearchTest, AFileWhoseReadingFailsPartWayIsListedAsUnreadable) {
  const std::string before = Sj("x\r\n(1,aki)ガンバ\r\n");
  // A line the failure cuts off is no hit: what follows it was not read.
  files.Files()["L\\RT240103.log"] = before + Sj("ガンバ その先") + std::string(1000, 'y');
  FailingFiles failing(files);
  failing.failingPath = "L\\RT240103.log";
  failing.failAfter = before.size() + 6;
  LogSearch search(query, failing, sink, cancel);
  EXPECT_EQ(search.Run(LogFilesToSearch(query, folder)), LogSearchEnd::kComplete);
  ASSERT_EQ(sink.hits.size(), 2u);
  EXPECT_EQ(sink.hits[0].line, Sj("(1,aki)ガンバ"));
  EXPECT_EQ(sink.hits[1].file, "RT240101.log");  // the older files are searched still
  EXPECT_EQ(sink.unreadable, (std::vector<std::string>{"RT240103.log", "RT240102.log"}));
}

TEST_F(LogSearchTest, AtTheLimitTheSearchStopsOnceItsPeriodEnded) {
  // The newest day has more hits than the limit: they are read to the period's end line for
  // its time, and nothing older is searched. Past the held hits too, they keep the time.
  std::string body;
  for (int k = 0; k < 100; ++k) body += Sj("ガンバ\r\n");
  files.Files()["L\\RT240103.log"] = Period("2024/01/03", "09:00:00", "09:30:00", body) +
                                     Period("2024/01/03", "10:00:00", "10:30:00", body);
  for (std::size_t limit : {std::size_t{3}, LogSearch::kMaxHeldHits + 6}) {
    SCOPED_TRACE(limit);
    sink = RecordingSink();
    query.maxResults = limit;
    LogSearch search(query, files, sink, cancel);
    EXPECT_EQ(search.Run(LogFilesToSearch(query, folder)), LogSearchEnd::kFull);
    EXPECT_EQ(sink.EndTimes(), std::vector<std::string>(limit, "09:30:00"));
    EXPECT_TRUE(sink.unreadable.empty());
  }
  // Exactly as many as the limit: the search is complete, not cut short.
  sink = RecordingSink();
  query.maxResults = 200 + 1 + 1;  // the two periods, the unreadable day and the oldest day
  LogSearch search(query, files, sink, cancel);
  EXPECT_EQ(search.Run(LogFilesToSearch(query, folder)), LogSearchEnd::kComplete);
}

}  // namespace
}  // namespace tarvo
