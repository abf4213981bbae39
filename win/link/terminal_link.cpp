#include "win/link/terminal_link.h"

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

void TerminalLink::Poll() {
  HWND peer = FindVedevuvuWindow();
  if (peer && !m_bConnected) {
    SendMessageW(peer, WM_HT_REGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0);
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_LINK_CONNECTED);
    m_bConnected = true;
  } else if (!peer && m_bConnected) {
    if (m_pHost) m_pHost->OnLinkStatusText(IDS_LINK_DISCONNECTED);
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
  HANDLE mapping = reinterpret_cast<HANDLE>(mappingHandle);
  // A handle that is not a mapping we can read is left alone: closing a handle value we cannot
  // vouch for could close one of our own.
  if (!AppendMappedText(mapping, &m_strReceiveBuffer)) return;
  CloseHandle(mapping);
  if (m_pHost) m_pHost->OnTextReceived(m_strReceiveBuffer);
}

int TerminalLink::SendText(const std::string& sjis) {
  if (sjis.empty()) return 0;
  HWND peer = FindVedevuvuWindow();
  if (!peer) return 0;
  if (SendMessageW(peer, WM_HT_QUERYREADY, 0, 0) == 0) return 0;
  MappingHandle mapping = CreateTextMapping(sjis);
  if (!mapping) return 0;
  HANDLE remote = DuplicateIntoWindowProcess(mapping.Get(), peer);
  if (!remote) return 0;
  // Synchronous: the terminal takes the text while handling the message and owns `remote`.
  SendMessageW(peer, WM_HT_SENDTEXT, static_cast<WPARAM>(sjis.size()),
               reinterpret_cast<LPARAM>(remote));
  return static_cast<int>(sjis.size());
}

void TerminalLink::OnDestroy() {
  if (m_hFrame && m_bPolling) KillTimer(m_hFrame, TIMER_LINKPOLL);
  m_bPolling = false;
  if (!m_bConnected) return;
  if (HWND peer = FindVedevuvuWindow()) {
    SendMessageW(peer, WM_HT_UNREGISTER, reinterpret_cast<WPARAM>(m_hFrame), 0);
  }
  m_bConnected = false;
}

}  // namespace tarvo::win
