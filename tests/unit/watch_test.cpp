// The watch over received lines: which lines are marked and tell the user, the log left as it
// was, the user's handle learnt from an echo, the alert rules at the chat, in another window of
// the program and away, and the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/watch/alert_state.h"
#include "core/watch/line_watch.h"
#include "core/watch/own_handle.h"
#include "core/watch/watch_settings.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

// Keeps the id of each line the watch reports to its listener, in the order reported, so a test
// can count the alerts and look up the rows they name.
struct AlertRecorder : IWatchListener {
  std::vector<std::int64_t> lines;
  void OnAlertLine(std::int64_t lineId) override { lines.push_back(lineId); }
};

// A document whose received lines a watch judges.
struct WatchedDoc {
  // Members are initialised in declaration order, so the fixture must come before the document it
  // makes, and the document before the watch built from its recognizer and the fixture's clock.
  DocFixture f;
  std::unique_ptr<CTarvoDoc> doc = f.MakeDoc();
  LineWatch watch{doc->Recognizer(), f.clock};
  AlertRecorder alerts;

  // The settings and the listener are in place before the document is connected, so every line
  // received afterwards is judged under them and its alert recorded.
  explicit WatchedDoc(WatchSettings settings) {
    watch.ApplySettings(settings);
    watch.SetListener(&alerts);
    doc->Connect({.judge = &watch});
  }
  // Goes through a local copy, so the caller's text stays as it was whatever ReceiveText does with
  // its argument.
  void Receive(const std::string& text) {
    std::string buffer = text;
    doc->ReceiveText(buffer);
  }
  // Each row: '*' marked, '.' not.
  std::string Marks() const {
    // One character per row, the last, unfinished row included: "*." is a marked line followed by
    // the empty row the next line will begin in.
    std::string m;
    for (int r = 0; r < doc->GetRowCount(); ++r) m += doc->IsMarked(r) ? '*' : '.';
    return m;
  }
};

WatchSettings Words(std::vector<std::string> words) {
  WatchSettings s;
  s.words = std::move(words);
  // Marks the list as given; a default WatchSettings has a list that was never set.
  s.wordsSet = true;
  return s;
}

TEST(LineWatch, WhichReceivedLinesAreMarkedAndAlert) {
  const std::string pageHeader = Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－\r\n");
  const std::string sendHeader = Sj("－DEF67890　のユーザーからのメッセージです－\r\n");
  // A line wrapped over two rows marks both rows but alerts once: the wrap case puts 78 bytes
  // before "taro" and expects "**." with one alert. With private messages on, a PAGE or SEND
  // header and the message line after it are both marked, and the talk line after the message is
  // not.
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
  // Each case gets a new document and watch, so no echo awaited, handle or mark carries over from
  // the case before.
  for (const Case& c : cases) {
    WatchSettings s = Words({"taro", "zq"});
    s.privateMessages = c.privateMessages;
    WatchedDoc w(s);
    // Noted before the line arrives, so the echo "(1,me)hello taro" is known as the user's own
    // line and is not marked although it holds the word.
    if (!c.typed.empty()) w.watch.NoteTyped(c.typed);
    w.Receive(c.received);
    EXPECT_EQ(w.Marks(), c.marks) << c.what;
    EXPECT_EQ(static_cast<int>(w.alerts.lines.size()), c.alerts) << c.what;
  }
}

// The gap is the count of literal bytes between the handle field and the message in the talk
// format: ")" gives 1, "] " gives 2, and ">%%" also gives 2 because "%%" stands for one byte.
// Anything but plain bytes between %h then %*, or a missing or repeated handle, gives no gap.
TEST(OwnHandle, TheMessageStartsWhereTheTalkFormatPutsIt) {
  const struct {
    std::string format;
    std::optional<std::size_t> gap;
  } cases[] = {
      {"(%c,%h)%*", 1},
      {"[%h] %*", 2},
      {"<%H>%%%*", 2},  // "%%" is one byte of the line
      {Sj("%h：%*"), 2},
      {Sj("【%h】%*"), 2},
      {"%h%*", 0},
      {"(%c,%h)", std::nullopt},     // no message
      {"%* (%h)", std::nullopt},     // the message before the handle
      {"(%h,%c)%*", std::nullopt},   // a field between them
      {"(%c)%*", std::nullopt},      // no handle
      {"(%h)(%h)%*", std::nullopt},  // which handle?
      {"(%h)%", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TalkMessageGap(c.format), c.gap) << c.format;
}

// What the terminal and the chat did, in order: a text the terminal took from the user, a line
// received, or time passing.
struct EchoStep {
  enum Kind { kTyped, kReceived, kWait } kind;
  std::string text;  // the typed text or the received line
  // Read only for kWait steps.
  std::int64_t ms = 0;
};
EchoStep Typed(std::string text) { return {EchoStep::kTyped, std::move(text)}; }
EchoStep Got(std::string line) { return {EchoStep::kReceived, std::move(line)}; }
EchoStep Wait(std::int64_t ms) { return {EchoStep::kWait, "", ms}; }

// The handle learnt from the steps, under a talk format.
std::string LearntHandle(const std::vector<EchoStep>& steps,
                         const std::string& talkFormat = "(%c,%h)%*") {
  DocFixture f;
  ChatFormats formats = ReadChatFormats(f.customFmt, f.strings);
  // The message format is replaced, so the recognizer reads the echoes in the format under test.
  formats.format[kFmtMessage] = talkFormat;
  const ChatRecognizer recognizer(formats);
  OwnHandleLearner own(recognizer, f.clock);
  std::int64_t now = 0;
  for (const EchoStep& step : steps) {
    if (step.kind == EchoStep::kTyped) own.NoteTyped(step.text);
    if (step.kind == EchoStep::kReceived)
      own.OnReceivedLine(step.text, recognizer.MatchListLine(step.text));
    // The clock is set to the running total of all waits so far, counted from 0, so two waits of
    // 300 put it at 600.
    if (step.kind == EchoStep::kWait) f.clock.SetSteady(now += step.ms);
  }
  return own.Handle();
}

TEST(OwnHandle, IsLearntOnlyFromAnEchoOfATypedTextInTime) {
  const std::int64_t wait = OwnHandleLearner::kEchoWaitMs;
  // An echo counts only if it comes within kEchoWaitMs of the typing, that very millisecond
  // included, and only if the whole message after the format's gap equals one typed text.
  // Commands, empty texts and texts of two lines are not matched, and of five texts typed the
  // oldest is no longer matched while the newest is.
  const struct {
    const char* what;
    std::vector<EchoStep> steps;
    const char* handle;
    std::string talkFormat = "(%c,%h)%*";
  } cases[] = {
      {"the echo", {Typed("hello\r"), Wait(300), Got("(1,me)hello")}, "me"},
      {"a line end of CR LF", {Typed("hello\r\n"), Got("(1,me)hello")}, "me"},
      {"the echo at the last moment", {Typed("hello\r"), Wait(wait), Got("(1,me)hello")}, "me"},
      {"too late", {Typed("hello\r"), Wait(wait + 1), Got("(1,me)hello")}, ""},
      {"before the terminal took it", {Got("(1,bob)hello"), Typed("hello\r")}, ""},
      {"another line first", {Typed("hello\r"), Got("(1,bob)hi"), Got("(1,me)hello")}, "me"},
      {"the text at the end of another's", {Typed("hello\r"), Got("(1,bob)oh hello")}, ""},
      {"the text at the start of another's", {Typed("hello\r"), Got("(1,bob)hello all")}, ""},
      {"a blank before the text", {Typed("hello\r"), Got("(1,me) hello")}, ""},
      {"the text in no talk line", {Typed("hello\r"), Got("hello")}, ""},
      {"a command", {Typed("/who\r"), Got("(1,me)/who")}, ""},
      {"a text of two lines", {Typed("one\rtwo\r"), Got("(1,me)one"), Got("(1,me)two")}, ""},
      {"an empty text", {Typed("\r"), Got("(1,me)x")}, ""},
      {"the oldest of too many texts",
       {Typed("a\r"), Typed("b\r"), Typed("c\r"), Typed("d\r"), Typed("e\r"), Got("(1,me)a")},
       ""},
      {"the newest of them",
       {Typed("a\r"), Typed("b\r"), Typed("c\r"), Typed("d\r"), Typed("e\r"), Got("(1,me)e")},
       "me"},
      {"a format of the user's", {Typed("hi\r"), Got("[me] hi")}, "me", "[%h] %*"},
      {"its blank is the format's", {Typed("hi\r"), Got("[me]hi")}, "", "[%h] %*"},
      {"a format with no place for the message", {Typed("hi\r"), Got("hi (me)")}, "", "%* (%h)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LearntHandle(c.steps, c.talkFormat), c.handle) << c.what;
}

TEST(OwnHandle, TwoAgreeingEchoesReplaceALearntHandle) {
  const std::vector<EchoStep> me = {Typed("a\r"), Got("(1,me)a")};
  // Prepends an echo that has already taught "me", so each case tests only what replaces it.
  const auto then = [&me](std::vector<EchoStep> more) {
    std::vector<EchoStep> steps = me;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const struct {
    const char* what;
    std::vector<EchoStep> steps;
    const char* handle;
  } cases[] = {
      {"one echo under another handle", then({Typed("b\r"), Got("(1,bob)b")}), "me"},
      {"two under the same other handle",
       then({Typed("b\r"), Got("(1,bob)b"), Typed("c\r"), Got("(1,bob)c")}), "bob"},
      {"the learnt one between them",
       then({Typed("b\r"), Got("(1,bob)b"), Typed("c\r"), Got("(1,me)c"), Typed("d\r"),
             Got("(1,bob)d")}),
       "me"},
      {"two other handles", then({Typed("b\r"), Got("(1,bob)b"), Typed("c\r"), Got("(1,cat)c")}),
       "me"},
      {"each text echoed once only",
       then({Typed("b\r"), Got("(1,bob)b"), Got("(1,bob)b"), Got("(1,bob)b")}), "me"},
  };
  for (const auto& c : cases) EXPECT_EQ(LearntHandle(c.steps), c.handle) << c.what;
}

TEST(LineWatch, TheUsersHandleKeepsTheirLinesUnmarkedAndIsNeverAWordByItself) {
  // Nothing watched at all: the echo is still looked for while it is awaited.
  WatchSettings nothing;
  // With no words and private messages off nothing is watched, yet the watch still learns the
  // handle from the echo below.
  nothing.privateMessages = false;
  WatchedDoc w(nothing);
  w.watch.NoteTyped("good evening\r");
  w.Receive("(1,aki)good morning\r\n(1,me)good evening\r\n");
  EXPECT_EQ(w.watch.OwnHandle(), "me");
  EXPECT_TRUE(w.watch.Settings().words.empty()) << "a list never set stays empty";
  // Past the echo window, the next received line lets the watch see that nothing is awaited any
  // more.
  w.f.clock.SetSteady(OwnHandleLearner::kEchoWaitMs + 1);
  w.Receive("(1,aki)x\r\n");
  EXPECT_TRUE(w.watch.Idle()) << "no echo awaited any more";

  w.watch.ApplySettings(Words({"me"}));
  // The user's own lines are never marked, other people's naming the user are.
  w.Receive("(1,me)me again\r\n(3,cat)hello me\r\n");
  // The rows are aki's, the user's echo, aki's "x", the user's "me again", cat's line and the
  // empty last row; only cat's line is marked, though the user's own line also holds the word
  // "me".
  EXPECT_EQ(w.Marks(), "....*.");
}

TEST(LineWatch, AlertsNameTheLinesFirstRowAndMarksLeaveWithTheirRows) {
  DocFixture f;
  auto doc = f.MakeDoc(4);
  LineWatch watch(doc->Recognizer(), f.clock, Words({"taro"}));
  AlertRecorder alerts;
  watch.SetListener(&alerts);
  doc->Connect({.judge = &watch});
  // "one" takes row 0, and the talk line of 90 bytes wraps over rows 1 and 2.
  std::string text = "one\r\n(1,a)" + std::string(80, 'y') + " taro\r\n";
  doc->ReceiveText(text);
  ASSERT_EQ(alerts.lines.size(), 1u);
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), 1);
  EXPECT_TRUE(doc->IsMarked(1) && doc->IsMarked(2));
  EXPECT_FALSE(doc->IsMarked(0));
  text = "two\r\nthree\r\n";
  // After two more lines the oldest rows have left, the talk line's first row among them, while
  // its second row has become row 0.
  doc->ReceiveText(text);
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), -1) << "the line's first row has left";
  EXPECT_TRUE(doc->IsMarked(0)) << "its second row is still held";
  text = "four\r\n";
  doc->ReceiveText(text);
  // "four" pushes out the second row too, and no mark is left on the rows still held.
  for (int r = 0; r < doc->GetRowCount(); ++r) EXPECT_FALSE(doc->IsMarked(r)) << r;
  doc->DeleteContents();
  EXPECT_EQ(doc->RowOfId(alerts.lines[0]), -1);
}

TEST(LineWatch, TheLogIsTheSameByteForByte) {
  const std::string chat = "(1,jiro)taro?\r\n" + Sj("－ JOB番号1のユーザー(ABC12345)です－\r\n") +
                           "msg\r\n(1,x)" + std::string(200, 't') + "taro\r\npart taro";
  auto logOf = [&](bool watching) {
    WatchedDoc w(Words({"taro"}));
    // Connecting with no judge takes the watch out, giving the log as it is written without one.
    if (!watching) w.doc->Connect({});
    w.Receive(chat);
    // Finishes "part taro", so the last line is complete in both logs.
    w.Receive("\r\n");
    w.doc->Shutdown();
    return w.f.files.Files();
  };
  const auto watched = logOf(true);
  // Guards against two empty sets of files comparing equal.
  ASSERT_FALSE(watched.empty());
  EXPECT_EQ(watched, logOf(false));
}

TEST(AlertState, CountsFlashesAndSoundsOnlyWhileAway) {
  AlertState s;
  const AlertChoices both{true, true};
  // A line while the user is at the chat gives no title, flash or sound, and is not kept as
  // unseen.
  EXPECT_EQ(s.OnAlertLine(10, 0, Presence::kAtChat, both), AlertActions{}) << "seen as it comes";
  EXPECT_EQ(s.UnseenCount(0), 0);

  AlertActions a = s.OnAlertLine(20, 1000, Presence::kAway, both);
  EXPECT_TRUE(a.flash && a.playSound);
  EXPECT_EQ(a.titleCount, 1);
  // A burst flashes and sounds once; the count goes on.
  a = s.OnAlertLine(30, 2000, Presence::kAway, both);
  EXPECT_FALSE(a.flash || a.playSound);
  EXPECT_EQ(a.titleCount, 2);
  // The flash comes again once kFlashGapMs has passed since the first flash at 1000, but the sound
  // keeps its own gap, so it stays silent here.
  a = s.OnAlertLine(40, 1000 + AlertState::kFlashGapMs, Presence::kAway, both);
  EXPECT_TRUE(a.flash);
  EXPECT_FALSE(a.playSound);
  a = s.OnAlertLine(50, 1000 + AlertState::kSoundGapMs, Presence::kAway, both);
  EXPECT_TRUE(a.playSound);
  EXPECT_EQ(a.titleCount, 4);

  // Coming back clears the title count and stops the flash; a second call finds nothing to undo.
  a = s.OnCameBack();
  EXPECT_EQ(a.titleCount, 0);
  EXPECT_TRUE(a.stopFlash);
  EXPECT_EQ(s.AwayCount(), 0);
  EXPECT_EQ(s.OnCameBack(), AlertActions{}) << "nothing more to clear";
  // Away again: the first line flashes at once.
  EXPECT_TRUE(s.OnAlertLine(60, 6500, Presence::kAway, both).flash);

  // Going to the lines: oldest first; lines that left the chat are passed over.
  EXPECT_EQ(s.UnseenCount(0), 5);
  EXPECT_EQ(s.TakeNextUnseen(0), 20);
  EXPECT_EQ(s.TakeNextUnseen(45), 50);
  EXPECT_EQ(s.UnseenCount(45), 1);
  EXPECT_EQ(s.TakeNextUnseen(0), 60);
  EXPECT_EQ(s.TakeNextUnseen(0), std::nullopt);
}

TEST(AlertState, ALineWhileAnotherWindowOfTheProgramIsInFrontWaitsUntold) {
  const struct {
    bool minimised, mainInFront, programInFront;
    Presence presence;
  } cases[] = {
      {false, true, true, Presence::kAtChat},
      {false, false, true, Presence::kInProgram},  // a log window, the log search, a dialog
      {false, false, false, Presence::kAway},
      {true, false, true, Presence::kAway},
      {true, false, false, Presence::kAway},
  };
  // A minimised main window counts as away even while another window of the program is in front.
  for (const auto& c : cases)
    EXPECT_EQ(PresenceOf(c.minimised, c.mainInFront, c.programInFront), c.presence)
        << c.minimised << c.mainInFront << c.programInFront;

  AlertState s;
  // The line is told nothing about, yet it is still kept as unseen for the user to go to.
  EXPECT_EQ(s.OnAlertLine(10, 0, Presence::kInProgram, {true, true}), AlertActions{})
      << "no title, flash or sound while the user is at the program";
  EXPECT_EQ(s.AwayCount(), 0);
  EXPECT_EQ(s.OnCameBack(), AlertActions{});
  EXPECT_EQ(s.UnseenCount(0), 1) << "kept to be gone to";
  EXPECT_EQ(s.TakeNextUnseen(0), 10);
}

TEST(AlertState, ChoicesOffTellNothingButKeepTheLines) {
  AlertState s;
  // With flash and sound both off, nothing is shown, but the line still counts as unseen.
  const AlertActions a = s.OnAlertLine(1, 0, Presence::kAway, {false, false});
  EXPECT_EQ(a, AlertActions{});
  EXPECT_EQ(s.UnseenCount(0), 1);
  // The count is put in front only while it is above zero.
  EXPECT_EQ(TitleWithCount("Tarvo95", 3), "(3) Tarvo95");
  EXPECT_EQ(TitleWithCount("Tarvo95", 0), "Tarvo95");
}

TEST(WatchSettings, MissingOrDamagedValuesFallBackAndSavedOnesReadBack) {
  MemoryProfile damaged;
  damaged.WriteString("Watch", "Word0", "taro");
  // A word of blanks only is dropped, and the words after it keep their order.
  damaged.WriteString("Watch", "Word1", Sj(" 　"));  // blanks only
  damaged.WriteString("Watch", "Word2", "ab");
  // The out-of-range Page Send and Sound values fall back to their defaults, so only the words and
  // the taskbar differ from a default WatchSettings.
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
  // A third word left from an earlier save must not come back once two words are saved.
  profile.WriteString("Watch", "Word2", "old");
  s.Save(profile);
  EXPECT_EQ(WatchSettings::Load(profile), s);
}

}  // namespace
}  // namespace tarvo
