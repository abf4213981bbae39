// The watch over received lines: which lines are marked and tell the user, the log left as it
// was, the user's handle learnt from an echo, the alert rules while away, and the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/watch/alert_state.h"
#include "core/watch/line_watch.h"
#include "core/watch/watch_settings.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

struct AlertRecorder : IWatchListener {
  std::vector<std::int64_t> lines;
  void OnAlertLine(std::int64_t lineId) override { lines.push_back(lineId); }
};

// A document whose received lines a watch judges.
struct WatchedDoc {
  DocFixture f;
  std::unique_ptr<CTarvoDoc> doc = f.MakeDoc();
  LineWatch watch{doc->Recognizer()};
  AlertRecorder alerts;

  explicit WatchedDoc(WatchSettings settings) {
    watch.ApplySettings(settings);
    watch.SetListener(&alerts);
    doc->SetLineJudge(&watch);
  }
  void Receive(const std::string& text) {
    std::string buffer = text;
    doc->ReceiveText(buffer);
  }
  // Each row: '*' marked, '.' not.
  std::string Marks() const {
    std::string m;
    for (int r = 0; r < doc->GetRowCount(); ++r) m += doc->IsMarked(r) ? '*' : '.';
    return m;
  }
};

WatchSettings Words(std::vector<std::string> words) {
  WatchSettings s;
  s.words = std::move(words);
  s.wordsSet = true;
  return s;
}

TEST(LineWatch, WhichReceivedLinesAreMarkedAndAlert) {
  const std::string pageHeader = Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－\r\n");
  const std::string sendHeader = Sj("－DEF67890　のユーザーからのメッセージです－\r\n");
  struct Case {
    const char* what;
    std::string typed;  // a line the user typed before, when not empty
    std::string received;
    std::string marks;  // per row, the unfinished empty last row included
    int alerts;
    bool privateMessages = true;
  } cases[] = {
      {"the word in the message", "", "(1,jiro)hello taro\r\n", "*.", 1},
      {"the word in other case and width", "", Sj("(1,jiro)ＴＡＲＯさん\r\n"), "*.", 1},
      {"a line of no chat format", "", "taro is here\r\n", "*.", 1},
      {"the word in the handle only", "", "(1,taro)hello\r\n", "..", 0},
      {"a user list row of the handle", "", " 123    1  ABC12345 taro\r\n", "..", 0},
      {"the word across a wrap", "", "(1,jiro)" + std::string(70, 'x') + "taro and more\r\n", "**.",
       1},
      // The word's bytes from the trail byte of セ (83 5A) on are no characters of the text.
      {"after a trail byte", "", Sj("(1,jiro)セQ\r\n"), "..", 0},
      {"own echo of a typed line", "hello taro\r", "(1,me)hello taro\r\n", "..", 0},
      {"own PAGE command shown back", "", "/P 123 taro?\r\n", "..", 0},
      {"a received PAGE and its message", "", pageHeader + "how are you\r\n(2,b)x\r\n", "**..", 1},
      {"a received SEND and its message", "", sendHeader + "hi\r\n", "**.", 1},
      {"PAGE and SEND left out", "", pageHeader + "how are you\r\n", "...", 0, false},
  };
  for (const Case& c : cases) {
    WatchSettings s = Words({"taro", "zq"});
    s.privateMessages = c.privateMessages;
    WatchedDoc w(s);
    if (!c.typed.empty()) w.watch.NoteTyped(c.typed);
    w.Receive(c.received);
    EXPECT_EQ(w.Marks(), c.marks) << c.what;
    EXPECT_EQ(static_cast<int>(w.alerts.lines.size()), c.alerts) << c.what;
  }
}

TEST(LineWatch, TheUsersHandleIsLearntFromAnEchoAndStartsAListNeverSet) {
  WatchSettings neverSet;
  WatchedDoc w(neverSet);
  w.watch.NoteTyped("/who\r");  // a command is never echoed as talk
  w.watch.NoteTyped("good evening\r");
  w.Receive("(1,aki)good morning\r\n(2,bob)hi me\r\n(1,me)good evening\r\n");
  EXPECT_EQ(w.watch.OwnHandle(), "me");
  EXPECT_EQ(w.watch.Settings().words, std::vector<std::string>{"me"});
  // The user's own lines are never marked, other people's naming the user are.
  w.Receive("(1,me)me again\r\n(3,cat)hello me\r\n");
  EXPECT_EQ(w.Marks(), "....*.");

  WatchSettings emptied = Words({});
  WatchedDoc kept(emptied);
  kept.watch.NoteTyped("yo");
  kept.Receive("(1,me) yo\r\n");
  EXPECT_EQ(kept.watch.OwnHandle(), "me");
  EXPECT_TRUE(kept.watch.Settings().words.empty()) << "a list the user emptied stays empty";
}

TEST(LineWatch, AlertsNameTheLinesFirstRowAndMarksLeaveWithTheirRows) {
  DocFixture f;
  auto doc = f.MakeDoc(4);
  LineWatch watch(doc->Recognizer(), Words({"taro"}));
  AlertRecorder alerts;
  watch.SetListener(&alerts);
  doc->SetLineJudge(&watch);
  std::string text = "one\r\n(1,a)" + std::string(80, 'y') + " taro\r\n";
  doc->ReceiveText(text);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), 1);
  EXPECT_TRUE(doc->IsMarked(1) && doc->IsMarked(2));
  EXPECT_FALSE(doc->IsMarked(0));
  text = "two\r\nthree\r\n";
  doc->ReceiveText(text);
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), -1) << "the line's first row has left";
  EXPECT_TRUE(doc->IsMarked(0)) << "its second row is still held";
  text = "four\r\n";
  doc->ReceiveText(text);
  for (int r = 0; r < doc->GetRowCount(); ++r) EXPECT_FALSE(doc->IsMarked(r)) << r;
  doc->DeleteContents();
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), -1);
}

TEST(LineWatch, TheLogIsTheSameByteForByte) {
  const std::string chat = "(1,jiro)taro?\r\n" + Sj("－ JOB番号1のユーザー(ABC12345)です－\r\n") +
                           "msg\r\n(1,x)" + std::string(200, 't') + "taro\r\npart taro";
  auto logOf = [&](bool watching) {
    WatchedDoc w(Words({"taro"}));
    if (!watching) w.doc->SetLineJudge(nullptr);
    w.Receive(chat);
    w.Receive("\r\n");
    w.doc->Shutdown();
    return w.f.files.Files();
  };
  const auto watched = logOf(true);
  ASSERT_FALSE(watched.empty());
  EXPECT_EQ(watched, logOf(false));
}

TEST(AlertState, CountsFlashesAndSoundsOnlyWhileAway) {
  AlertState s;
  const AlertChoices both{true, true};
  EXPECT_EQ(s.OnAlertLine(10, 0, false, both), AlertActions{}) << "seen as it comes";
  EXPECT_EQ(s.UnseenCount(0), 0);

  AlertActions a = s.OnAlertLine(20, 1000, true, both);
  EXPECT_TRUE(a.flash && a.playSound);
  EXPECT_EQ(a.titleCount, 1);
  // A burst flashes and sounds once; the count goes on.
  a = s.OnAlertLine(30, 2000, true, both);
  EXPECT_FALSE(a.flash || a.playSound);
  EXPECT_EQ(a.titleCount, 2);
  a = s.OnAlertLine(40, 1000 + AlertState::kFlashGapMs, true, both);
  EXPECT_TRUE(a.flash);
  EXPECT_FALSE(a.playSound);
  a = s.OnAlertLine(50, 1000 + AlertState::kSoundGapMs, true, both);
  EXPECT_TRUE(a.playSound);
  EXPECT_EQ(a.titleCount, 4);

  a = s.OnCameBack();
  EXPECT_EQ(a.titleCount, 0);
  EXPECT_TRUE(a.stopFlash);
  EXPECT_EQ(s.AwayCount(), 0);
  EXPECT_EQ(s.OnCameBack(), AlertActions{}) << "nothing more to clear";
  // Away again: the first line flashes at once.
  EXPECT_TRUE(s.OnAlertLine(60, 6500, true, both).flash);

  // Going to the lines: oldest first; lines that left the chat are passed over.
  EXPECT_EQ(s.UnseenCount(0), 5);
  EXPECT_EQ(s.TakeNextUnseen(0), 20);
  EXPECT_EQ(s.TakeNextUnseen(45), 50);
  EXPECT_EQ(s.UnseenCount(45), 1);
  EXPECT_EQ(s.TakeNextUnseen(0), 60);
  EXPECT_EQ(s.TakeNextUnseen(0), std::nullopt);
}

TEST(AlertState, ChoicesOffTellNothingButKeepTheLines) {
  AlertState s;
  const AlertActions a = s.OnAlertLine(1, 0, true, {false, false});
  EXPECT_EQ(a, AlertActions{});
  EXPECT_EQ(s.UnseenCount(0), 1);
  EXPECT_EQ(TitleWithCount("Tarvo95", 3), "(3) Tarvo95");
  EXPECT_EQ(TitleWithCount("Tarvo95", 0), "Tarvo95");
}

TEST(WatchSettings, MissingOrDamagedValuesFallBackAndSavedOnesReadBack) {
  MemoryProfile damaged;
  damaged.WriteString("Watch", "Word0", "taro");
  damaged.WriteString("Watch", "Word1", Sj(" 　"));  // blanks only
  damaged.WriteString("Watch", "Word2", "ab");
  damaged.WriteInt("Watch", "Page Send", 7);
  damaged.WriteInt("Watch", "Taskbar", 0);
  damaged.WriteInt("Watch", "Sound", -1);
  WatchSettings expected;
  expected.words = {"taro", "ab"};
  expected.taskbar = false;
  EXPECT_EQ(WatchSettings::Load(damaged), expected);
  EXPECT_EQ(WatchSettings::Load(MemoryProfile{}), WatchSettings{});

  WatchSettings s = Words({"b", "a"});
  s.privateMessages = false;
  s.sound = true;
  s.soundFile = "C:\\ring.wav";
  MemoryProfile profile;
  profile.WriteString("Watch", "Word2", "old");
  s.Save(profile);
  EXPECT_EQ(WatchSettings::Load(profile), s);
}

}  // namespace
}  // namespace tarvo
