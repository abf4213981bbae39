#include "core/logs/chat_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/logs/log_periods.h"
#include "tests/support/std_file_system.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;
using V = std::vector<std::string>;

const std::string kStart =
    "==== Start Log [1998/12/31 23:59:58] ==============================\r\n";
const std::string kEnd = "==== End Log   [1998/12/31 23:59:58] ==============================\r\n";
const std::string kPath = "C:\\Tarvo\\RT981231.log";

struct StatusRecorder : ILogStatus {
  V events;
  void OnLogWriteFailed(const std::string& path) override { events.push_back("failed " + path); }
  void OnLogWriteRecovered(const std::string& path) override {
    events.push_back("recovered " + path);
  }
};

void Receive(CTarvoDoc& doc, std::string text) { doc.ReceiveText(text); }

TEST(ChatLog, PeriodsAreFramedAndWrittenInBatches) {
  DocFixture f;
  auto doc = f.MakeDoc();
  Receive(*doc, "hello\r\nworld\n");
  EXPECT_TRUE(f.files.Files().empty()) << "nothing is written before a batch is full";
  EXPECT_EQ(doc->Log().Path(), kPath);

  // Lines of 99 bytes plus CR LF: the 40th brings the file text to 4096 bytes.
  const std::string line(99, 'x');
  for (int i = 0; i < 39; ++i) Receive(*doc, line + "\r\n");
  EXPECT_EQ(f.files.AppendCalls(), 0);
  Receive(*doc, line + "\r\n");
  EXPECT_EQ(f.files.AppendCalls(), 1);
  std::string expected = kStart + "hello\r\nworld\r\n";
  for (int i = 0; i < 40; ++i) expected += line + "\r\n";
  EXPECT_EQ(f.files.Files()[kPath], expected);

  // Off and on again the same day: a second period in the same file.
  doc->OnLog();
  EXPECT_FALSE(doc->IsLogEnabled());
  Receive(*doc, "not logged\n");
  doc->OnLog();
  Receive(*doc, "again\n");
  doc->OnLog();
  expected += kEnd + kStart + "again\r\n" + kEnd;
  EXPECT_EQ(f.files.Files()[kPath], expected);
  EXPECT_EQ(f.files.AppendCalls(), 3);

  // On and off with no line between writes nothing.
  doc->OnLog();
  doc->OnLog();
  EXPECT_EQ(f.files.AppendCalls(), 3);
}

// The periods on their own: a period opens with its first line, never with the switch, and names
// its file by the settings it is given, keeping the default name pattern in them once used.
TEST(LogPeriods, APeriodOpensWithItsFirstLineAndClosesWithTheSwitch) {
  DocFixture f;
  LogSettings settings;
  settings.logFileExt = "txt";
  settings.logFolder = "D:\\Logs\\ignored";
  LogPeriods log(settings, f.files, f.clock, f.strings);
  EXPECT_TRUE(log.IsEnabled());
  EXPECT_EQ(log.Path(), "");
  log.WriteChatPiece("front ");
  EXPECT_EQ(log.Path(), "D:\\Logs\\RT981231.txt");
  EXPECT_EQ(settings.logFileName, "RT%y%m%d");
  log.WriteChatLine("of a chat line");
  log.WriteLine("ours\non two lines");
  log.Toggle();
  EXPECT_FALSE(settings.logEnabled);
  EXPECT_EQ(log.Path(), "");
  log.WriteLine("not logged");
  EXPECT_FALSE(log.Open());
  log.Toggle();
  EXPECT_TRUE(settings.logEnabled);
  EXPECT_EQ(log.Path(), "") << "switched on, but no line yet";
  log.WriteLine("again");
  log.End();
  log.End();  // nothing open: nothing more
  EXPECT_EQ(f.files.Files()["D:\\Logs\\RT981231.txt"],
            kStart + "front of a chat line\r\nours\r\non two lines\r\n" + kEnd + kStart +
                "again\r\n" + kEnd);
}

// The front of a long line is logged before its end comes; a line of our own or the period's
// end puts a line end after it rather than run into it, and nothing of the line is lost.
TEST(ChatLog, FrontOfALongLineIsLoggedBeforeItsEnd) {
  DocFixture f;
  auto doc = f.MakeDoc(3000, 200);
  Receive(*doc, std::string(500, 'p'));  // rows of 80 settle while two bytes follow them
  EXPECT_EQ(doc->UnfinishedBytesTaken(), 480u);
  std::string own = "own\n";
  doc->InsertLines(own);
  std::string buffer = std::string(20, 'p') + "q\r\n" + std::string(300, 'r');
  doc->ReceiveText(buffer);
  doc->OnLog();  // the period ends inside the line of r
  doc->OnLog();
  buffer += "s\n";
  doc->ReceiveText(buffer);
  doc->Log().End();
  EXPECT_EQ(f.files.Files()[kPath], kStart + std::string(480, 'p') + "\r\nown\r\n" +
                                        std::string(20, 'p') + "q\r\n" + std::string(240, 'r') +
                                        "\r\n" + kEnd + kStart + std::string(60, 'r') + "s\r\n" +
                                        kEnd);
}

TEST(ChatLog, FileNameFromPatternExtensionAndFolder) {
  struct Case {
    std::string folder, pattern, ext, path;
  } cases[] = {
      {"C:\\Tarvo\\", "RT%y%m%d", "log", "C:\\Tarvo\\RT981231.log"},
      {"C:\\LOGS", "RT%y%m%d", "txt", "C:\\RT981231.txt"},  // no final separator: parent
      {"C:\\LOGS\\", "RT%y%m%d", ".txt", "C:\\LOGS\\RT981231.txt"},
      {"C:\\LOGS\\", "RT%y%m%d", "", "C:\\LOGS\\RT981231"},
      {"", "RT%Y", "log", "RT1998.log"},
      {"D:", "%d", "log", "D:31.log"},
      // ソ ends in the byte 0x5C, which is no separator.
      {Sj("C:\\ソ"), "x", "log", "C:\\x.log"},
      {Sj("C:\\ソフト\\"), "x", "log", Sj("C:\\ソフト\\x.log")},
      // The pattern is the user's: it never leaves the folder, and odd conversions stay text.
      {"C:\\L\\", "..\\..\\evil%y", "log", "C:\\L\\.._.._evil98.log"},
      {"C:\\L\\", "C:/x/%y", "log", "C:\\L\\C__x_98.log"},
      {"C:\\L\\", "%Q%", "log", "C:\\L\\%Q%.log"},
      {"C:\\L\\", "..", "", "C:\\L\\_.."},
      {"C:\\L\\", "con", "log", "C:\\L\\_con.log"},
      {"C:\\L\\", "a", "\\b", "C:\\L\\a._b"},
  };
  for (const auto& c : cases) {
    DocFixture f;
    f.profile.WriteString("Log File", "Folder", c.folder);
    f.profile.WriteString("Log File", "File Name", c.pattern);
    f.profile.WriteString("Log File", "File Ext", c.ext);
    auto doc = f.MakeDoc();
    Receive(*doc, "x\n");
    EXPECT_EQ(doc->Log().Path(), c.path) << c.folder << " " << c.pattern << " " << c.ext;
  }
}

TEST(ChatLog, LongPatternOfDotsStaysAFileInTheFolder) {
  DocFixture f;
  f.profile.WriteString("Log File", "Folder", "C:\\L\\");
  f.profile.WriteString("Log File", "File Name", std::string(300, '.'));
  f.profile.WriteString("Log File", "File Ext", "");
  auto doc = f.MakeDoc();
  Receive(*doc, "x\n");
  const std::string& path = doc->Log().Path();
  EXPECT_EQ(LogFolderPart(path), "C:\\L\\");
  const std::string name = path.substr(5);
  EXPECT_LE(name.size(), 200u);
  EXPECT_NE(name.find_first_not_of('.'), std::string::npos) << name;
}

TEST(ChatLog, EmptyNamePatternBecomesTheDefaultAndIsSaved) {
  DocFixture f;
  f.profile.WriteString("Log File", "File Name", "");
  {
    auto doc = f.MakeDoc();
    EXPECT_EQ(doc->Settings().logFileName, "");
    Receive(*doc, "x\n");
    EXPECT_EQ(doc->Log().Path(), kPath);
    doc->Shutdown();
  }
  EXPECT_EQ(f.profile.GetString("Log File", "File Name", "?"), "RT%y%m%d");
}

TEST(ChatLog, FailedBatchesAreHeldAndWrittenLater) {
  DocFixture f;
  auto doc = f.MakeDoc();
  StatusRecorder status;
  doc->Connect({.logStatus = &status});
  f.files.SetFailing(true);
  const std::string line(99, 'y');
  for (int i = 0; i < 40; ++i) Receive(*doc, line + "\n");
  EXPECT_EQ(f.files.AppendCalls(), 1);
  EXPECT_EQ(status.events, (V{"failed " + kPath}));
  // The next attempt waits for another batch rather than trying at every line.
  for (int i = 0; i < 40; ++i) Receive(*doc, line + "\n");
  EXPECT_EQ(f.files.AppendCalls(), 1);
  Receive(*doc, line + "\n");
  EXPECT_EQ(f.files.AppendCalls(), 2);
  EXPECT_EQ(status.events.size(), 1u) << "one report per failing stretch";

  f.files.SetFailing(false);
  for (int i = 0; i < 41; ++i) Receive(*doc, line + "\n");
  EXPECT_EQ(status.events, (V{"failed " + kPath, "recovered " + kPath}));
  std::string expected = kStart;
  for (int i = 0; i < 122; ++i) expected += line + "\r\n";
  EXPECT_EQ(f.files.Files()[kPath], expected);
  EXPECT_EQ(doc->Log().UnwrittenBytes(), 0u);
}

TEST(ChatLog, HeldTextIsBoundedByDroppingTheOldestWholeLines) {
  DocFixture f;
  auto doc = f.MakeDoc();
  f.files.SetFailing(true);
  // 3000 lines of 999 bytes plus LF: about 3 MB, far beyond what is held.
  for (int i = 0; i < 3000; ++i) {
    std::string n = std::to_string(i);
    Receive(*doc, n + std::string(999 - n.size(), '.') + "\n");
  }
  EXPECT_LE(doc->Log().UnwrittenBytes(), ChatLogFile::kMaxHeldBytes + ChatLogFile::kBatchBytes);
  f.files.SetFailing(false);
  doc->Log().End();
  const std::string& file = f.files.Files()[kPath];
  EXPECT_LE(file.size(), 1100u * 1024);
  // The file starts at the beginning of a line and holds the newest lines up to the end line.
  EXPECT_EQ(file.find("\r\n"), 999u) << file.substr(0, 20);
  EXPECT_EQ(file.find_first_not_of("0123456789"), file.find('.'));
  EXPECT_NE(file.find("2999" + std::string(995, '.') + "\r\n" + kEnd), std::string::npos);
}

TEST(ChatLog, PeriodThatEndsWhileFailingGoesToItsOwnFileLater) {
  DocFixture f;
  auto doc = f.MakeDoc();
  StatusRecorder status;
  doc->Connect({.logStatus = &status});
  f.files.SetFailing(true);
  Receive(*doc, "day one\n");
  doc->OnLog();  // the end of the period cannot be written
  EXPECT_TRUE(f.files.Files().empty());
  LocalTime next;
  next.year = 1999;
  next.month = 1;
  next.day = 1;
  f.clock.Set(next);
  f.files.SetFailing(false);
  doc->OnLog();
  Receive(*doc, "day two\n");
  doc->OnLog();
  EXPECT_EQ(f.files.Files()[kPath], kStart + "day one\r\n" + kEnd);
  EXPECT_EQ(f.files.Files()["C:\\Tarvo\\RT990101.log"],
            "==== Start Log [1999/01/01 00:00:00] ==============================\r\nday two\r\n"
            "==== End Log   [1999/01/01 00:00:00] ==============================\r\n");
  EXPECT_EQ(status.events, (V{"failed " + kPath, "recovered " + kPath}));
}

// With times chosen, every line the log gets begins with the time it came, "HH:MM:SS" and a tab:
// a received block's lines the clock's time at the block, a line that comes in pieces one time
// before its front, the program's own lines theirs. The period's start and end lines stay as
// they always were. The choice acts from the next line on, either way.
TEST(ChatLog, WithLineTimesEachLineBeginsWithTheTimeItCame) {
  DocFixture f;
  auto doc = f.MakeDoc(3000, 200);
  const LocalTime day = f.clock.Now();
  auto at = [&](int h, int m, int s) {
    LocalTime t = day;
    t.hour = h;
    t.minute = m;
    t.second = s;
    f.clock.Set(t);
  };
  auto timesOn = [&](bool on) {
    DocSettings s = doc->Settings();
    s.lineTimes = on;
    doc->ApplySettings(s);
  };
  Receive(*doc, "before\n");
  timesOn(true);
  at(20, 1, 2);
  Receive(*doc, "hello\r\nworld\n");
  // A long line: its front goes out as it comes, the rest with its line end a block later.
  at(20, 1, 3);
  std::string buffer(500, 'p');
  doc->ReceiveText(buffer);
  at(20, 1, 4);
  buffer += "q\r\n";
  doc->ReceiveText(buffer);
  at(9, 0, 0);
  doc->Log().WriteLine("ours\non two lines");
  // A line of our own ends a line in pieces; its rest comes as a line of its own time.
  buffer.assign(300, 'r');
  doc->ReceiveText(buffer);
  at(9, 0, 1);
  std::string own = "own\n";
  doc->InsertLines(own);
  at(9, 0, 2);
  buffer += "s\n";
  doc->ReceiveText(buffer);
  timesOn(false);
  Receive(*doc, "after\n");
  f.clock.Set(day);
  doc->Log().End();
  EXPECT_EQ(f.files.Files()[kPath],
            kStart + "before\r\n20:01:02\thello\r\n20:01:02\tworld\r\n20:01:03\t" +
                std::string(500, 'p') + "q\r\n09:00:00\tours\r\n09:00:00\ton two lines\r\n" +
                "09:00:00\t" + std::string(240, 'r') + "\r\n09:00:01\town\r\n09:00:02\t" +
                std::string(60, 'r') + "s\r\nafter\r\n" + kEnd);
}

TEST(ChatDocSettings, ReadAtConstructionAndWrittenInOrderAtShutdown) {
  DocFixture f;
  f.profile.WriteInt("Log File", "Enable", 0);
  f.profile.WriteString("No View", "Handle0", "h1");
  f.profile.WriteString("No View", "ID0", "ABC12345");
  f.profile.WriteString("No View", "ID1", "DEF67890");
  f.profile.WriteString("No View", "ID2", "");
  f.profile.WriteString("No View", "ID3", "GHI00000");
  f.profile.WriteInt("Color", "Default Text", 0x0000FF);
  auto doc = f.MakeDoc();
  EXPECT_FALSE(doc->IsLogEnabled());
  const DocSettings& s = doc->Settings();
  EXPECT_EQ(s.logFolder, "C:\\Tarvo\\");
  EXPECT_EQ(s.logFileName, "RT%y%m%d");
  EXPECT_EQ(s.logFileExt, "log");
  EXPECT_EQ(s.hiddenHandles, (V{"h1"}));
  EXPECT_EQ(s.hiddenIds, (V{"ABC12345", "DEF67890"}));
  EXPECT_EQ(s.TextColor(LineKind::Other), 0x0000FFu);
  EXPECT_EQ(s.TextColor(LineKind::Talk), 0x000001u);

  Receive(*doc, "not logged\n");
  doc->OnLog();
  Receive(*doc, "logged\n");
  DocSettings hidden = doc->Settings();
  hidden.hiddenIds = {"XYZ99999"};
  doc->ApplySettings(hidden);
  const std::size_t before = f.profile.WriteLog().size();
  doc->Shutdown();
  EXPECT_EQ(f.files.Files()[kPath], kStart + "logged\r\n" + kEnd);
  V writes(f.profile.WriteLog().begin() + before, f.profile.WriteLog().end());
  EXPECT_EQ(writes, (V{"Log File\\Enable",         "Log File\\File Name",
                       "Log File\\File Ext",       "Log File\\Folder",
                       "Log File\\Backlog Lines",  "Log File\\Line Times",
                       "No View\\Handle0",         "No View\\ID0",
                       "Color\\Message Text",      "Color\\Message Back",
                       "Color\\User Text",         "Color\\User Back",
                       "Color\\Send Page Text",    "Color\\Send Page Back",
                       "Color\\Receive Page Text", "Color\\Receive Page Back",
                       "Color\\Send Send Text",    "Color\\Send Send Back",
                       "Color\\Receive Send Text", "Color\\Receive Send Back",
                       "Color\\Default Text",      "Color\\Default Back",
                       "Color\\Watch Back",        "Color\\Link",
                       "Color\\Backlog Text",      "Color\\Unread Rule",
                       "Color\\Line Time"}));
  EXPECT_EQ(f.profile.GetInt("Log File", "Enable", 0), 1);
  EXPECT_EQ(ReadNumberedList(f.profile, "No View", "ID"), (V{"XYZ99999"}));
  EXPECT_EQ(f.profile.GetInt("Color", "Default Back", 0), 0xFFFFFF);

  // A second shutdown (log-off, then exit) adds no second end line; a line that still comes
  // between the two is logged in a period of its own.
  doc->Shutdown();
  EXPECT_EQ(f.files.Files()[kPath], kStart + "logged\r\n" + kEnd);
  Receive(*doc, "late\n");
  doc.reset();
  EXPECT_EQ(f.files.Files()[kPath], kStart + "logged\r\n" + kEnd + kStart + "late\r\n" + kEnd);
}

// The native file system behind the log: a batch goes to the end of the file, which is created
// when missing and never cut; a file that cannot be opened is a failed write, of no bytes.
TEST(ChatLog, NativeFilesAppendWholeBatches) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("tarvo-append-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const std::string path = (dir / "RT981231.log").string();
  const std::string big(1 << 20, 'b');
  StdFileSystem files;
  struct Step {
    std::string data;
    std::size_t sizeAfter;
  } steps[] = {{"a\r\n", 3}, {"", 3}, {"cd", 5}, {big, 5 + big.size()}};
  for (const Step& step : steps) {
    EXPECT_EQ(files.Append(path, step.data), step.data.size()) << "every byte reached the file";
    EXPECT_EQ(fs::file_size(path), step.sizeAfter);
  }
  std::ifstream in(path, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "a\r\ncd" + big);
  EXPECT_EQ(files.Append((dir / "missing" / "x.log").string(), "lost"), 0u);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(ChatDocSettings, ApplyingActsOnTheLogSwitchAndRepaintsForNewColours) {
  DocFixture f;
  auto doc = f.MakeDoc();
  HintRecorder views;
  doc->AddObserver(&views);
  Receive(*doc, "logged\n");
  views.hints.clear();

  DocSettings s = doc->Settings();
  s.logFileName = "other";
  doc->ApplySettings(s);
  EXPECT_EQ(doc->Settings(), s);
  EXPECT_TRUE(views.hints.empty()) << "no repaint without a colour change";
  EXPECT_EQ(doc->Log().Path(), kPath) << "the running period keeps its file";

  s.logEnabled = false;
  s.colors[0] = 0x00FF00;
  doc->ApplySettings(s);
  EXPECT_FALSE(doc->IsLogEnabled());
  EXPECT_EQ(f.files.Files()[kPath], kStart + "logged\r\n" + kEnd) << "switching off ends it";
  EXPECT_EQ(views.hints, std::vector<int>{kHintColorsChanged});
  EXPECT_EQ(doc->Settings().TextColor(LineKind::Talk), 0x00FF00u);

  s.logEnabled = true;
  doc->ApplySettings(s);
  Receive(*doc, "again\n");
  doc->Log().End();
  EXPECT_NE(f.files.Files().find("C:\\Tarvo\\other.log"), f.files.Files().end());
  doc->RemoveObserver(&views);
}

TEST(ChatLog, WhatReachedTheFileBeforeItFilledUpIsNotWrittenAgain) {
  DocFixture f;
  auto doc = f.MakeDoc();
  StatusRecorder status;
  doc->Connect({.logStatus = &status});
  // The disk takes the start line and part of the first batch, then nothing.
  f.files.SetSpaceLeft(1000);
  const std::string line(99, 'z');
  for (int i = 0; i < 40; ++i) Receive(*doc, line + "\n");
  EXPECT_EQ(f.files.Files()[kPath].size(), 1000u);
  EXPECT_EQ(status.events, (V{"failed " + kPath}));
  for (int i = 0; i < 41; ++i) Receive(*doc, line + "\n");
  EXPECT_EQ(f.files.Files()[kPath].size(), 1000u);

  // Space again: the rest follows exactly where the file stopped, also across a period's end.
  f.files.SetSpaceLeft(static_cast<std::size_t>(-1));
  f.files.SetFailing(true);
  doc->Log().End();
  f.files.SetFailing(false);
  Receive(*doc, "after\n");
  doc->Log().End();
  std::string expected = kStart;
  for (int i = 0; i < 81; ++i) expected += line + "\r\n";
  expected += kEnd + kStart + "after\r\n" + kEnd;
  EXPECT_EQ(f.files.Files()[kPath], expected);
  EXPECT_EQ(status.events, (V{"failed " + kPath, "recovered " + kPath}));
}

TEST(ChatLog, QuietChatReachesTheDiskWithinSeconds) {
  DocFixture f;
  auto doc = f.MakeDoc();
  const std::int64_t t0 = ToSerialSeconds(f.clock.Now());
  auto at = [&](std::int64_t s) { f.clock.Set(FromSerialSeconds(t0 + s)); };
  auto written = [&] { return f.files.Files()[kPath]; };
  Receive(*doc, "one\n");
  struct Step {
    std::int64_t second;
    const char* received;  // null: a timer tick
    std::string file;      // the file after the step
  } steps[] = {
      {1, nullptr, ""},
      {4, "two\n", ""},
      {5, nullptr, kStart + "one\r\ntwo\r\n"},
      {6, "three\n", kStart + "one\r\ntwo\r\n"},
      // The clock set back an hour: the wait starts again rather than lasting an hour.
      {-3600, nullptr, kStart + "one\r\ntwo\r\n"},
      {-3596, nullptr, kStart + "one\r\ntwo\r\n"},
      {-3595, nullptr, kStart + "one\r\ntwo\r\nthree\r\n"},
  };
  for (const Step& step : steps) {
    at(step.second);
    if (step.received)
      Receive(*doc, step.received);
    else
      doc->OnClockTick();
    EXPECT_EQ(written(), step.file) << "at second " << step.second;
  }
}

TEST(ChatLog, AFailingWriteIsTriedAgainAfterTheSameWait) {
  DocFixture f;
  auto doc = f.MakeDoc();
  const std::int64_t t0 = ToSerialSeconds(f.clock.Now());
  f.files.SetFailing(true);
  Receive(*doc, "held\n");
  for (std::int64_t s : {5, 6, 9}) {
    f.clock.Set(FromSerialSeconds(t0 + s));
    doc->OnClockTick();
  }
  EXPECT_EQ(f.files.AppendCalls(), 1);
  f.files.SetFailing(false);
  f.clock.Set(FromSerialSeconds(t0 + 10));
  doc->OnClockTick();
  EXPECT_EQ(f.files.Files()[kPath], kStart + "held\r\n");
  EXPECT_EQ(doc->Log().UnwrittenBytes(), 0u);
}

}  // namespace
}  // namespace tarvo
