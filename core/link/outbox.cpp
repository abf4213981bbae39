#include "core/link/outbox.h"

#include <utility>

namespace tarvo {

using Answer = ITerminalCalls::Answer;

SendResult Outbox::Send(const std::string& text, const std::string& typedLine) {
  if (text.empty()) return SendResult::kSent;
  if (m_bBusy) {
    // Sent from a message handled while a call waits: it goes behind the text under way, and
    // what becomes of it is decided once that call is over.
    m_queue.push_back({text, typedLine});
    Changed();
    return SendResult::kWaiting;
  }
  const std::uintptr_t terminal = m_calls.FindTerminal();
  // Texts waiting for a terminal that went go nowhere: not to the one in its place either.
  if (terminal != m_target && Waiting() > 0) Discard(NotSentReason::kGone);
  if (terminal == 0) return SendResult::kNoTerminal;
  SetTarget(terminal);
  m_queue.push_back({text, typedLine});
  if (m_queue.size() > 1) {
    // Behind the others, so that texts arrive in the order they were sent.
    if (!m_bProbing) StartProbe();
    Changed();
    return SendResult::kWaiting;
  }
  m_bBusy = true;
  const SendResult result = SendFirst();
  EndBusy();
  Changed();
  return result;
}

SendResult Outbox::SendFirst() {
  switch (Query(kQuickWaitMs)) {
    case Answer::kNoAnswer:
      return SendResult::kWaiting;  // it waits at the front; the probe says when to go on
    case Answer::kNo:
      // Not ready is a refusal, not busyness: the caller keeps the text.
      m_queue.pop_front();
      return SendResult::kRefused;
    case Answer::kGone:
      m_queue.pop_front();
      Discard(NotSentReason::kGone);
      return SendResult::kNoTerminal;
    case Answer::kYes:
      break;
  }
  switch (HandOverFirst(kQuickWaitMs)) {
    case Answer::kYes:
      return SendResult::kSent;
    case Answer::kNoAnswer:
      // Handed over: it arrives when the terminal wakes and is never handed over again.
      return SendResult::kWaiting;
    case Answer::kNo:
      m_queue.pop_front();
      return SendResult::kFailed;
    case Answer::kGone:
      m_queue.pop_front();
      Discard(NotSentReason::kGone);
      return SendResult::kNoTerminal;
  }
  return SendResult::kFailed;
}

Answer Outbox::Query(unsigned waitMs) {
  const Answer ready = m_calls.QueryReady(m_target, waitMs);
  // The query went out behind every text handed over; an answer says the terminal took them.
  if (ready == Answer::kYes || ready == Answer::kNo) AllTaken();
  return ready;
}

Answer Outbox::HandOverFirst(unsigned waitMs) {
  // Handed over from the start of the call: a text sent while it waits finds it counted, and
  // joins the queue, so this entry stays where it is until the call is over.
  m_handed.push_back(std::move(m_queue.front()));
  m_queue.pop_front();
  Entry& entry = m_handed.back();
  entry.handOver = ++m_nHandOvers;
  bool told = false;
  auto tell = [&] {
    if (!std::exchange(told, true)) m_listener.OnHandedOver(entry.text, entry.typedLine);
  };
  const Answer handed = m_calls.HandOver(m_target, entry.text, waitMs, tell);
  switch (handed) {
    case Answer::kYes:
      tell();
      AllTaken();
      break;
    case Answer::kNoAnswer:
      tell();
      break;
    case Answer::kNo:
    case Answer::kGone:
      // Nothing went: it is no more handed over than before the call.
      m_queue.push_front(std::move(m_handed.back()));
      m_handed.pop_back();
      break;
  }
  return handed;
}

void Outbox::Drain(const std::function<unsigned()>& waitMs) {
  while (!m_queue.empty()) {
    const unsigned wait = waitMs();
    if (wait == 0) return;
    const Answer ready = Query(wait);
    if (ready == Answer::kNoAnswer) return;
    if (ready != Answer::kYes) {
      Discard(ready == Answer::kGone ? NotSentReason::kGone : NotSentReason::kRefused);
      return;
    }
    switch (HandOverFirst(waitMs())) {
      case Answer::kYes:
        break;
      case Answer::kNoAnswer:
        return;  // the terminal is busy again
      case Answer::kNo:
        // It cannot be handed the text, nor those behind it: they come back to the user.
        Discard(NotSentReason::kRefused);
        return;
      case Answer::kGone:
        Discard(NotSentReason::kGone);
        return;
    }
  }
}

void Outbox::EndBusy() {
  m_bBusy = false;
  if (m_deferredAnswer) {
    const ProbeAnswer answer = *m_deferredAnswer;
    m_deferredAnswer.reset();
    OnProbeAnswer(answer.terminal, answer.ready);
  }
  if (Waiting() > 0 && !m_bProbing) StartProbe();
}

void Outbox::StartProbe() {
  m_nProbeCovers = m_nHandOvers + 1;
  m_bAnsweredSinceProbe = false;
  m_bProbing = m_target != 0 && m_calls.Probe(m_target);
}

void Outbox::OnProbeAnswer(std::uintptr_t terminal, bool ready) {
  // Only the answer to the probe under way, from the terminal the texts wait for, counts.
  if (!m_bProbing || terminal != m_target) return;
  if (m_bBusy) {
    m_deferredAnswer = ProbeAnswer{terminal, ready};
    return;
  }
  m_bProbing = false;
  if (m_calls.FindTerminal() != terminal) {
    Discard(NotSentReason::kGone);
    return;
  }
  // A text handed over after the probe went out may still be in the terminal's queue.
  TakenBefore(m_nProbeCovers);
  if (!m_queue.empty()) {
    if (!ready && !m_bAnsweredSinceProbe) {
      Discard(NotSentReason::kRefused);
    } else {
      m_bBusy = true;
      Drain([] { return kQuickWaitMs; });
      EndBusy();
    }
  }
  if (Waiting() > 0 && !m_bProbing) StartProbe();
  Changed();
}

void Outbox::OnPoll() {
  if (m_bBusy || Waiting() == 0) return;
  if (m_calls.FindTerminal() != m_target) {
    Discard(NotSentReason::kGone);
    return;
  }
  if (!m_bProbing) StartProbe();
}

std::size_t Outbox::Drop() {
  // A call under way may be handing over the first of them.
  if (m_bBusy) return 0;
  const std::size_t n = m_queue.size();
  if (n > 0) Discard(NotSentReason::kDropped);
  return n;
}

void Outbox::Flush(const std::function<std::int64_t()>& timeLeftMs) {
  if (m_bBusy) return;
  m_bBusy = true;
  while (!m_queue.empty()) {
    if (m_calls.FindTerminal() != m_target) {
      Discard(NotSentReason::kGone);
      break;
    }
    const std::size_t before = m_queue.size();
    Drain([&] {
      const std::int64_t left = timeLeftMs();
      return left <= 0 ? 0u : static_cast<unsigned>(left);
    });
    if (m_queue.size() == before) break;  // no answer in the time there was
  }
  // What was handed over stays with the terminal, which takes it when it wakes.
  if (!m_queue.empty()) Discard(NotSentReason::kExit);
  m_bBusy = false;
  // A probe's late answer changes nothing now.
  m_deferredAnswer.reset();
}

void Outbox::SetTarget(std::uintptr_t terminal) {
  if (terminal == m_target) return;
  // Nothing waits now; a probe still under way was asked of the terminal before.
  m_target = terminal;
  m_bProbing = false;
  m_deferredAnswer.reset();
  m_calls.ReleaseTaken();
}

void Outbox::Discard(NotSentReason reason) {
  std::size_t count = m_queue.size();
  std::vector<std::string> typed;
  auto collect = [&typed](const std::deque<Entry>& entries) {
    for (const Entry& e : entries)
      if (!e.typedLine.empty()) typed.push_back(e.typedLine);
  };
  if (reason == NotSentReason::kGone) {
    // What was handed over and not yet taken went with the terminal that had it.
    count += m_handed.size();
    collect(m_handed);
    m_handed.clear();
    m_calls.ReleaseTaken();
    m_target = 0;
    m_bProbing = false;
    m_deferredAnswer.reset();
  }
  collect(m_queue);
  m_queue.clear();
  // The count first: what became of the texts is the last word.
  Changed();
  if (count > 0) m_listener.OnNotSent(reason, count, typed);
}

void Outbox::AllTaken() {
  m_bAnsweredSinceProbe = true;
  m_handed.clear();
  m_calls.ReleaseTaken();
}

void Outbox::TakenBefore(std::uint64_t handOver) {
  while (!m_handed.empty() && m_handed.front().handOver < handOver) m_handed.pop_front();
  // The link's copies go all at once, when none is needed any more.
  if (m_handed.empty()) m_calls.ReleaseTaken();
}

void Outbox::Changed() {
  if (Waiting() == m_nLastReported) return;
  m_nLastReported = Waiting();
  m_listener.OnWaitingChanged(m_nLastReported);
}

}  // namespace tarvo
