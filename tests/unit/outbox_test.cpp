// The outbox against a terminal that can answer, hang, refuse and go away: texts arrive in the
// order they were sent and each once, waiting ones go out when the terminal answers, and none of
// them reaches a terminal that came after the one they waited for.
#include "core/link/outbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

// A terminal as the link sees it. Hung: calls are not answered, but what is handed over and the
// probes stay in its queue and are taken, in order, when it wakes, as a real terminal's messages
// are. A probe's answer travels back as a message of its own: it reaches the outbox only when the
// test delivers it (Answer), so that it can come late.
class FakeTerminal : public ITerminalCalls {
 public:
  std::uintptr_t window = 1;  // 0: not there
  bool hung = false;
  bool ready = true;
  bool memory = true;
  // The next ready query is answered, and then the terminal stops answering before it takes
  // anything more.
  bool hangAfterReady = false;
  // The window goes between the look-up and the next call of that kind.
  bool goneAtQuery = false;
  bool goneAtHandOver = false;
  // Runs inside the next hand-over, as messages handled while the link waits for it do.
  std::function<void()> duringHandOver;
  std::vector<std::string> arrived;  // taken by the terminal, in order
  int probes = 0;
  int releases = 0;
  int calls = 0;

  std::uintptr_t FindTerminal() override { return window; }
  Answer QueryReady(std::uintptr_t, unsigned) override {
    ++calls;
    if (std::exchange(goneAtQuery, false)) {
      Vanish();
      return Answer::kGone;
    }
    if (hung) return Answer::kNoAnswer;
    if (std::exchange(hangAfterReady, false)) hung = true;
    return ready ? Answer::kYes : Answer::kNo;
  }
  Answer HandOver(std::uintptr_t, const std::string& text, unsigned,
                  const std::function<void()>& sent) override {
    ++calls;
    if (std::exchange(goneAtHandOver, false)) {
      Vanish();
      return Answer::kGone;
    }
    if (!memory) return Answer::kNo;
    sent();
    if (auto hook = std::exchange(duringHandOver, nullptr)) hook();
    if (hung) {
      m_inbox.push_back({false, text});
      return Answer::kNoAnswer;
    }
    arrived.push_back(text);
    return Answer::kYes;
  }
  bool Probe(std::uintptr_t) override {
    ++probes;
    if (hung) {
      m_inbox.push_back({true, {}});
    } else {
      m_answers.push_back({window, ready});
    }
    return true;
  }
  void ReleaseTaken() override { ++releases; }

  // It wakes and works through its queue; the probes' answers are on their way back.
  void Wake() {
    hung = false;
    for (const Call& c : m_inbox) {
      if (c.probe) {
        m_answers.push_back({window, ready});
      } else {
        arrived.push_back(c.text);
      }
    }
    m_inbox.clear();
  }
  // The answers on their way reach the outbox.
  void DeliverAnswers(Outbox& outbox) {
    for (const auto& [from, isReady] : std::exchange(m_answers, {}))
      outbox.OnProbeAnswer(from, isReady);
  }
  void Wake(Outbox& outbox) {
    Wake();
    DeliverAnswers(outbox);
  }
  // The process ends: what was in its queue and the answers not yet sent go with it.
  void Vanish() {
    window = 0;
    m_inbox.clear();
    m_answers.clear();
  }

 private:
  struct Call {
    bool probe;
    std::string text;
  };
  std::vector<Call> m_inbox;
  std::vector<std::pair<std::uintptr_t, bool>> m_answers;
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
  std::vector<std::string> handed;  // each text told as in the terminal's hands
  void OnWaitingChanged(std::size_t n) override { waiting.push_back(n); }
  void OnNotSent(NotSentReason r, std::size_t n, const std::vector<std::string>& typed) override {
    notSent.push_back({r, n, typed});
  }
  void OnHandedOver(const std::string& text, const std::string&) override {
    handed.push_back(text);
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
  EXPECT_EQ(listener.handed, terminal.arrived);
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
  EXPECT_EQ(listener.handed, std::vector<std::string>{"first\r"}) << "queued is not handed over";
  outbox.OnPoll();
  EXPECT_EQ(terminal.probes, 1) << "the probe is still under way";

  terminal.Wake(outbox);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"first\r", "one\r", "two\r", "three\r"}));
  EXPECT_EQ(listener.handed, terminal.arrived);
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_EQ(listener.waiting, (std::vector<std::size_t>{1, 2, 3, 0}));
  EXPECT_TRUE(listener.notSent.empty());
}

TEST_F(OutboxTest, TextHandedOverToATerminalThatStopsAnsweringIsNeverHandedOverAgain) {
  terminal.hangAfterReady = true;
  EXPECT_EQ(outbox.Send("x\r"), SendResult::kWaiting);
  EXPECT_EQ(outbox.Waiting(), 1u);
  EXPECT_EQ(outbox.Queued(), 0u);
  EXPECT_EQ(listener.handed, std::vector<std::string>{"x\r"}) << "in the terminal's queue";
  EXPECT_EQ(outbox.Send("y\r"), SendResult::kWaiting);
  const int releasesBefore = terminal.releases;
  terminal.Wake(outbox);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"x\r", "y\r"}));
  EXPECT_EQ(listener.handed, terminal.arrived) << "each told once";
  EXPECT_GT(terminal.releases, releasesBefore) << "the link lets go of its copy once it was taken";
  EXPECT_EQ(outbox.Waiting(), 0u);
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
  EXPECT_TRUE(listener.handed.empty());
  ASSERT_EQ(listener.notSent.size(), 1u);
  EXPECT_EQ(listener.notSent[0].reason, NotSentReason::kRefused);
  EXPECT_EQ(listener.notSent[0].count, 2u);
  EXPECT_EQ(listener.notSent[0].typed, std::vector<std::string>{"a"});
  EXPECT_EQ(listener.waiting.back(), 0u);
}

// A text handed over is the terminal's to take: when the terminal goes before it took it, it is
// lost with the queued ones, counted among them and back in the history before them.
TEST_F(OutboxTest, TerminalGoneTakesTheWaitingTextsAndALaterOneGetsNone) {
  enum class First { kQueued, kHandedAtOnce, kHandedFromQueue };
  struct Case {
    const char* name;
    First first;
    std::uintptr_t after;  // 0: gone; else a new terminal in its place
    bool byPoll;           // noticed by the poll, or by the next text
  };
  for (const Case& c : {
           Case{"gone, poll", First::kQueued, 0, true},
           Case{"replaced, poll", First::kQueued, 2, true},
           Case{"replaced, next text", First::kQueued, 2, false},
           Case{"handed at once, gone, poll", First::kHandedAtOnce, 0, true},
           Case{"handed at once, replaced, next text", First::kHandedAtOnce, 2, false},
           Case{"handed from the queue, gone, poll", First::kHandedFromQueue, 0, true},
           Case{"handed from the queue, replaced, poll", First::kHandedFromQueue, 2, true},
       }) {
    SCOPED_TRACE(c.name);
    FakeTerminal t;
    Listener l;
    Outbox box(t, l);
    // Ready answered, and the terminal stops answering before it takes the text.
    if (c.first == First::kHandedAtOnce) t.hangAfterReady = true;
    if (c.first != First::kHandedAtOnce) t.hung = true;
    ASSERT_EQ(box.Send("one\r", "one"), SendResult::kWaiting);
    ASSERT_EQ(box.Send("/P 1 two\r", " two"), SendResult::kWaiting);
    if (c.first == First::kHandedFromQueue) {
      t.hangAfterReady = true;
      t.Wake(box);
    }
    EXPECT_EQ(box.Waiting(), 2u);
    EXPECT_EQ(box.Queued(), c.first == First::kQueued ? 2u : 1u);
    t.Vanish();  // what it had not taken dies with the process
    t.window = c.after;
    t.hung = false;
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
    EXPECT_EQ(l.waiting.back(), 0u);
    // A late answer from the old terminal sends nothing anywhere.
    box.OnProbeAnswer(1, true);
    EXPECT_EQ(t.arrived, c.byPoll ? std::vector<std::string>{} : std::vector<std::string>{"new\r"});
  }
}

// The probe's answer says that what was handed over before it went out was taken, nothing more:
// a text handed over after it still waits, whether the answer comes after that hand-over or in
// the middle of it.
TEST_F(OutboxTest, AnOlderProbesAnswerDoesNotReleaseANewerHandOver) {
  for (bool duringHandOver : {false, true}) {
    SCOPED_TRACE(duringHandOver ? "answer during the hand-over" : "answer after it");
    FakeTerminal t;
    Listener l;
    Outbox box(t, l);
    t.hangAfterReady = true;
    ASSERT_EQ(box.Send("a\r", "a"), SendResult::kWaiting);
    ASSERT_EQ(t.probes, 1);
    // It takes "a" and answers the probe; the answer is on its way.
    t.Wake();
    t.hangAfterReady = true;
    if (duringHandOver) t.duringHandOver = [&] { t.DeliverAnswers(box); };
    ASSERT_EQ(box.Send("b\r", "b"), SendResult::kWaiting);
    if (!duringHandOver) t.DeliverAnswers(box);
    EXPECT_EQ(box.Waiting(), 1u) << "b is not taken yet";
    EXPECT_EQ(t.probes, 2) << "a probe asks after b";
    EXPECT_EQ(t.arrived, std::vector<std::string>{"a\r"});

    t.Vanish();
    box.OnPoll();
    ASSERT_EQ(l.notSent.size(), 1u);
    EXPECT_EQ(l.notSent[0].reason, NotSentReason::kGone);
    EXPECT_EQ(l.notSent[0].typed, std::vector<std::string>{"b"});
  }
}

// A call that reached nobody hands nothing over: the text sent now is not sent (the caller keeps
// it), and texts that waited come back to the user. Nothing is counted as waiting, nothing is
// told as handed over.
TEST_F(OutboxTest, ACallThatFailsIsNotAHandOver) {
  enum class Fault { kQueryGone, kHandOverGone, kNoMemory };
  struct Case {
    const char* name;
    Fault fault;
    SendResult now;
    NotSentReason waited;
  };
  for (const Case& c : {
           Case{"query, window gone", Fault::kQueryGone, SendResult::kNoTerminal,
                NotSentReason::kGone},
           Case{"hand-over, window gone", Fault::kHandOverGone, SendResult::kNoTerminal,
                NotSentReason::kGone},
           Case{"hand-over, no shared memory", Fault::kNoMemory, SendResult::kFailed,
                NotSentReason::kRefused},
       }) {
    SCOPED_TRACE(c.name);
    auto inject = [&c](FakeTerminal& t) {
      t.goneAtQuery = c.fault == Fault::kQueryGone;
      t.goneAtHandOver = c.fault == Fault::kHandOverGone;
      t.memory = c.fault != Fault::kNoMemory;
    };
    {
      FakeTerminal t;
      Listener l;
      Outbox box(t, l);
      inject(t);
      EXPECT_EQ(box.Send("now\r", "now"), c.now);
      EXPECT_EQ(box.Waiting(), 0u);
      EXPECT_EQ(t.probes, 0) << "nothing to ask after";
      EXPECT_TRUE(l.handed.empty());
      EXPECT_TRUE(l.notSent.empty()) << "the caller keeps it";
    }
    {
      FakeTerminal t;
      Listener l;
      Outbox box(t, l);
      t.hung = true;
      ASSERT_EQ(box.Send("a\r", "a"), SendResult::kWaiting);
      ASSERT_EQ(box.Send("b\r", "b"), SendResult::kWaiting);
      inject(t);
      t.Wake(box);
      EXPECT_EQ(box.Waiting(), 0u);
      EXPECT_TRUE(t.arrived.empty());
      EXPECT_TRUE(l.handed.empty());
      ASSERT_EQ(l.notSent.size(), 1u);
      EXPECT_EQ(l.notSent[0].reason, c.waited);
      EXPECT_EQ(l.notSent[0].typed, (std::vector<std::string>{"a", "b"}));
    }
  }
}

// While a call waits, the link handles messages sent to this thread: a received line may make an
// upload send its next text, and the answer to a probe may come. Both wait for the call's end:
// the text goes behind the one under way, and the answer does its work then.
TEST_F(OutboxTest, ATextAndAnAnswerThatComeDuringACallWaitForItsEnd) {
  // The terminal took "x" and answered the probe asked after it; the answer is on its way.
  terminal.hangAfterReady = true;
  ASSERT_EQ(outbox.Send("x\r"), SendResult::kWaiting);
  terminal.Wake();
  SendResult inner = SendResult::kFailed;
  std::vector<std::string> handedBeforeMessages;
  terminal.duringHandOver = [&] {
    handedBeforeMessages = listener.handed;
    inner = outbox.Send("z\r", "z");
    terminal.DeliverAnswers(outbox);
  };
  EXPECT_EQ(outbox.Send("y\r", "y"), SendResult::kSent);
  EXPECT_EQ(inner, SendResult::kWaiting);
  // The watch hears of a typed line before its echo can come.
  EXPECT_EQ(handedBeforeMessages, (std::vector<std::string>{"x\r", "y\r"}));
  terminal.DeliverAnswers(outbox);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"x\r", "y\r", "z\r"}));
  EXPECT_EQ(listener.handed, terminal.arrived);
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_TRUE(listener.notSent.empty());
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

  // One handed over, one queued behind it: only the queued one can be dropped.
  terminal.hangAfterReady = true;
  ASSERT_EQ(outbox.Send("handed\r", "handed"), SendResult::kWaiting);
  ASSERT_EQ(outbox.Send("queued\r", "queued"), SendResult::kWaiting);
  EXPECT_EQ(outbox.Drop(), 1u);
  EXPECT_EQ(listener.notSent.back().typed, std::vector<std::string>{"queued"});
  EXPECT_EQ(outbox.Waiting(), 1u);
  terminal.Wake(outbox);
  EXPECT_EQ(terminal.arrived, (std::vector<std::string>{"c\r", "handed\r"}));
  EXPECT_EQ(outbox.Waiting(), 0u);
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
