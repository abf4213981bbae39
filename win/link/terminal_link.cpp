#include "win/link/terminal_link.h"

#include "res/resource.h"
#include "win/framework/shared_memory.h"

namespace tarvo::win {

HWND FindVedevuvuWindow() { return FindWindowW(kVedevuvuClassName, nullptr); }

TerminalLink::TerminalLink() = default;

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

bool TerminalLink::CallTerminal(HWND peer, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) {
  DWORD_PTR r = 0;
  const bool answered = SendMessageTimeoutW(peer, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                            kTerminalCallTimeoutMs, &r) != 0;
  if (result) *result = answered ? r : 0;
  return answered;
}

void TerminalLink::Poll() {
  HWND peer = FindVedevuvuWindow();
  if (peer && !m_bConnected) {
    // A terminal that does not take the registration is tried again at the next poll.
    if (!CallTerminal(peer, WM_HT_REGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0, nullptr)) {
      return;
    }
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_VEDEVUVU_CONNECTED);
    m_bConnected = true;
  } else if (!peer && m_bConnected) {
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_VEDEVUVU_DISCONNECTED);
    m_bConnected = false;
  }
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

int TerminalLink::SendText(const std::string& sjis) {
  if (sjis.empty()) return 0;
  HWND peer = FindVedevuvuWindow();
  if (!peer) return 0;
  DWORD_PTR ready = 0;
  if (!CallTerminal(peer, WM_HT_QUERYREADY, 0, 0, &ready)) return NotAnswered();
  if (ready == 0) return 0;
  MappingHandle mapping = CreateTextMapping(sjis);
  if (!mapping) return 0;
  HANDLE remote = DuplicateIntoWindowProcess(mapping.Get(), peer);
  if (!remote) return 0;
  // Synchronous: the terminal takes the text while handling the message and owns `remote`.
  if (!CallTerminal(peer, WM_HT_SENDTEXT, static_cast<WPARAM>(sjis.size()),
                    reinterpret_cast<LPARAM>(remote), nullptr)) {
    // Not answered: the text counts as not delivered, so it must not turn up later when the
    // terminal wakes. Taking the handle back leaves the late message nothing to read.
    CloseInWindowProcess(remote, peer);
    return NotAnswered();
  }
  return static_cast<int>(sjis.size());
}

int TerminalLink::NotAnswered() {
  // A terminal that is there but does not answer is worth telling: the text was not sent.
  if (m_pHost) m_pHost->OnLinkStatusText(IDS_TERMINAL_NOT_ANSWERING);
  return 0;
}

void TerminalLink::OnDestroy() {
  if (m_hFrame && m_bPolling) KillTimer(m_hFrame, TIMER_LINKPOLL);
  m_bPolling = false;
  if (!m_bConnected) return;
  if (HWND peer = FindVedevuvuWindow()) {
    CallTerminal(peer, WM_HT_UNREGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0, nullptr);
  }
  m_bConnected = false;
}

}  // namespace tarvo::win
