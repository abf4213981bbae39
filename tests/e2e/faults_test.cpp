// Faults from outside: hostile blocks, a terminal that hangs or vanishes, a session that ends
// while the terminal hangs, and a log folder or disk that fails. In each, nothing that was typed,
// received or set may be lost, and the program must go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/link_fixture.h"
#include "tests/e2e/peer_client.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"
#include "win/framework/shared_memory.h"
#include "win/link/terminal_link.h"

namespace tarvo::e2e {
namespace {

bool Open(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != FALSE;
}

// Blocks and sends the link must survive, with the link on its own.
class LinkFaults : public LinkHostTest {
 protected:
  void SetUp() override {
    LinkHostTest::SetUp();
    if (HasFatalFailure()) return;
    Poll();
    ASSERT_TRUE(link.IsConnected());
    host.statuses.clear();  // the connected text
  }
};

TEST_F(LinkFaults, HostileBlocksAreRefusedAndTheirHandlesClosed) {
  ASSERT_EQ(peer.Deliver("before "), 1);
  // Reserved pages only: mapping it works, reading it would fault.
  ASSERT_EQ(peer.DeliverBadHandle(peer::kReservedOnly), 1);
  EXPECT_FALSE(Open(LastReceivedHandle()))
      << "a mapping handed over is closed even when unreadable";
  ASSERT_EQ(peer.DeliverBadHandle(peer::kUnmappableMapping), 1);
  EXPECT_FALSE(Open(LastReceivedHandle())) << "a mapping that cannot be mapped is still closed";

  // One of our own mappings, named by its value: neither read as chat nor closed.
  win::MappingHandle ours = win::CreateTextMapping("our own text\r\n");
  ASSERT_TRUE(ours);
  ASSERT_EQ(peer.DeliverHandleValue(ours.Get()), 1);
  EXPECT_TRUE(Open(ours.Get()));
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(link.ReceiveBuffer(), "before ");
  EXPECT_TRUE(host.statuses.empty());

  ASSERT_EQ(peer.Deliver("after\r\n"), 1);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"before after\r\n"}));
}

TEST_F(LinkFaults, ABlockWithNoZeroByteIsCutAtTheBoundAndTheCutShown) {
  ASSERT_EQ(peer.DeliverBadHandle(peer::kHugeNoZero), 1);
  EXPECT_FALSE(Open(LastReceivedHandle()));
  EXPECT_EQ(link.ReceiveBuffer(), std::string(win::kMaxReceivedBlock, 'x'));
  EXPECT_EQ(host.statuses, (std::vector<unsigned>{IDS_RECEIVE_BLOCK_CUT}));
  ASSERT_EQ(peer.Deliver("\r\n"), 1);
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(host.lines[0].size(), win::kMaxReceivedBlock + 2);
}

TEST_F(LinkFaults, AHungTerminalCostsNoWaitAndTheTextsGoOutInOrderOnceWhenItWakes) {
  peer.Hang(6000);
  ULONGLONG longest = 0;
  for (const char* text : {"one\r", "two\r", "three\r"}) {
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(link.SendText(text), SendResult::kWaiting);
    longest = std::max(longest, GetTickCount64() - start);
  }
  // The bound is a tenth of a second; the rest is room for a slow machine.
  EXPECT_LT(longest, 1000u);
  EXPECT_EQ(link.Waiting(), 3u);
  ASSERT_FALSE(host.waiting.empty());
  EXPECT_EQ(host.waiting.back(), 3u);
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 20000));
  EXPECT_EQ(host.waiting.back(), 0u);
  EXPECT_EQ(peer.Count("AWAKE"), 1);
  EXPECT_EQ(peer.SentTexts(), (std::vector<std::string>{"one\r", "two\r", "three\r"}));
  EXPECT_TRUE(Accepted(link.SendText("after\r")));
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 5000));
  EXPECT_EQ(peer.SentTexts().back(), "after\r");
  EXPECT_TRUE(host.notSent.empty());
}

// The text goes out while the terminal answers, but it stops answering before it takes it: the
// text stays with it and arrives once it wakes, not lost while the link counts it as taken.
TEST_F(LinkFaults, ATextHandedToATerminalThatStopsAnsweringArrivesWhenItWakes) {
  peer.HangAfterReady(3000);
  EXPECT_EQ(link.SendText("one\r", "one"), SendResult::kWaiting);
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 20000));
  EXPECT_EQ(peer.Count("AWAKE"), 1);
  EXPECT_EQ(peer.SentTexts(), std::vector<std::string>{"one\r"});
  EXPECT_TRUE(host.notSent.empty());
}

TEST_F(LinkFaults, TextsWaitingForATerminalThatGoesAreNotSentToTheNextOne) {
  peer.Hang(60000);
  ASSERT_EQ(link.SendText("lost\r", "lost"), SendResult::kWaiting);
  ASSERT_TRUE(peer.Kill());
  ASSERT_TRUE(link.OnTimer(win::TIMER_LINKPOLL));
  EXPECT_EQ(host.notSent, (std::vector<std::string>{"lost"}));
  EXPECT_EQ(link.Waiting(), 0u);
  peer = PeerProcess::Start(folder, {}, L"peer-record-2.txt");
  ASSERT_TRUE(peer);
  ASSERT_TRUE(link.OnTimer(win::TIMER_LINKPOLL));
  // A stand-in just started may be slow to answer: the text then waits a moment.
  EXPECT_TRUE(Accepted(link.SendText("new\r")));
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 5000));
  EXPECT_EQ(peer.SentTexts(), std::vector<std::string>{"new\r"}) << [&] {
    std::string what = "not sent:";
    for (const std::string& t : host.notSent) what += " [" + t + "]";
    what += "\npeer's record:";
    for (const auto& e : peer.Events()) what += "\n  " + e.kind + " " + e.arg;
    return what;
  }();
}

// The terminal killed in the middle of a flood and started again.
class TerminalRestart : public TarvoTest {};

TEST_F(TerminalRestart, TarvoNoticesRegistersAgainAndLogsEveryLineReceived) {
  std::vector<std::string> transcript;
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    transcript.push_back("flood line " + std::to_string(i));
    text += transcript.back() + "\r\n";
  }
  ASSERT_TRUE(WriteFileBytes(folder.File(L"flood.txt"), text));
  UseLogFolder();
  StartPeer({L"--replay", folder.File(L"flood.txt"), L"--interval", L"1", L"--block", L"1-200"});
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(1));
  // Killed once some of the flood is on disk.
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto files = ListFiles(logFolder, L"*.log");
        return files.size() == 1 && ReadFileBytes(files[0]).value_or("").size() > 4096;
      },
      20000));
  // Killed outright, not closed: it gets no chance to tidy up.
  HANDLE victim = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, peer.Proc().Id());
  ASSERT_NE(victim, nullptr);
  TerminateProcess(victim, 1);
  WaitForSingleObject(victim, 10000);
  CloseHandle(victim);
  EXPECT_TRUE(WaitForStatus(DisconnectedText()));
  peer = PeerProcess::Start(folder, {}, L"peer-record-2.txt");
  ASSERT_TRUE(peer);
  EXPECT_TRUE(WaitForRegistrations(1));
  EXPECT_TRUE(WaitForStatus(ConnectedText()));
  ASSERT_EQ(peer.Deliver("\r\nafter the restart\r\n"), 1);
  ASSERT_TRUE(CloseTarvo());

  const auto logged = LoggedLines();
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged.back(), "after the restart");
  // Every line of the flood up to the kill, in order, then what was left of the line the kill
  // cut short.
  const std::size_t whole = logged.size() - 2;
  ASSERT_LT(whole, transcript.size());
  for (std::size_t i = 0; i < whole; ++i) ASSERT_EQ(logged[i], transcript[i]) << i;
  std::string rest = logged[whole];
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();  // the kill fell between CR and LF
  EXPECT_EQ(transcript[whole].rfind(rest, 0), 0u) << rest;
}

// Log-off as the system does it, with the terminal hung: everything is saved without waiting for
// the terminal.
class LogOff : public TarvoTest {};

TEST_F(LogOff, SettingsAndTheLogEndLineAreWrittenWhileTheTerminalHangs) {
  UseLogFolder();
  profile::WriteString(L"Begin & Exit", L"Exit Send Text", L"bye\\r");
  StartPeer();
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(1));
  ASSERT_EQ(peer.Deliver("the last line\r\n"), 1);
  peer.Hang(60000);
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(frame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                  10000, &answer));
  EXPECT_EQ(answer, TRUE);
  SendMessageTimeoutW(frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 15000, &answer);
  DWORD code = 0;
  ASSERT_TRUE(tarvo.WaitExit(20000, &code));
  EXPECT_EQ(peer.Count("AWAKE"), 0) << "the program did not wait for the terminal";
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"the last line"}));
  EXPECT_TRUE(profile::ReadString(L"Begin & Exit", L"Begin Send Text").has_value());
  EXPECT_TRUE(profile::ReadInt(L"Window", L"X Position").has_value());
}

// A log folder that goes away and comes back, and a disk that fills up: the held text is
// written once space returns, none of it twice.
class LogFaults : public TarvoTest {
 protected:
  bool Failing() const { return StatusText().find(Sj("に書き込めません")) != std::string::npos; }
};

TEST_F(LogFaults, FolderRemovedAndMadeAgain) {
  UseLogFolder();
  StartPeer();
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(1));
  ASSERT_EQ(peer.Deliver("before\r\n"), 1);
  // A quiet chat reaches the disk within seconds.
  std::wstring file;
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto files = ListFiles(logFolder, L"*.log");
        if (files.size() != 1) return false;
        file = files[0];
        return ReadFileBytes(file).value_or("").find("before\r\n") != std::string::npos;
      },
      15000));
  const std::wstring away = logFolder + L"-away";
  ASSERT_TRUE(MoveFileW(logFolder.c_str(), away.c_str()));
  ASSERT_EQ(peer.Deliver("while it was gone\r\n"), 1);
  EXPECT_TRUE(WaitFor([&] { return Failing(); }, 15000)) << StatusText();
  ASSERT_TRUE(CreateDirectoryW(logFolder.c_str(), nullptr));
  EXPECT_TRUE(WaitFor([&] { return !Failing(); }, 15000)) << "the status text clears";
  EXPECT_TRUE(WaitFor(
      [&] { return ReadFileBytes(file).value_or("").rfind("while it was gone\r\n", 0) == 0; },
      15000));
  ASSERT_TRUE(CloseTarvo());
  const std::string now = ReadFileBytes(file).value_or("");
  EXPECT_EQ(now.rfind("while it was gone\r\n==== End Log", 0), 0u) << now;
}

TEST_F(LogFaults, FullDiskLosesNothingAndWritesNothingTwice) {
  // The shipped program has no way to meet a full disk on demand; its test build has.
  ASSERT_TRUE(folder.UseTestBuild()) << "no test build of the program";
  UseLogFolder();
  const std::wstring flag = folder.File(L"disk-full.txt");
  // The disk takes 7 bytes of each write, then is full.
  ASSERT_TRUE(WriteFileBytes(flag, "7"));
  SetEnvironmentVariableW(L"TARVO_FAULT_DISK_FULL", flag.c_str());
  StartPeer();
  const bool started = StartTarvo();
  SetEnvironmentVariableW(L"TARVO_FAULT_DISK_FULL", nullptr);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WaitForRegistrations(1));
  std::vector<std::string> lines;
  std::string block;
  for (int i = 0; i < 50; ++i) {
    lines.push_back("full disk line " + std::to_string(i));
    block += lines.back() + "\r\n";
  }
  ASSERT_EQ(peer.Deliver(block), 1);
  EXPECT_TRUE(WaitFor([&] { return Failing(); }, 15000)) << StatusText();
  ASSERT_TRUE(DeleteFileW(flag.c_str()));
  EXPECT_TRUE(WaitFor([&] { return !Failing(); }, 15000)) << "the status text clears";
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(LoggedLines(), lines);
}

}  // namespace
}  // namespace tarvo::e2e
