#include "core/link/outbox.h"

namespace tarvo {

SendResult Outbox::Send(const std::string& text, const std::string& typedLine) {
  if (text.empty()) return SendResult::kSent;
  const std::uintptr_t terminal = m_calls.FindTerminal();
  if (terminal == 0) {
    if (m_target != 0 && Waiting() > 0) Discard(NotSentReason::kGone);
    return SendResult::kNoTerminal;
  }
  if (!m_queue.empty() || m_bDraining) {
    if (terminal != m_target) {
      // The terminal the queue waits for has gone: its texts go nowhere, and this one goes to the
      // new terminal as the first of its own.
      Discard(NotSentReason::kGone);
    } else {
      // Behind the others, so that texts arrive in the order they were sent.
      m_queue.push_back({text, typedLine});
      if (!m_bProbing && !m_bDraining) StartProbe();
      Changed();
      return SendResult::kWaiting;
    }
  }
  if (terminal != m_target) {
    m_target = terminal;
    m_nHandedOver = 0;
    m_calls.ReleaseTaken();
  }
  switch (m_calls.QueryReady(terminal, kQuickWaitMs)) {
    case ITerminalCalls::Answer::kNo:
      // Not ready is a refusal, not busyness: the caller keeps the text.
      return SendResult::kRefused;
    case ITerminalCalls::Answer::kNoAnswer:
      m_queue.push_back({text, typedLine});
      if (!m_bProbing) StartProbe();
      Changed();
      return SendResult::kWaiting;
    case ITerminalCalls::Answer::kYes:
      break;
  }
  // It answered, so everything handed over before has been taken.
  Taken();
  switch (m_calls.HandOver(terminal, text, kQuickWaitMs)) {
    case ITerminalCalls::Answer::kYes:
      Changed();
      return SendResult::kSent;
    case ITerminalCalls::Answer::kNo:
      return SendResult::kFailed;
    case ITerminalCalls::Answer::kNoAnswer:
      // Handed over: it arrives when the terminal wakes and is never handed over again.
      ++m_nHandedOver;
      if (!m_bProbing) StartProbe();
      Changed();
      return SendResult::kWaiting;
  }
  return SendResult::kFailed;
}

void Outbox::StartProbe() { m_bProbing = m_target != 0 && m_calls.Probe(m_target); }

void Outbox::OnProbeAnswer(std::uintptr_t terminal, bool ready) {
  if (terminal != m_target) return;  // an answer from a terminal the outbox has let go
  m_bProbing = false;
  if (m_calls.FindTerminal() != terminal) {
    Discard(NotSentReason::kGone);
    return;
  }
  Taken();
  if (!ready) {
    if (!m_queue.empty()) Discard(NotSentReason::kRefused);
    Changed();
    return;
  }
  Drain([] { return kQuickWaitMs; });
  Changed();
}

void Outbox::Drain(const std::function<unsigned()>& waitMs) {
  if (m_bDraining) return;
  m_bDraining = true;
  while (!m_queue.empty()) {
    const unsigned wait = waitMs();
    if (wait == 0) break;
    const ITerminalCalls::Answer ready = m_calls.QueryReady(m_target, wait);
    if (ready == ITerminalCalls::Answer::kNoAnswer) {
      if (!m_bProbing) StartProbe();
      break;
    }
    if (ready == ITerminalCalls::Answer::kNo) {
      m_bDraining = false;
      Discard(NotSentReason::kRefused);
      return;
    }
    Taken();
    Entry entry = std::move(m_queue.front());
    m_queue.pop_front();
    const ITerminalCalls::Answer handed = m_calls.HandOver(m_target, entry.text, waitMs());
    if (handed == ITerminalCalls::Answer::kNoAnswer) {
      ++m_nHandedOver;
      if (!m_bProbing) StartProbe();
      break;
    }
    // kNo: no shared memory for this one; the rest still go.
  }
  m_bDraining = false;
}

void Outbox::OnPoll() {
  if (Waiting() == 0) return;
  if (m_calls.FindTerminal() != m_target) {
    Discard(NotSentReason::kGone);
    return;
  }
  if (!m_bProbing) StartProbe();
}

std::size_t Outbox::Drop() {
  const std::size_t n = m_queue.size();
  if (n > 0) Discard(NotSentReason::kDropped);
  return n;
}

void Outbox::Flush(const std::function<std::int64_t()>& timeLeftMs) {
  while (!m_queue.empty()) {
    if (m_calls.FindTerminal() != m_target) {
      Discard(NotSentReason::kGone);
      return;
    }
    const std::size_t before = m_queue.size();
    m_bProbing = false;  // a probe's late answer changes nothing now
    Drain([&] {
      const std::int64_t left = timeLeftMs();
      return left <= 0 ? 0u : static_cast<unsigned>(left);
    });
    if (m_queue.size() == before) break;  // no answer in the time there was
  }
  if (!m_queue.empty()) Discard(NotSentReason::kExit);
}

void Outbox::Discard(NotSentReason reason) {
  std::vector<std::string> typed;
  std::size_t count = m_queue.size();
  for (const Entry& e : m_queue)
    if (!e.typedLine.empty()) typed.push_back(e.typedLine);
  m_queue.clear();
  if (reason == NotSentReason::kGone) {
    // What was handed over went with the terminal that had it.
    m_nHandedOver = 0;
    m_calls.ReleaseTaken();
    m_target = 0;
    m_bProbing = false;
  }
  // The count first: what became of the texts is the last word.
  Changed();
  if (count > 0) m_listener.OnNotSent(reason, count, typed);
}

void Outbox::Taken() {
  if (m_nHandedOver == 0) return;
  m_nHandedOver = 0;
  m_calls.ReleaseTaken();
}

void Outbox::Changed() {
  if (Waiting() == m_nLastReported) return;
  m_nLastReported = Waiting();
  m_listener.OnWaitingChanged(m_nLastReported);
}

}  // namespace tarvo
