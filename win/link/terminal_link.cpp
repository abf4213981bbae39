#include "win/link/terminal_link.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "res/resource.h"
#include "win/framework/shared_memory.h"

namespace tarvo::win {

HWND FindVedevuvuWindow() { return FindWindowW(kVedevuvuClassName, nullptr); }

namespace {
// Links alive now: a probe's answer may come after its link is gone.
std::vector<TerminalLink*>& LiveLinks() {
  static std::vector<TerminalLink*> links;
  return links;
}

// Numbers the calls whose answer comes back later (probes and queued sends), so that a late
// answer is only ever taken for the call it belongs to, even when a terminal that went left its
// window value to the next one.
ULONG_PTR NextCallNumber() {
  static ULONG_PTR last = 0;
  if (++last == 0) ++last;
  return last;
}

// The queued sends being waited for now (a wait may run inside another while it handles the
// messages sent to this thread).
struct AwaitedSend {
  ULONG_PTR number;
  bool handled = false;
};
std::vector<AwaitedSend*>& AwaitedSends() {
  static std::vector<AwaitedSend*> sends;
  return sends;
}

void CALLBACK OnQueuedSendHandled(HWND, UINT, ULONG_PTR number, LRESULT) {
  for (AwaitedSend* send : AwaitedSends())
    if (send->number == number) send->handled = true;
}

enum class QueuedSend {
  kHandled,  // the terminal handled it within the wait
  kWaiting,  // it is in the terminal's queue, to be handled when it gets to it
  kNotSent,  // it could not be sent at all (the window went between the look-up and the send)
};

// Sends the message so that it stays queued for the terminal however long the terminal takes to
// get to it, and waits at most waitMs for the terminal to handle it. A send with a time-out will
// not do for a message that has to arrive: once the time is up it may be withdrawn before the
// terminal got to it (Wine does so), and the terminal never sees it.
// `sent` is called once the message is in the terminal's queue, before the wait.
QueuedSend SendQueued(HWND window, UINT msg, WPARAM wp, LPARAM lp, UINT waitMs,
                      const std::function<void()>& sent = {}) {
  AwaitedSend send{NextCallNumber()};
  AwaitedSends().push_back(&send);
  const bool queued =
      ::SendMessageCallbackW(window, msg, wp, lp, &OnQueuedSendHandled, send.number) != FALSE;
  if (queued) {
    if (sent) sent();
    const ULONGLONG end = ::GetTickCount64() + waitMs;
    for (;;) {
      // Only the messages sent to this thread are handled, as a send with a time-out does while
      // it waits; the answer comes back as one of them.
      MSG ignored;
      ::PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      const ULONGLONG now = ::GetTickCount64();
      if (send.handled || now >= end) break;
      // In short steps: the wait is woken by sent messages, and the steps bound it should the
      // answer come by another way.
      ::MsgWaitForMultipleObjectsEx(
          0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)), QS_SENDMESSAGE, 0);
    }
  }
  std::erase(AwaitedSends(), &send);
  if (!queued) return QueuedSend::kNotSent;
  return send.handled ? QueuedSend::kHandled : QueuedSend::kWaiting;
}

// A call that reached nobody: the terminal went, or (its window still there) it cannot be called.
ITerminalCalls::Answer NotReached(HWND window) {
  return ::IsWindow(window) ? ITerminalCalls::Answer::kNo : ITerminalCalls::Answer::kGone;
}
}  // namespace

TerminalLink::TerminalLink() : m_outbox(*this, *this) { LiveLinks().push_back(this); }

TerminalLink::~TerminalLink() { std::erase(LiveLinks(), this); }

void TerminalLink::Attach(HWND frame, ITerminalLinkHost* host) {
  m_hFrame = frame;
  m_pHost = host;
}

void TerminalLink::StartPolling() {
  if (m_bPolling || !m_hFrame) return;
  // The first poll as soon as the window is up, not a period later: a terminal already running
  // is linked as the window shows. The period starts with it.
  m_bPolling = SetTimer(m_hFrame, TIMER_LINKPOLL, USER_TIMER_MINIMUM, nullptr) != 0;
  m_bFirstPollDue = m_bPolling;
}

bool TerminalLink::OnTimer(UINT_PTR id) {
  if (id != TIMER_LINKPOLL) return false;
  if (std::exchange(m_bFirstPollDue, false))
    SetTimer(m_hFrame, TIMER_LINKPOLL, kLinkPollPeriodMs, nullptr);
  Poll();
  return true;
}

void TerminalLink::Poll() {
  HWND peer = FindVedevuvuWindow();
  if (peer && (!m_bConnected || peer != m_hRegistered)) {
    // Not waited for: the registration is sent once for this appearance of the terminal, and a
    // terminal that is busy takes it when it can. Sending it again would make a terminal that
    // keeps both deliver every block twice.
    ::SendNotifyMessageW(peer, WM_HT_REGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0);
    m_hRegistered = peer;
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_VEDEVUVU_CONNECTED);
    m_bConnected = true;
  } else if (!peer && m_bConnected) {
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_VEDEVUVU_DISCONNECTED);
    m_bConnected = false;
    m_hRegistered = nullptr;
  }
  m_outbox.OnPoll();
}

bool TerminalLink::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
  if (msg != WM_HT_RECEIVED) return false;
  OnReceivedText(wp);
  if (result) *result = 0;
  return true;
}

void TerminalLink::OnReceivedText(WPARAM mappingHandle) {
  const ReceivedBlock block = TakeReceivedBlock(reinterpret_cast<HANDLE>(mappingHandle),
                                                kMaxReceivedBlock, &m_strReceiveBuffer);
  if (block != ReceivedBlock::kRead && block != ReceivedBlock::kCut) return;
  if (block == ReceivedBlock::kCut && m_pHost) m_pHost->OnLinkStatusText(IDS_RECEIVE_BLOCK_CUT);
  if (m_pHost) m_pHost->OnTextReceived(m_strReceiveBuffer);
}

SendResult TerminalLink::SendText(const std::string& sjis, const std::string& typedLine) {
  return m_outbox.Send(sjis, typedLine);
}

std::uintptr_t TerminalLink::FindTerminal() {
  return reinterpret_cast<std::uintptr_t>(FindVedevuvuWindow());
}

ITerminalCalls::Answer TerminalLink::QueryReady(std::uintptr_t terminal, unsigned waitMs) {
  HWND peer = reinterpret_cast<HWND>(terminal);
  DWORD_PTR ready = 0;
  // A query that was not answered in time may still be answered later; that answer is not
  // needed, and a terminal that counts as hung is not asked at all.
  ::SetLastError(ERROR_SUCCESS);
  if (::SendMessageTimeoutW(peer, WM_HT_QUERYREADY, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, waitMs,
                            &ready)) {
    return ready != 0 ? Answer::kYes : Answer::kNo;
  }
  // Only a time-out is the terminal not answering (some systems give no error code for it); a
  // window that went is no busy terminal.
  const DWORD error = ::GetLastError();
  if (error == ERROR_TIMEOUT || error == ERROR_SUCCESS) return Answer::kNoAnswer;
  return error == ERROR_INVALID_WINDOW_HANDLE ? Answer::kGone : NotReached(peer);
}

ITerminalCalls::Answer TerminalLink::HandOver(std::uintptr_t terminal, const std::string& text,
                                              unsigned waitMs, const std::function<void()>& sent) {
  HWND peer = reinterpret_cast<HWND>(terminal);
  MappingHandle mapping = CreateTextMapping(text);
  if (!mapping) return Answer::kNo;
  HANDLE remote = DuplicateIntoWindowProcess(mapping.Get(), peer);
  if (!remote) return NotReached(peer);
  // From here on `remote` is the terminal's, even when the message does not reach it. The text
  // stays queued for the terminal when it does not take it in time, and it takes the text when
  // it gets to the message.
  switch (SendQueued(peer, WM_HT_SENDTEXT, static_cast<WPARAM>(text.size()),
                     reinterpret_cast<LPARAM>(remote), waitMs, sent)) {
    case QueuedSend::kHandled:
      return Answer::kYes;
    case QueuedSend::kWaiting:
      m_arrHeld.push_back(std::move(mapping));
      return Answer::kNoAnswer;
    case QueuedSend::kNotSent:
      break;
  }
  // Not handed over: nothing will arrive.
  return NotReached(peer);
}

bool TerminalLink::Probe(std::uintptr_t terminal) {
  // Queued behind everything sent to the terminal before, so its answer also says that those
  // have been taken. Only the answer to the latest probe counts: an earlier one's may come late.
  m_nProbe = NextCallNumber();
  return ::SendMessageCallbackW(reinterpret_cast<HWND>(terminal), WM_HT_QUERYREADY, 0, 0,
                                &TerminalLink::OnProbeAnswered, m_nProbe) != FALSE;
}

void CALLBACK TerminalLink::OnProbeAnswered(HWND peer, UINT, ULONG_PTR probe, LRESULT result) {
  for (TerminalLink* link : LiveLinks()) {
    if (link->m_nProbe != probe) continue;
    link->m_nProbe = 0;
    link->m_outbox.OnProbeAnswer(reinterpret_cast<std::uintptr_t>(peer), result != 0);
    return;
  }
}

void TerminalLink::OnWaitingChanged(std::size_t waiting) {
  if (m_pHost) m_pHost->OnWaitingChanged(waiting);
}

void TerminalLink::OnNotSent(NotSentReason reason, std::size_t count,
                             const std::vector<std::string>& typedLines) {
  if (m_pHost) m_pHost->OnNotSent(reason, count, typedLines);
}

void TerminalLink::OnHandedOver(const std::string& text, const std::string& typedLine) {
  if (m_pHost) m_pHost->OnHandedOver(text, typedLine);
}

void TerminalLink::OnDestroy(UINT waitMs) {
  if (m_hFrame && m_bPolling) KillTimer(m_hFrame, TIMER_LINKPOLL);
  m_bPolling = false;
  const ULONGLONG end = ::GetTickCount64() + waitMs;
  auto timeLeft = [end] {
    const ULONGLONG now = ::GetTickCount64();
    return now >= end ? std::int64_t{0} : static_cast<std::int64_t>(end - now);
  };
  m_outbox.Flush(timeLeft);
  if (!m_bConnected) return;
  m_bConnected = false;
  HWND peer = FindVedevuvuWindow();
  if (!peer || peer != m_hRegistered) return;
  // Behind the texts handed over, waited for within what is left of the wait; it stays queued
  // for the terminal to take when it wakes.
  SendQueued(peer, WM_HT_UNREGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0,
             static_cast<UINT>(timeLeft()));
  m_hRegistered = nullptr;
}

}  // namespace tarvo::win
