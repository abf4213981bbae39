// Tarvo95 and the VedeVuvu stand-in together: registration and status texts, the start-up and
// exit texts, and received blocks as the log file shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "win/link/terminal_link.h"

namespace tarvo::e2e {
namespace {

class Polling : public TarvoTest {};

TEST_F(Polling, RegistersOncePerAppearanceWithTheStatusTexts) {
  StartPeer();
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(1));
  EXPECT_TRUE(WaitForStatus(ConnectedText())) << StatusText();
  // Later polls find the same terminal and leave it alone. They are brought about here as the
  // poll timer brings them about, and are over once a message posted after them is handled.
  for (int i = 0; i < 3; ++i) PostMessageW(frame, WM_TIMER, win::TIMER_LINKPOLL, 0);
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(peer.Count("REGISTER"), 1);

  peer.Hide(true);
  EXPECT_TRUE(WaitForStatus(DisconnectedText())) << StatusText();
  peer.Hide(false);
  ASSERT_TRUE(WaitForRegistrations(2));
  EXPECT_TRUE(WaitForStatus(ConnectedText())) << StatusText();
  for (const auto& e : peer.Events()) {
    if (e.kind == "REGISTER") {
      EXPECT_EQ(e.arg, RecordedWindow(frame));
    }
  }

  // The terminal program closed and started again: a new window, registered anew.
  ASSERT_TRUE(peer.Proc().Close());
  EXPECT_TRUE(WaitForStatus(DisconnectedText())) << StatusText();
  StartPeer();
  ASSERT_TRUE(WaitForRegistrations(3));
  EXPECT_TRUE(WaitForStatus(ConnectedText())) << StatusText();

  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(peer.Count("REGISTER"), 3);
  ASSERT_EQ(peer.Count("UNREGISTER"), 1);
  EXPECT_EQ(peer.Events().back().arg, RecordedWindow(frame));
}

TEST_F(Polling, NothingIsSentAtExitWhenTheTerminalHasGone) {
  StartPeer();
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(1));
  peer.Hide(true);
  ASSERT_TRUE(WaitForStatus(DisconnectedText())) << StatusText();
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(peer.Count("UNREGISTER"), 0);
  // The exit text had nobody to go to and is lost.
  EXPECT_EQ(peer.SentTexts(), std::vector<std::string>{"/EC OFF\r"});
  peer.Hide(false);
}

class Texts : public TarvoTest {};

TEST_F(Texts, StartUpTextAtStartAndExitTextAtClose) {
  struct Case {
    const char* name;
    std::optional<std::wstring> begin, exit;  // profile values; none = default
    std::vector<std::wstring> peerArgs;
    std::vector<std::string> expected;  // every text the terminal receives
  };
  const std::vector<Case> cases = {
      {"defaults", std::nullopt, std::nullopt, {}, {"/EC OFF\r", "/E\r"}},
      {"escapes and Japanese",
       WideFromUtf8("こんにちは\\r/U\\r"),
       WideFromUtf8("またね\\t\\\\\\r"),
       {},
       {Sj("こんにちは\r/U\r"), Sj("またね\t\\\r")}},
      {"empty start-up text", L"", std::nullopt, {}, {"/E\r"}},
      {"terminal not ready", std::nullopt, std::nullopt, {L"--not-ready"}, {}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    profile::Clear();
    if (c.begin) profile::WriteString(L"Begin & Exit", L"Begin Send Text", *c.begin);
    if (c.exit) profile::WriteString(L"Begin & Exit", L"Exit Send Text", *c.exit);
    peer = PeerProcess::Start(folder, c.peerArgs, L"record" + std::to_wstring(++round) + L".txt");
    ASSERT_TRUE(peer);
    ASSERT_TRUE(StartTarvo());
    ASSERT_TRUE(WaitForRegistrations(1));
    ASSERT_TRUE(CloseTarvo());
    EXPECT_EQ(peer.SentTexts(), c.expected);
    const auto events = peer.Events();
    ASSERT_FALSE(events.empty());
    // The start-up text goes out while the window is being created, before the first poll.
    if (c.begin != L"" && !c.expected.empty()) {
      ASSERT_GE(events.size(), 3u);
      EXPECT_EQ(events[1].kind, "SENDTEXT");
      EXPECT_EQ(events[2].kind, "REGISTER");
    }
    // The exit text goes out before the link unregisters.
    EXPECT_EQ(events.back().kind, "UNREGISTER");
    if (!c.expected.empty() && events.size() >= 2) {
      EXPECT_EQ(events[events.size() - 2].bytes, c.expected.back());
    }
    peer = PeerProcess();
  }
}

class Receiving : public TarvoTest {
 protected:
  void StartBoth() {
    UseLogFolder();
    StartPeer();
    ASSERT_TRUE(StartTarvo());
    ASSERT_TRUE(WaitForRegistrations(1));
  }
  void Deliver(std::string_view text) { ASSERT_EQ(peer.Deliver(text), 1); }
};

TEST_F(Receiving, BlocksCutInsideLinesAndCharactersMakeWholeLines) {
  StartBoth();
  const std::vector<std::string> lines = {
      Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは、みなさん"),
      Sj(" 123    1  ABC12345 ﾊﾝﾄﾞﾙ"),
      Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"),
      Sj("長い行です。") + std::string(70, 'x') + Sj("ここで折り返しても文字は割れません。"),
      "a line ending in LF alone",
  };
  std::string stream;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    stream += lines[i] + (i + 1 == lines.size() ? "\n" : "\r\n");
  }
  stream += Sj("終わらない行");  // never completed: shown, but not logged
  std::vector<bool> insideCharacter(stream.size() + 1, false);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto b = static_cast<unsigned char>(stream[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) insideCharacter[++i] = true;
  }
  // Odd block sizes put the cuts inside lines and between the two bytes of characters.
  const std::size_t sizes[] = {1, 3, 7, 2, 13, 5, 11};
  std::size_t cutsInsideCharacters = 0;
  for (std::size_t pos = 0, i = 0; pos < stream.size(); ++i) {
    const std::size_t n = std::min(sizes[i % std::size(sizes)], stream.size() - pos);
    Deliver(stream.substr(pos, n));
    pos += n;
    cutsInsideCharacters += insideCharacter[pos];
  }
  EXPECT_GT(cutsInsideCharacters, 0u);
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(LoggedLines(), lines);
}

TEST_F(Receiving, BlocksAreTakenOnlyToAZeroByteOrTheMappingsEnd) {
  StartBoth();
  Deliver(std::string("abc\0not this\r\n", 15));
  Deliver("def\r\n");
  // A whole page with no zero byte: reading on would run off the end of the shared memory.
  ASSERT_EQ(peer.DeliverRaw(std::string(4096, 'x')), 1);
  Deliver("\r\n");
  ASSERT_EQ(peer.DeliverRaw("raw\r\n"), 1);
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"abcdef", std::string(4096, 'x'), "raw"}));
}

TEST_F(Receiving, AHandleThatIsNoReadableMappingIsIgnored) {
  StartBoth();
  Deliver("before ");
  for (auto kind : {peer::kEventHandle, peer::kBogusValue, peer::kUnmappableMapping}) {
    ASSERT_EQ(peer.DeliverBadHandle(kind), 1) << int(kind);
  }
  Deliver("after\r\n");
  ASSERT_TRUE(tarvo.IsRunning());
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"before after"});
}

}  // namespace
}  // namespace tarvo::e2e
