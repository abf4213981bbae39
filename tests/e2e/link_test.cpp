// The terminal link against the VedeVuvu stand-in, every poll and every block driven step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/link_fixture.h"

namespace tarvo::e2e {
namespace {

using win::TerminalLink;

class LinkTest : public LinkHostTest {
 protected:
  // The registration is not waited for: once the stand-in answers a message sent after it, it
  // has taken it.
  int Registrations() const {
    EXPECT_TRUE(RoundTrip(FindWindowW(win::kVedevuvuClassName, nullptr)));
    return peer.Count("REGISTER");
  }
};

TEST_F(LinkTest, RegistersOncePerAppearanceAndShowsTheStatusTexts) {
  EXPECT_FALSE(link.OnTimer(1)) << "other timers are not the link's";
  Poll();
  Poll();
  Poll();
  EXPECT_EQ(Registrations(), 1);
  EXPECT_TRUE(link.IsConnected());
  EXPECT_EQ(host.statuses, (std::vector<unsigned>{IDS_VEDEVUVU_CONNECTED}));

  peer.Hide(true);
  Poll();
  Poll();
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(host.statuses,
            (std::vector<unsigned>{IDS_VEDEVUVU_CONNECTED, IDS_VEDEVUVU_DISCONNECTED}));

  peer.Hide(false);
  Poll();
  Poll();
  EXPECT_EQ(Registrations(), 2);
  EXPECT_EQ(host.statuses, (std::vector<unsigned>{IDS_VEDEVUVU_CONNECTED, IDS_VEDEVUVU_DISCONNECTED,
                                                  IDS_VEDEVUVU_CONNECTED}));
  for (const auto& e : peer.Events()) {
    if (e.kind == "REGISTER") {
      EXPECT_EQ(e.arg, RecordedWindow(m_hHost));
    }
  }

  link.OnDestroy();
  ASSERT_EQ(peer.Count("UNREGISTER"), 1);
  EXPECT_EQ(peer.Events().back().arg, RecordedWindow(m_hHost));
}

TEST_F(LinkTest, UnregistersOnlyWhenConnectedAndThePeerIsThere) {
  // Gone at exit, not yet noticed by a poll: still marked connected, but nobody to tell.
  Poll();
  peer.Hide(true);
  link.OnDestroy();
  peer.Hide(false);
  EXPECT_EQ(peer.Count("UNREGISTER"), 0) << "gone at exit";

  // Gone, noticed, and back without a poll since: the window exists but nothing is registered.
  TerminalLink second;
  second.Attach(m_hHost, &host);
  second.OnTimer(win::TIMER_LINKPOLL);
  peer.Hide(true);
  second.OnTimer(win::TIMER_LINKPOLL);
  peer.Hide(false);
  second.OnDestroy();
  EXPECT_EQ(peer.Count("UNREGISTER"), 0) << "back but not registered again";
  EXPECT_EQ(Registrations(), 2);
}

TEST_F(LinkTest, SendsTheExactBytesAndDropsWhatCannotBeDelivered) {
  std::string withZero("a\0b\r", 4);
  const std::vector<std::string> texts = {"/EC OFF\r", Sj("こんにちは、ﾃｽﾄです\r"), withZero,
                                          std::string(5000, 'x') + "\r", "\r"};
  // Before any poll: registering is not needed. A stand-in slow to answer its first messages
  // makes them wait in the outbox for a moment.
  for (const auto& t : texts) EXPECT_TRUE(Accepted(link.SendText(t)));
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 10000));
  // (Compared without printing: the long text would bury the report.)
  EXPECT_TRUE(peer.SentTexts() == texts) << peer.SentTexts().size() << " texts recorded";
  for (const auto& e : peer.Events()) {
    if (e.kind != "SENDTEXT") continue;
    // wParam is the length without the zero; all of it was readable.
    EXPECT_EQ(e.arg, std::to_string(e.bytes.size()) + " " + std::to_string(e.bytes.size()));
  }

  EXPECT_EQ(link.SendText(""), SendResult::kSent) << "nothing to send";
  peer.SetReady(false);
  // Refused at once, or, should the answer be slow, when it comes.
  const SendResult refused = link.SendText("dropped\r");
  EXPECT_TRUE(refused == SendResult::kRefused || refused == SendResult::kWaiting);
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 5000));
  peer.SetReady(true);
  peer.Hide(true);
  EXPECT_EQ(link.SendText("dropped too\r"), SendResult::kNoTerminal);
  peer.Hide(false);
  EXPECT_TRUE(peer.SentTexts() == texts) << peer.SentTexts().size() << " texts recorded";
  // Each text that reached the terminal was told once as in its hands; the others never.
  EXPECT_TRUE(host.handed == texts) << host.handed.size() << " texts told as handed over";
}

TEST_F(LinkTest, BlocksCutAnywhereMakeWholeLines) {
  Poll();
  const std::string text = Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは\r\n－ JOB番号123のユーザー(ABC12345)\r\n次");
  // Every cut point, inside lines and between the two bytes of a character.
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    host.lines.clear();
    ASSERT_EQ(peer.Deliver(text.substr(0, cut)), 1);
    ASSERT_EQ(peer.Deliver(text.substr(cut)), 1);
    ASSERT_EQ(host.lines.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(host.lines[0], Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは\r\n"));
    EXPECT_EQ(host.lines[1], Sj("－ JOB番号123のユーザー(ABC12345)\r\n"));
    EXPECT_EQ(link.ReceiveBuffer(), Sj("次"));
    ASSERT_EQ(peer.Deliver("\n"), 1);  // finish the line for the next round
  }
}

TEST_F(LinkTest, ReadsABlockOnlyToItsZeroByteOrItsMappedSize) {
  Poll();
  struct Case {
    const char* name;
    std::string block;
    bool raw;  // delivered without a terminating zero
    std::string taken;
  };
  const std::vector<Case> cases = {
      {"zero inside", std::string("abc\0def\r\n", 9), false, "abc"},
      {"no zero, short", "12345", true, "12345"},
      // A whole page with no zero byte: reading on would run off the end of the view.
      {"no zero, a whole page", std::string(4096, 'x'), true, std::string(4096, 'x')},
      {"no zero, over a page", std::string(4097, 'y'), true, std::string(4097, 'y')},
  };
  for (const auto& c : cases) {
    host.lines.clear();
    ASSERT_EQ(c.raw ? peer.DeliverRaw(c.block) : peer.Deliver(c.block), 1) << c.name;
    // The mapping was duplicated for this one message: the link closes it.
    EXPECT_FALSE(GetHandleInformation(LastReceivedHandle(), nullptr)) << c.name;
    ASSERT_EQ(peer.Deliver("\r\n"), 1);
    ASSERT_EQ(host.lines.size(), 1u) << c.name;
    EXPECT_EQ(host.lines[0].size(), c.taken.size() + 2) << c.name;
    EXPECT_TRUE(host.lines[0] == c.taken + "\r\n") << c.name;
  }
}

TEST_F(LinkTest, IgnoresAHandleThatIsNoReadableMapping) {
  Poll();
  ASSERT_EQ(peer.Deliver("before "), 1);
  const int callsBefore = host.calls;
  for (auto kind : {peer::kEventHandle, peer::kBogusValue, peer::kUnmappableMapping}) {
    ASSERT_EQ(peer.DeliverBadHandle(kind), 1) << int(kind);
    if (kind == peer::kEventHandle) {
      // Not ours to close: a handle we cannot vouch for is left alone.
      HANDLE h = LastReceivedHandle();
      EXPECT_TRUE(GetHandleInformation(h, nullptr));
      CloseHandle(h);
    }
  }
  EXPECT_EQ(host.calls, callsBefore);
  EXPECT_EQ(link.ReceiveBuffer(), "before ");
  ASSERT_EQ(peer.Deliver("after\r\n"), 1);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"before after\r\n"}));
}

// The stand-in itself, as the demo and upload pacing rely on it.
TEST_F(LinkTest, PeerEchoesSentLinesWhenAsked) {
  Poll();
  ASSERT_TRUE(Accepted(link.SendText("quiet\r")));
  // Taken before the echo is switched on, also when it had to wait.
  ASSERT_TRUE(WaitFor([&] { return link.Waiting() == 0; }, 5000));
  peer.SetEcho(true);
  ASSERT_TRUE(Accepted(link.SendText(Sj("一行目\r二行目\r"))));
  ASSERT_TRUE(WaitFor([&] { return host.lines.size() >= 2; }, 5000));
  EXPECT_EQ(host.lines, (std::vector<std::string>{Sj("一行目\r\n"), Sj("二行目\r\n")}));
}

TEST_F(LinkTest, PeerReplaysATranscriptInBlocksCutAnywhere) {
  std::string transcript;
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    expected.push_back(Sj("(1,ﾊﾝﾄﾞﾙ)行") + std::to_string(i) + Sj("です。よろしく\r\n"));
    transcript += expected.back();
  }
  ASSERT_TRUE(WriteFileBytes(folder.File(L"chat.sjis"), transcript));
  peer = PeerProcess();
  peer = PeerProcess::Start(
      folder, {L"--replay", folder.File(L"chat.sjis"), L"--block", L"1-9", L"--interval", L"1"});
  ASSERT_TRUE(peer);
  Poll();
  ASSERT_TRUE(WaitFor([&] { return peer.Count("REPLAY-END") == 1; }, 30000));
  EXPECT_EQ(host.lines, expected);
  EXPECT_TRUE(link.ReceiveBuffer().empty());
  EXPECT_GT(host.calls, 40) << "delivered in blocks smaller than a line";
}

}  // namespace
}  // namespace tarvo::e2e
