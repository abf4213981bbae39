// The outbox against a terminal that can answer, hang, refuse and go away: texts arrive in the
// order they were sent and each once, waiting ones go out when the terminal answers, and none of
// them reaches a terminal that came after the one they waited for.
#include "core/link/outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

// A terminal as the link sees it. Hung: calls are not answered, but what is handed over stays in
// its queue and arrives when it wakes, as a real terminal's messages do.
class FakeTerminal : public ITerminalCalls {
 public:
  std::uintptr_t window = 1;  // 0: not there
  bool hung = false;
  bool ready = true;
  bool memory = true;
  std::vector<std::string> arrived;  // taken by the terminal, in order
  std::vector<std::string> pending;  // handed over while hung
  int probes = 0;
  int releases = 0;
  int calls = 0;

  std::uintptr_t FindTerminal() override { return window; }
  Answer QueryReady(std::uintptr_t, unsigned) override {
    ++calls;
    if (hung) return Answer::kNoAnswer;
    return ready ? Answer::kYes : Answer::kNo;
  }
  Answer HandOver(std::uintptr_t, const std::string& text, unsigned) override {
    ++calls;
    if (!memory) return Answer::kNo;
    if (hung) {
      pending.push_back(text);
      return Answer::kNoAnswer;
    }
    arrived.push_back(text);
    return Answer::kYes;
  }
  bool Probe(std::uintptr_t) override {
    ++probes;
    return true;
  }
  void ReleaseTaken() override { ++releases; }

  // The terminal wakes: what was handed over arrives, then it answers the probe.
  void Wake(Outbox& outbox) {
    hung = false;
    arrived.insert(arrived.end(), pending.begin(), pending.end());
    pending.clear();
    outbox.OnProbeAnswer(window, ready);
  }
};

class Listener : public IOutboxListener {
 public:
  std::vector<std::size_t> waiting;
  struct NotSent {
    NotSentReason reason;
    std::size_t count;
    std::vector<std::string> typed;
  };
  std::vector<NotSent> notSent;
  void OnWaitingChanged(std::size_t n) override { waiting.push_back(n); }
  void OnNotSent(NotSentReason r, std::size_t n, const std::vector<std::string>& typed) override {
    notSent.push_back({r, n, typed});
  }
};

class OutboxTest : public ::testing::Test {
 protected:
  FakeTerminal terminal;
  Listener listener;
  Outbox outbox{terminal, listener};
};

TEST_F(OutboxTest, AnsweringTerminalTakesEachTextAtOnceInOrder) {
  EXPECT_EQ(outbox.Send(""), SendResult::kSent);
  EXPECT_EQ(terminal.calls, 0) << "an empty text needs no call";
  for (const char* t : {"a\r", "b\r", "c\r"}) EXPECT_EQ(outbox.Send(t), SendResult::kSent);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"a\r", "b\r", "c\r"}));
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_TRUE(listener.waiting.empty()) << "nothing ever waited";
}

TEST_F(OutboxTest, HungTerminalQueuesInOrderAndTakesEachOnceWhenItAnswers) {
  ASSERT_EQ(outbox.Send("first\r"), SendResult::kSent);
  terminal.hung = true;
  EXPECT_EQ(outbox.Send("one\r", "one"), SendResult::kWaiting);
  const int callsAfterFirstWait = terminal.calls;
  EXPECT_EQ(outbox.Send("two\r", "two"), SendResult::kWaiting);
  EXPECT_EQ(outbox.Send("three\r"), SendResult::kWaiting);
  EXPECT_EQ(terminal.calls, callsAfterFirstWait) << "behind a waiting text nothing waits again";
  EXPECT_EQ(terminal.probes, 1) << "one probe asks for all of them";
  EXPECT_EQ(outbox.Waiting(), 3u);
  outbox.OnPoll();
  EXPECT_EQ(terminal.probes, 1) << "the probe is still under way";

  terminal.Wake(outbox);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"first\r", "one\r", "two\r", "three\r"}));
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_EQ(listener.waiting, (std::vector<std::size_t>{1, 2, 3, 0}));
  EXPECT_TRUE(listener.notSent.empty());
}

TEST_F(OutboxTest, TextHandedOverToATerminalThatStopsAnsweringIsNeverHandedOverAgain) {
  // Ready answered, then the terminal hangs before it takes the text.
  struct HangsOnHandOver : FakeTerminal {
    bool once = true;
    Answer HandOver(std::uintptr_t w, const std::string& text, unsigned ms) override {
      if (std::exchange(once, false)) hung = true;
      return FakeTerminal::HandOver(w, text, ms);
    }
  } hanging;
  Outbox box(hanging, listener);
  EXPECT_EQ(box.Send("x\r"), SendResult::kWaiting);
  EXPECT_EQ(box.Waiting(), 1u);
  EXPECT_EQ(box.Queued(), 0u);
  EXPECT_EQ(box.Send("y\r"), SendResult::kWaiting);
  hanging.Wake(box);
  EXPECT_EQ(hanging.arrived, (std::vector<std::string>{"x\r", "y\r"}));
  EXPECT_GE(hanging.releases, 1) << "the link lets go of its copy only once it was taken";
  EXPECT_EQ(box.Waiting(), 0u);
}

TEST_F(OutboxTest, NotReadyIsARefusalNotBusyness) {
  terminal.ready = false;
  EXPECT_EQ(outbox.Send("no\r"), SendResult::kRefused);
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_TRUE(terminal.arrived.empty());

  // Waiting texts answered with "not ready" when the terminal wakes are refused too.
  terminal.ready = true;
  terminal.hung = true;
  ASSERT_EQ(outbox.Send("a\r", "a"), SendResult::kWaiting);
  ASSERT_EQ(outbox.Send("b\r"), SendResult::kWaiting);
  terminal.ready = false;
  terminal.Wake(outbox);
  EXPECT_TRUE(terminal.arrived.empty());
  ASSERT_EQ(listener.notSent.size(), 1u);
  EXPECT_EQ(listener.notSent[0].reason, NotSentReason::kRefused);
  EXPECT_EQ(listener.notSent[0].count, 2u);
  EXPECT_EQ(listener.notSent[0].typed, std::vector<std::string>{"a"});
  EXPECT_EQ(listener.waiting.back(), 0u);
}

TEST_F(OutboxTest, TerminalGoneTakesTheWaitingTextsAndALaterOneGetsNone) {
  struct Case {
    const char* name;
    std::uintptr_t after;  // 0: gone; else a new terminal in its place
    bool byPoll;           // noticed by the poll, or by the next text
  };
  for (const Case& c : {Case{"gone, poll", 0, true}, Case{"replaced, poll", 2, true},
                        Case{"replaced, next text", 2, false}}) {
    SCOPED_TRACE(c.name);
    FakeTerminal t;
    Listener l;
    Outbox box(t, l);
    t.hung = true;
    ASSERT_EQ(box.Send("one\r", "one"), SendResult::kWaiting);
    ASSERT_EQ(box.Send("/P 1 two\r", " two"), SendResult::kWaiting);
    t.window = c.after;
    t.hung = false;
    t.pending.clear();  // died with the old process
    if (c.byPoll) {
      box.OnPoll();
    } else {
      EXPECT_EQ(box.Send("new\r"), SendResult::kSent);
    }
    ASSERT_EQ(l.notSent.size(), 1u);
    EXPECT_EQ(l.notSent[0].reason, NotSentReason::kGone);
    EXPECT_EQ(l.notSent[0].count, 2u);
    EXPECT_EQ(l.notSent[0].typed, (std::vector<std::string>{"one", " two"}));
    EXPECT_EQ(box.Waiting(), 0u);
    // A late answer from the old terminal sends nothing anywhere.
    box.OnProbeAnswer(1, true);
    EXPECT_EQ(t.arrived, c.byPoll ? std::vector<std::string>{} : std::vector<std::string>{"new\r"});
  }
}

TEST_F(OutboxTest, DropDiscardsWhatWaitsButNotWhatWasHandedOver) {
  terminal.hung = true;
  EXPECT_EQ(outbox.Drop(), 0u);
  EXPECT_TRUE(listener.notSent.empty());
  ASSERT_EQ(outbox.Send("a\r", "a"), SendResult::kWaiting);
  ASSERT_EQ(outbox.Send("b\r"), SendResult::kWaiting);
  EXPECT_EQ(outbox.Drop(), 2u);
  ASSERT_EQ(listener.notSent.size(), 1u);
  EXPECT_EQ(listener.notSent[0].reason, NotSentReason::kDropped);
  EXPECT_EQ(listener.notSent[0].typed, std::vector<std::string>{"a"});
  EXPECT_EQ(outbox.Waiting(), 0u);
  terminal.Wake(outbox);
  EXPECT_TRUE(terminal.arrived.empty());
  // The next text goes out at once.
  EXPECT_EQ(outbox.Send("c\r"), SendResult::kSent);
  EXPECT_EQ(terminal.arrived, std::vector<std::string>{"c\r"});
}

TEST_F(OutboxTest, ExitFlushWaitsOnlyTheTimeItIsGiven) {
  // Answering again: everything goes.
  terminal.hung = true;
  ASSERT_EQ(outbox.Send("a\r"), SendResult::kWaiting);
  ASSERT_EQ(outbox.Send("bye\r"), SendResult::kWaiting);
  terminal.hung = false;
  outbox.Flush([] { return 2000; });
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"a\r", "bye\r"}));
  EXPECT_TRUE(listener.notSent.empty());

  // Still hung: one bounded try, then what is left is not sent.
  terminal.arrived.clear();
  terminal.hung = true;
  ASSERT_EQ(outbox.Send("c\r"), SendResult::kWaiting);
  int asked = 0;
  outbox.Flush([&] { return ++asked == 1 ? 2000 : 0; });
  EXPECT_TRUE(terminal.arrived.empty());
  ASSERT_EQ(listener.notSent.size(), 1u);
  EXPECT_EQ(listener.notSent[0].reason, NotSentReason::kExit);
  EXPECT_EQ(outbox.Queued(), 0u);
}

TEST_F(OutboxTest, NoSharedMemoryDropsOnlyThatText) {
  terminal.memory = false;
  EXPECT_EQ(outbox.Send("a\r"), SendResult::kFailed);
  EXPECT_FALSE(Accepted(SendResult::kFailed));
  terminal.memory = true;
  EXPECT_EQ(outbox.Send("b\r"), SendResult::kSent);
  EXPECT_EQ(terminal.arrived, std::vector<std::string>{"b\r"});
}

}  // namespace
}  // namespace tarvo
