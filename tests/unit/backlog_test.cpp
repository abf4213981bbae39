#include "core/logs/backlog.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/logs/log_periods.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;
using Kind = BacklogLineKind;

struct LogDay {
  MemoryFileSystem files;
  FixedClock clock;
  testing::NativeStringTable strings;

  LogDay() { At(21, 30, 0); }
  void At(int hour, int minute, int second) {
    LocalTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 6;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    clock.Set(t);
  }
};

// The path is the one the log itself opens for a period begun now, whatever the settings.
TEST(Backlog, TodaysLogIsTheFileTheLogWritesNow) {
  const struct {
    std::string pattern, ext, folder;
  } cases[] = {
      {"", "log", "C:\\Tarvo\\"},                 // the default pattern, as the log takes it
      {"RT%y%m%d", ".txt", "D:\\Logs\\ignored"},  // a file name in the folder setting
      {"chat-%Y-%m-%d", "", "E:"},
      {"%Y/%m/%d", "log", Sj("C:\\表\\")},  // a separator from the pattern made safe
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " " + c.ext + " " + c.folder);
    LogDay day;
    LogSettings settings;
    settings.logFileName = c.pattern;
    settings.logFileExt = c.ext;
    settings.logFolder = c.folder;
    const std::string path = TodayLogPath(settings, day.clock.Now(), day.strings);
    LogSettings kept = settings;
    LogPeriods log(kept, day.files, day.clock, day.strings);
    log.WriteChatLine("x");
    EXPECT_EQ(path, log.Path());
  }
}

// A log written by the log itself: two periods, the second cut off by a crash in the middle of a
// line. Its own start and end lines are separators; everything else is chat, also a line that
// looks like a frame but is not one the log could have written.
TEST(Backlog, TheLogsOwnStartAndEndLinesAreToldFromTheChat) {
  LogDay day;
  LogSettings settings;
  settings.logFolder = "C:\\Tarvo\\";
  settings.logFileExt = "log";
  LogSettings kept = settings;
  LogPeriods log(kept, day.files, day.clock, day.strings);
  log.WriteChatLine(Sj("  12  TALK   ABC12345 たろう > こんばんは"));
  log.WriteLine(Sj("ﾛｸﾞを開始しました"));
  log.End();
  day.At(22, 5, 9);
  log.WriteChatLine("==== Start Log [2024/05/06 22:05:09] " + std::string(29, '='));
  log.WriteChatLine("==== End Log   [2024/05/06 22:O5:09] " + std::string(30, '='));
  log.WriteChatPiece(Sj("  12  TALK   ABC12345 はなこ > 落ち"));
  log.End();
  ASSERT_EQ(day.files.Files().size(), 1u) << "both periods in the day's one file";
  std::string& text = day.files.Files().begin()->second;
  // The crash: the second period has no end line, and its last line no line end.
  text.resize(text.rfind("==== End"));
  text.resize(text.size() - 2);

  const Backlog all = ReadBacklog(day.files, settings, day.clock.Now(), day.strings, 100);
  EXPECT_EQ(all.end, LogTailEnd::kRead);
  std::vector<Kind> kinds;
  for (const BacklogLine& line : all.lines) kinds.push_back(line.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kLogStart, Kind::kChat, Kind::kChat, Kind::kLogEnd,
                                      Kind::kLogStart, Kind::kChat, Kind::kChat, Kind::kChat}));
  EXPECT_EQ(all.lines[3].text, "==== End Log   [2024/05/06 21:30:00] " + std::string(30, '='));
  EXPECT_EQ(all.lines.back().text, Sj("  12  TALK   ABC12345 はなこ > 落ち"));
  EXPECT_EQ(all.chatLines, 5);

  const Backlog last = ReadBacklog(day.files, settings, day.clock.Now(), day.strings, 4);
  ASSERT_EQ(last.lines.size(), 4u);
  EXPECT_EQ(last.lines[0].kind, Kind::kLogStart);
  EXPECT_EQ(last.chatLines, 3);
}

// A day logged without times, then with them (the time the log was given, or the clock's): each
// line's time is taken from its front and its text kept without it; the start and end lines,
// which never get one, are still told from the chat; a time that is not well formed is text.
TEST(Backlog, LinesLoggedWithTimesGiveTheirTimeAndTheirTextWithoutIt) {
  LogDay day;
  LogSettings settings;
  settings.logFolder = "C:\\Tarvo\\";
  settings.logFileExt = "log";
  LogSettings kept = settings;
  LogPeriods log(kept, day.files, day.clock, day.strings);
  log.WriteChatLine("without");
  log.End();
  kept.lineTimes = true;
  day.At(21, 40, 1);
  log.WriteChatLine(Sj("  12  TALK   ABC12345 たろう > 12:00 に"));
  log.WriteChatLine("given", 8 * 3600 + 30);
  log.WriteLine("ours");
  log.WriteChatLine("21:99:00\tnot a time");
  log.End();
  day.files.Files().begin()->second += "21:40:0\tshort\r\n";

  const Backlog b = ReadBacklog(day.files, settings, day.clock.Now(), day.strings, 100);
  const std::vector<std::tuple<Kind, LineTime, std::string>> expected = {
      {Kind::kLogStart, kNoLineTime,
       "==== Start Log [2024/05/06 21:30:00] " + std::string(30, '=')},
      {Kind::kChat, kNoLineTime, "without"},
      {Kind::kLogEnd, kNoLineTime, "==== End Log   [2024/05/06 21:30:00] " + std::string(30, '=')},
      {Kind::kLogStart, kNoLineTime,
       "==== Start Log [2024/05/06 21:40:01] " + std::string(30, '=')},
      {Kind::kChat, 21 * 3600 + 40 * 60 + 1, Sj("  12  TALK   ABC12345 たろう > 12:00 に")},
      {Kind::kChat, 8 * 3600 + 30, "given"},
      {Kind::kChat, 21 * 3600 + 40 * 60 + 1, "ours"},
      {Kind::kChat, 21 * 3600 + 40 * 60 + 1, "21:99:00\tnot a time"},
      {Kind::kLogEnd, kNoLineTime, "==== End Log   [2024/05/06 21:40:01] " + std::string(30, '=')},
      {Kind::kChat, kNoLineTime, "21:40:0\tshort"},
  };
  std::vector<std::tuple<Kind, LineTime, std::string>> got;
  for (const BacklogLine& l : b.lines) got.emplace_back(l.kind, l.time, l.text);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(b.chatLines, 6);
}

TEST(Backlog, NothingIsShownWithoutChatToPickUp) {
  LogDay day;
  LogSettings settings;
  settings.logFolder = "C:\\Tarvo\\";
  settings.logFileExt = "log";
  const auto read = [&](std::size_t count) {
    return ReadBacklog(day.files, settings, day.clock.Now(), day.strings, count);
  };
  EXPECT_TRUE(read(100).Empty()) << "no log today";
  EXPECT_EQ(read(100).end, LogTailEnd::kNoFile);

  {
    LogSettings kept = settings;
    LogPeriods log(kept, day.files, day.clock, day.strings);
    log.Open();
    log.End();
  }
  const Backlog frames = read(100);
  EXPECT_EQ(frames.lines.size(), 2u);
  EXPECT_TRUE(frames.Empty()) << "a start and an end line alone";

  day.files.Files().begin()->second += "chat\r\n";
  EXPECT_FALSE(read(100).Empty());
  EXPECT_TRUE(read(0).Empty());
  settings.logEnabled = false;
  EXPECT_TRUE(read(100).Empty());
  EXPECT_TRUE(read(100).lines.empty());
}

TEST(Backlog, TheRuleCountsTheChatLines) {
  testing::NativeStringTable strings;
  EXPECT_EQ(BacklogRuleText(strings, 42), Sj("――― ここまで前回のログ (42 行) ―――"));
}

}  // namespace
}  // namespace tarvo
