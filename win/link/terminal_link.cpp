#include "win/link/terminal_link.h"

#include <cstdint>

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
}  // namespace

TerminalLink::TerminalLink() : m_outbox(*this, *this) { LiveLinks().push_back(this); }

TerminalLink::~TerminalLink() { std::erase(LiveLinks(), this); }

void TerminalLink::Attach(HWND frame, ITerminalLinkHost* host) {
  m_hFrame = frame;
  m_pHost = host;
}

void TerminalLink::StartPolling() {
  if (m_bPolling || !m_hFrame) return;
  m_bPolling = SetTimer(m_hFrame, TIMER_LINKPOLL, kLinkPollPeriodMs, nullptr) != 0;
}

bool TerminalLink::OnTimer(UINT_PTR id) {
  if (id != TIMER_LINKPOLL) return false;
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
  DWORD_PTR ready = 0;
  // A query that was not answered in time may still be answered later; that answer is not
  // needed, and a terminal that counts as hung is not asked at all.
  if (!::SendMessageTimeoutW(reinterpret_cast<HWND>(terminal), WM_HT_QUERYREADY, 0, 0,
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, waitMs, &ready)) {
    return Answer::kNoAnswer;
  }
  return ready != 0 ? Answer::kYes : Answer::kNo;
}

ITerminalCalls::Answer TerminalLink::HandOver(std::uintptr_t terminal, const std::string& text,
                                              unsigned waitMs) {
  HWND peer = reinterpret_cast<HWND>(terminal);
  MappingHandle mapping = CreateTextMapping(text);
  if (!mapping) return Answer::kNo;
  HANDLE remote = DuplicateIntoWindowProcess(mapping.Get(), peer);
  if (!remote) return Answer::kNo;
  // From here on `remote` is the terminal's. The message is queued for the terminal even when it
  // does not answer in time (so no abort for a hung one: that would not queue it), and it takes
  // the text when it gets to the message.
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(peer, WM_HT_SENDTEXT, static_cast<WPARAM>(text.size()),
                            reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, waitMs, &result)) {
    return Answer::kYes;
  }
  m_arrHeld.push_back(std::move(mapping));
  return Answer::kNoAnswer;
}

bool TerminalLink::Probe(std::uintptr_t terminal) {
  // Queued behind everything sent to the terminal before, so its answer also says that those
  // have been taken.
  return ::SendMessageCallbackW(reinterpret_cast<HWND>(terminal), WM_HT_QUERYREADY, 0, 0,
                                &TerminalLink::OnProbeAnswered,
                                reinterpret_cast<ULONG_PTR>(this)) != FALSE;
}

void CALLBACK TerminalLink::OnProbeAnswered(HWND peer, UINT, ULONG_PTR data, LRESULT result) {
  for (TerminalLink* link : LiveLinks()) {
    if (reinterpret_cast<ULONG_PTR>(link) != data) continue;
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
  // Behind the texts handed over, within what is left of the wait; when nothing is left it is
  // still queued for the terminal to take when it wakes.
  const auto left = static_cast<UINT>(timeLeft());
  const WPARAM self = reinterpret_cast<WPARAM>(m_hFrame);
  DWORD_PTR ignored = 0;
  if (left > 0)
    ::SendMessageTimeoutW(peer, WM_HT_UNREGISTER, self, 0, SMTO_NORMAL, left, &ignored);
  else
    ::SendNotifyMessageW(peer, WM_HT_UNREGISTER, self, 0);
  m_hRegistered = nullptr;
}

}  // namespace tarvo::win
