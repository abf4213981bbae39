// The texts on their way to the terminal. Nothing here waits for the terminal: a text goes out at
// once when the terminal answers quickly; when it is there but does not answer (busy or hung) the
// text waits in order behind the others and goes out as soon as it answers again. The link only
// carries out the calls this model asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// The calls to the terminal that the outbox asks the link to make. A terminal is named by an
// opaque value (its window); 0 is no terminal.
class ITerminalCalls {
 public:
  // kGone: the terminal's window is no more; the call reached nobody.
  enum class Answer { kYes, kNo, kNoAnswer, kGone };

  virtual ~ITerminalCalls() = default;
  // The terminal there now, or 0.
  virtual std::uintptr_t FindTerminal() = 0;
  // The ready query, waiting at most waitMs for the answer. kNoAnswer only when the time ran out;
  // kNo also when the query could not be made for another reason than the terminal going.
  virtual Answer QueryReady(std::uintptr_t terminal, unsigned waitMs) = 0;
  // Hands the text over, waiting at most waitMs for the terminal to take it; calls sent() once
  // the text is in the terminal's queue, before the wait, in which messages sent to this thread
  // (the terminal's echo among them) may be handled. kYes: taken. kNoAnswer: handed over all the
  // same; the terminal takes it when it wakes, and the link keeps its own copy until then. kNo:
  // nothing could be handed over (no shared memory, or the call did not go out), nothing will
  // arrive. kGone: the terminal went before it could be handed the text.
  virtual Answer HandOver(std::uintptr_t terminal, const std::string& text, unsigned waitMs,
                          const std::function<void()>& sent) = 0;
  // The ready query without waiting: the answer comes back through Outbox::OnProbeAnswer. False
  // when it could not be asked.
  virtual bool Probe(std::uintptr_t terminal) = 0;
  // The terminal has taken every text handed over so far (or went with them): the link lets go of
  // its copies.
  virtual void ReleaseTaken() = 0;
};

// Why texts that waited were not sent after all.
enum class NotSentReason {
  kGone,     // the terminal went away (a later one gets none of them)
  kRefused,  // the terminal answered that it is not ready, or could not be handed them
  kDropped,  // the user dropped them
  kExit,     // the program ended before the terminal answered
};

// What the owner of the outbox is told.
class IOutboxListener {
 public:
  virtual ~IOutboxListener() = default;
  // How many texts wait now (queued, or handed over and not yet taken).
  virtual void OnWaitingChanged(std::size_t waiting) = 0;
  // `count` texts that waited will not be sent; `typedLines` are the input lines among them, as
  // they were typed, oldest first.
  virtual void OnNotSent(NotSentReason reason, std::size_t count,
                         const std::vector<std::string>& typedLines) = 0;
  // The text is in the terminal's hands now, to be taken at once or when it gets to it; told
  // before anything the terminal sends back meanwhile is handled. `typedLine` is the input line
  // it was made from, if it was one.
  virtual void OnHandedOver(const std::string& text, const std::string& typedLine) {
    (void)text, (void)typedLine;
  }
};

enum class SendResult {
  kSent,        // the terminal took it (or it was empty)
  kWaiting,     // it waits in the outbox and goes out when the terminal answers
  kRefused,     // the terminal answered that it is not ready: not sent
  kNoTerminal,  // no terminal: not sent
  kFailed,      // it could not be handed over (no shared memory): not sent
};

// Sent or waiting: the caller may treat the text as gone (the input line is emptied).
inline bool Accepted(SendResult r) { return r == SendResult::kSent || r == SendResult::kWaiting; }

// Every call to the terminal may handle messages sent to this thread while it waits, and so
// bring a probe's answer or another text in the middle of it. While a call is under way a new
// text only joins the queue and a probe's answer is kept; both are dealt with once it is over.
class Outbox {
 public:
  // How long a call may hold the user interface while the outbox is empty: a terminal that
  // answers at all answers well within it, and a line typed to a hung one costs no more.
  static constexpr unsigned kQuickWaitMs = 100;

  Outbox(ITerminalCalls& calls, IOutboxListener& listener) : m_calls(calls), m_listener(listener) {}

  // Sends the text, or queues it behind the texts that wait. `typedLine` is the input line it was
  // made from, if it was one: it goes back into the history if the text is not sent after all.
  SendResult Send(const std::string& text, const std::string& typedLine = {});

  // The answer to the probe: the terminal answers again, and has taken what was handed over
  // before the probe went out. Ready: the waiting texts go out in order. Not ready: they are
  // refused.
  void OnProbeAnswer(std::uintptr_t terminal, bool ready);

  // Each poll of the link: a terminal that went away (or was replaced) takes the waiting texts
  // with it; a probe lost on the way is asked again.
  void OnPoll();

  // Drops the texts not yet handed over; returns how many. Those handed over are the terminal's.
  std::size_t Drop();

  // At the end of the run: tries to hand over what waits while timeLeftMs() stays above zero;
  // whatever is left is not sent.
  void Flush(const std::function<std::int64_t()>& timeLeftMs);

  // Texts queued or handed over and not yet taken.
  std::size_t Waiting() const { return m_queue.size() + m_handed.size(); }
  std::size_t Queued() const { return m_queue.size(); }

 private:
  struct Entry {
    std::string text;
    std::string typedLine;
    // Handed over: the how-manieth hand-over it was, so that a probe's answer counts as taken
    // only the texts handed over before the probe went out.
    std::uint64_t handOver = 0;
  };
  struct ProbeAnswer {
    std::uintptr_t terminal;
    bool ready;
  };

  // The text at the front of the queue, alone there, sent as Send does.
  SendResult SendFirst();
  // Hands over the queue's texts in order while the terminal answers; waitMs gives the bound of
  // each call, and 0 stops. Only while busy.
  void Drain(const std::function<unsigned()>& waitMs);
  // The ready query; an answer of either kind means the terminal took what was handed over.
  ITerminalCalls::Answer Query(unsigned waitMs);
  // Hands over the queue's first text. Handed over or taken, it leaves the queue; otherwise it
  // stays at its front.
  ITerminalCalls::Answer HandOverFirst(unsigned waitMs);
  // The end of a call: a probe's answer that came meanwhile is taken now, and a probe goes out
  // for whatever still waits.
  void EndBusy();
  void StartProbe();
  void SetTarget(std::uintptr_t terminal);
  void Discard(NotSentReason reason);
  void AllTaken();
  void TakenBefore(std::uint64_t handOver);
  void Changed();

  ITerminalCalls& m_calls;
  IOutboxListener& m_listener;
  // Not yet handed over, oldest first.
  std::deque<Entry> m_queue;
  // Handed over and not known to be taken, oldest first.
  std::deque<Entry> m_handed;
  // The terminal the waiting texts are for; they go to no other.
  std::uintptr_t m_target = 0;
  std::uint64_t m_nHandOvers = 0;
  bool m_bProbing = false;
  // The hand-overs numbered below this one went out before the probe now under way.
  std::uint64_t m_nProbeCovers = 0;
  // A call answered since the probe went out: its "not ready" is old news then.
  bool m_bAnsweredSinceProbe = false;
  // A call to the terminal is under way.
  bool m_bBusy = false;
  std::optional<ProbeAnswer> m_deferredAnswer;
  std::size_t m_nLastReported = 0;
};

}  // namespace tarvo
