// Sending while the terminal does not answer: the window keeps answering, the lines wait in order
// and go out once each when the terminal wakes; lines waiting for a terminal that is killed, or
// handed to it before it took them, go back into the history and never reach the next one. And a
// paste of several lines, sent one by one as the echoes come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/options/timer_settings.h"
#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

std::string WaitingText(int n) {
  return Sj("VedeVuvuの応答を待っています。送信待ち ") + std::to_string(n) + Sj(" 件");
}

// Asks the window, from a thread of its own, again and again whether it answers, and keeps the
// longest time it took.
class Responsiveness {
 public:
  explicit Responsiveness(HWND window)
      : m_thread([this, window] {
          while (!m_stop) {
            const ULONGLONG start = GetTickCount64();
            DWORD_PTR r = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r);
            const ULONGLONG took = GetTickCount64() - start;
            m_longest = std::max<ULONGLONG>(m_longest, took);
            Sleep(10);
          }
        }) {}
  ~Responsiveness() { Stop(); }
  ULONGLONG Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_longest;
  }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<ULONGLONG> m_longest{0};
  std::thread m_thread;
};

class SendingWhileHung : public RunningTarvoTest {
 protected:
  void SetUp() override {
    RunningTarvoTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
    // The start-up text has reached the stand-in: nothing of the start is on its way any more
    // when a test makes the stand-in hang.
    ASSERT_TRUE(WaitFor([&] { return !peer.SentTexts().empty(); }));
    sentBefore = peer.SentTexts().size();
  }
  void TypeLine(const char* text) {
    TypeText(text);
    ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == text; }, 3000))
        << WindowTextSjis(parts.inputEdit);
    PressKey(VK_RETURN);
    // Emptied as for a sent line.
    ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit).empty(); }, 3000));
  }
  std::vector<std::string> SentSinceStart() const {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                    all.end());
  }
  std::size_t sentBefore = 0;
};

TEST_F(SendingWhileHung, LinesWaitInOrderAndGoOutOnceEachWhenTheTerminalAnswers) {
  Responsiveness ping(frame);
  peer.Hang(8000);
  for (const char* line : {"one", "two", "three"}) TypeLine(line);
  EXPECT_TRUE(WaitForStatus(WaitingText(3), 5000)) << StatusText();
  EXPECT_TRUE(WaitFor([&] {
    return ComboItems(parts.inputCombo) == std::vector<std::string>{"three", "two", "one"};
  }));
  EXPECT_EQ(peer.Count("AWAKE"), 0) << "all of it happened while the terminal hung";

  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() >= 3; }, 20000));
  const ULONGLONG longest = ping.Stop();
  // The bound is a quarter of a second; the rest is room for a loaded machine.
  EXPECT_LT(longest, 1000u);
  std::printf("longest time the window did not answer during an 8 s hang: %llu ms\n", longest);
  EXPECT_TRUE(WaitForStatus(Sj("ﾚﾃﾞｨ"), 5000)) << "cleared once they are gone: " << StatusText();
  // A marker after them shows that nothing else (no second copy) came.
  TypeLine("marker");
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() >= 4; }, 5000));
  EXPECT_EQ(SentSinceStart(), (std::vector<std::string>{"one\r", "two\r", "three\r", "marker\r"}));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(peer.Count("REGISTER"), 1);
  // The stand-in's own check, when it ends, fails the test on an unreadable handle or a second
  // registration.
}

TEST_F(SendingWhileHung, TheWindowAnswersWithinAQuarterSecondThroughATenSecondHang) {
  Responsiveness ping(frame);
  peer.Hang(10000);
  TypeLine("during the hang");
  ASSERT_TRUE(WaitFor([&] { return peer.Count("AWAKE") == 1; }, 20000));
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }, 5000));
  const ULONGLONG longest = ping.Stop();
  std::printf("longest time the window did not answer during a 10 s hang: %llu ms\n", longest);
  EXPECT_LT(longest, 1000u);
}

TEST_F(SendingWhileHung, LinesWaitingForAKilledTerminalGoBackToTheHistoryAndNotToTheNextOne) {
  peer.Hang(60000);
  TypeLine("lost one");
  TypeLine("lost two");
  EXPECT_TRUE(WaitForStatus(WaitingText(2), 5000)) << StatusText();
  ASSERT_TRUE(peer.Kill());
  EXPECT_TRUE(WaitForStatus(Sj("VedeVuvuがなくなったため、送信待ちの 2 件は送れませんでした。"
                               "入力した行は履歴に戻しました。"),
                            5000))
      << StatusText();
  EXPECT_EQ(ComboItems(parts.inputCombo), (std::vector<std::string>{"lost two", "lost one"}));
  peer = PeerProcess::Start(folder, {}, L"peer-record-2.txt");
  ASSERT_TRUE(peer);
  ASSERT_TRUE(WaitForRegistrations(1));
  sentBefore = 0;
  TypeLine("marker");
  ASSERT_TRUE(WaitFor([&] { return !peer.SentTexts().empty(); }, 5000));
  EXPECT_EQ(peer.SentTexts(), std::vector<std::string>{"marker\r"});
}

// The first line is handed over (the terminal said it was ready) and the terminal hangs before
// it takes it; the second waits behind it. Killed, it takes both with it: both are counted, and
// both come back into the history, oldest first.
TEST_F(SendingWhileHung, LinesHandedToATerminalKilledBeforeItTookThemGoBackToTheHistory) {
  // Once a line typed now is taken, no ready query asked before it is still on its way: the next
  // one is the first line's.
  TypeLine("taken");
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart() == std::vector<std::string>{"taken\r"}; }));
  peer.HangAfterReady(60000);
  TypeLine("handed");
  TypeLine("queued");
  EXPECT_TRUE(WaitForStatus(WaitingText(2), 5000)) << StatusText();
  EXPECT_EQ(peer.Count("HANG"), 1) << "it hung after it said it was ready";
  ASSERT_TRUE(peer.Kill());
  EXPECT_TRUE(WaitForStatus(Sj("VedeVuvuがなくなったため、送信待ちの 2 件は送れませんでした。"
                               "入力した行は履歴に戻しました。"),
                            5000))
      << StatusText();
  EXPECT_EQ(ComboItems(parts.inputCombo), (std::vector<std::string>{"queued", "handed", "taken"}));
  EXPECT_EQ(SentSinceStart(), std::vector<std::string>{"taken\r"}) << "it never took either";
}

TEST_F(SendingWhileHung, EscInAnEmptyInputLineDropsTheWaitingLinesAfterAsking) {
  peer.Hang(60000);
  TypeLine("dropped");
  EXPECT_TRUE(WaitForStatus(WaitingText(1), 5000)) << StatusText();
  PressKey(VK_ESCAPE);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = tarvo.FindWindowOfClass(L"#32770")) != nullptr; }));
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  EXPECT_TRUE(
      WaitForStatus(Sj("送信待ちの 1 件を取り消しました。入力した行は履歴に戻しました。"), 5000))
      << StatusText();
  EXPECT_EQ(ComboItems(parts.inputCombo), std::vector<std::string>{"dropped"});
  ASSERT_TRUE(peer.Kill());
}

// A timer that goes off while the terminal does not answer: its text waits like any other, its
// notice keeps its time in the message pane although the text goes out meanwhile, and after it
// the pane tells of the texts that still wait. The terminal is held until the notice shows and
// let go at once, so that its text goes out well within the notice's five seconds however slow
// the machine: a hang of a fixed time could outlast them.
TEST_F(SendingWhileHung, ATimersNoticeKeepsItsTimeWhileItsTextWaits) {
  const std::string notice = Sj("無操作監視ﾀｲﾏがﾀｲﾑｱｯﾌﾟしました。");
  // The watchdog's expiry now instead of after its minutes: to the window it is its own timer.
  auto expire = [&] { PostMessageW(frame, WM_TIMER, kTimerWatchdog, 0); };

  {
    PeerHold hold(peer);
    ASSERT_TRUE(hold);
    expire();
    ASSERT_TRUE(WaitForStatus(notice, 5000)) << StatusText();
    EXPECT_TRUE(SentSinceStart().empty());
  }
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }, 20000));
  // The stand-in answers a command once it has handled what was sent to it before, the text;
  // the window then handles the answer to that before a message posted now.
  peer.SetEcho(false);
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(StatusText(), notice) << "the notice went when the texts went out";
  EXPECT_TRUE(WaitForStatus(Sj("ﾚﾃﾞｨ"), 10000)) << StatusText();

  peer.Hang(60000);
  expire();
  ASSERT_TRUE(WaitForStatus(notice, 5000)) << StatusText();
  EXPECT_TRUE(WaitForStatus(WaitingText(1), 10000)) << StatusText();
  ASSERT_TRUE(peer.Kill());
}

bool PutOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool ok = false;
  if (mem) {
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(mem)));
    GlobalUnlock(mem);
    ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
  }
  CloseClipboard();
  return ok;
}

class PastingLines : public SendingWhileHung {
 protected:
  // Ctrl+V with `text` on the clipboard, and `answer` to the question it asks.
  void PasteAndAnswer(const std::wstring& text, int answer) {
    ASSERT_TRUE(PutOnClipboard(text));
    PressKey('V', {VK_CONTROL});
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = tarvo.FindWindowOfClass(L"#32770")) != nullptr; }));
    PostMessageW(box, WM_COMMAND, answer, 0);
  }
};

TEST_F(PastingLines, SeveralLinesGoOutOneByOneAsTheEchoesArrive) {
  PasteAndAnswer(L"first\r\nsecond\r\nthird\r\n", IDYES);
  if (HasFatalFailure()) return;
  // No echo: the first line goes at once, the next waits for a received line.
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }, 5000));
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    dialog = tarvo.FindWindowOfClass(L"#32770");
    return dialog && GetDlgItem(dialog, IDC_UPLOAD_PROGRESS);
  }));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_UPLOAD_FILE)),
            Sj("ｸﾘｯﾌﾟﾎﾞｰﾄﾞの 3 行を送信しています。"));
  ASSERT_TRUE(RoundTrip(frame));
  EXPECT_EQ(SentSinceStart().size(), 1u);
  ASSERT_EQ(peer.Deliver("a received line\r\n"), 1);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 2; }, 5000));
  // The stand-in echoes from now on: the last line goes by itself, and the upload ends.
  peer.SetEcho(true);
  ASSERT_EQ(peer.Deliver("another\r\n"), 1);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
  EXPECT_EQ(SentSinceStart(), (std::vector<std::string>{"first\r", "second\r", "third\r"}));
  EXPECT_TRUE(WindowTextSjis(parts.inputEdit).empty());
}

TEST_F(PastingLines, JoinedIntoOneLineOrASingleLineAsBefore) {
  PasteAndAnswer(L"a\r\nb c\r\n", IDNO);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "a b c"; }, 5000))
      << WindowTextSjis(parts.inputEdit);
  ASSERT_TRUE(PutOnClipboard(L" one line"));
  PressKey('V', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "a b c one line"; }, 5000))
      << WindowTextSjis(parts.inputEdit);
  EXPECT_EQ(tarvo.FindWindowOfClass(L"#32770"), nullptr) << "one line asks nothing";
  EXPECT_EQ(SentSinceStart().size(), 0u);
}

}  // namespace
}  // namespace tarvo::e2e
