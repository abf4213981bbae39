// The connection to the terminal program VedeVuvu: window messages to its frame window and text
// in shared memory both ways. The main frame owns one TerminalLink and forwards its timer and the
// link's messages to it; everything runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

namespace tarvo::win {

// Messages exchanged with VedeVuvu. Their numbers are fixed by the terminal program.
constexpr UINT WM_HT_UNREGISTER = WM_USER + 4;   // 1028, to VedeVuvu, wParam = our window
constexpr UINT WM_HT_RECEIVED = WM_USER + 5;     // 1029, from VedeVuvu, wParam = mapping handle
constexpr UINT WM_HT_QUERYREADY = WM_USER + 11;  // 1035, to VedeVuvu, non-zero = may send now
constexpr UINT WM_HT_SENDTEXT = WM_USER + 51;    // 1075, wParam = length, lParam = mapping handle
constexpr UINT WM_HT_REGISTER = WM_USER + 72;    // 1096, to VedeVuvu, wParam = our window

constexpr UINT_PTR TIMER_LINKPOLL = 10;
constexpr UINT kLinkPollPeriodMs = 1000;

// The longest any call to the terminal may hold the user interface. A terminal that has stopped
// answering its messages altogether is not waited for at all.
constexpr UINT kTerminalCallTimeoutMs = 2000;

constexpr wchar_t kVedevuvuClassName[] = L"VedeVuvuFrameClass";

// What the link needs from the frame that owns it.
class ITerminalLinkHost {
 public:
  virtual ~ITerminalLinkHost() = default;
  // Show a string-table text in the status bar's message pane.
  virtual void OnLinkStatusText(unsigned stringId) = 0;
  // Received text was appended to the buffer; the document consumes what it can and leaves the
  // unfinished rest in it.
  virtual void OnTextReceived(std::string& receiveBuffer) = 0;
};

class TerminalLink {
 public:
  TerminalLink();
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;

  void Attach(HWND frame, ITerminalLinkHost* host);

  // Called at the frame's first activation: the first poll comes a second after the window shows.
  void StartPolling();

  // True when `id` was the link's poll timer (and the poll was done).
  bool OnTimer(UINT_PTR id);

  // Handles the link's own messages (WM_HT_RECEIVED); false for any other message.
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

  // Hands the finished bytes to VedeVuvu. Returns the number of bytes delivered, 0 when the text
  // was empty or could not be delivered (not running, not ready, or not answering in time).
  int SendText(const std::string& sjis);

  // Kills the poll timer and unregisters while VedeVuvu is still there.
  void OnDestroy();

  bool IsConnected() const { return m_bConnected; }

  // The text received but not yet consumed by the document (the unfinished last line).
  const std::string& ReceiveBuffer() const { return m_strReceiveBuffer; }

 private:
  void Poll();
  void OnReceivedText(WPARAM mappingHandle);
  int NotAnswered();
  // A message to the terminal that waits at most kTerminalCallTimeoutMs; false when it was not
  // answered in that time.
  static bool CallTerminal(HWND peer, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result);

  HWND m_hFrame = nullptr;
  ITerminalLinkHost* m_pHost = nullptr;
  bool m_bConnected = false;
  bool m_bPolling = false;
  std::string m_strReceiveBuffer;
};

// The VedeVuvu frame window, or null when the terminal program is not running.
HWND FindVedevuvuWindow();

}  // namespace tarvo::win
