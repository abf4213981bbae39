// The connection to the terminal program VedeVuvu: window messages to its frame window and text
// in shared memory both ways. The main frame owns one TerminalLink and forwards its timer and the
// link's messages to it; everything runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/link/outbox.h"
#include "win/framework/frame_timer_ids.h"
#include "win/framework/shared_memory.h"

namespace tarvo::win {

// Messages exchanged with VedeVuvu. Their numbers are fixed by the terminal program.
constexpr UINT WM_HT_UNREGISTER = WM_USER + 4;   // 1028, to VedeVuvu, wParam = our window
constexpr UINT WM_HT_RECEIVED = WM_USER + 5;     // 1029, from VedeVuvu, wParam = mapping handle
constexpr UINT WM_HT_QUERYREADY = WM_USER + 11;  // 1035, to VedeVuvu, non-zero = may send now
constexpr UINT WM_HT_SENDTEXT = WM_USER + 51;    // 1075, wParam = length, lParam = mapping handle
constexpr UINT WM_HT_REGISTER = WM_USER + 72;    // 1096, to VedeVuvu, wParam = our window

constexpr UINT kLinkPollPeriodMs = 1000;

// At the end of the run, how long the texts still waiting may keep the program waiting for the
// terminal. The log and the settings are written before.
constexpr UINT kExitWaitMs = 2000;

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
  // How many texts wait for a terminal that does not answer; 0 when they have all gone out.
  virtual void OnWaitingChanged(std::size_t waiting) { (void)waiting; }
  // Texts that waited will not be sent; `typedLines` are the input lines among them.
  virtual void OnNotSent(NotSentReason reason, std::size_t count,
                         const std::vector<std::string>& typedLines) {
    (void)reason, (void)count, (void)typedLines;
  }
  // The text is in the terminal's hands now (taken, or handed over to be taken when it gets to
  // it); `typedLine` is the input line it was made from, if any.
  virtual void OnHandedOver(const std::string& text, const std::string& typedLine) {
    (void)text, (void)typedLine;
  }
};

// Nothing here waits for the terminal longer than a short bound: registering is not waited for at
// all, a text goes through the outbox (core/link/outbox.h), which queues it while the terminal
// does not answer, and the answer that lets the queue go is asked for without waiting. A mapping
// handle duplicated into the terminal is the terminal's: it is never closed from here, and this
// process keeps its own handle until the terminal has taken the text.
class TerminalLink : private ITerminalCalls, private IOutboxListener {
 public:
  TerminalLink();
  ~TerminalLink() override;
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;

  void Attach(HWND frame, ITerminalLinkHost* host);

  // Called at the frame's first activation: the first poll comes as soon as the window is up,
  // and then one each period.
  void StartPolling();

  // True when `id` was the link's poll timer (and the poll was done).
  bool OnTimer(UINT_PTR id);

  // Handles the link's own messages (WM_HT_RECEIVED); false for any other message.
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

  // Hands the finished bytes to VedeVuvu, or queues them while it does not answer. `typedLine`
  // is the input line the text was made from, if any.
  SendResult SendText(const std::string& sjis, const std::string& typedLine = {});
  // Texts queued or handed over and not yet taken.
  std::size_t Waiting() const { return m_outbox.Waiting(); }
  // Those of them not yet handed over, which may still be dropped.
  std::size_t Queued() const { return m_outbox.Queued(); }
  // Drops the texts not yet handed over; returns how many.
  std::size_t DropWaiting() { return m_outbox.Drop(); }

  // Kills the poll timer, gives the waiting texts at most `waitMs` to go out, and unregisters
  // while VedeVuvu is still there.
  void OnDestroy(UINT waitMs = kExitWaitMs);

  bool IsConnected() const { return m_bConnected; }

  // The text received but not yet consumed by the document (the unfinished last line).
  const std::string& ReceiveBuffer() const { return m_strReceiveBuffer; }

 private:
  void Poll();
  void OnReceivedText(WPARAM mappingHandle);
  static void CALLBACK OnProbeAnswered(HWND peer, UINT msg, ULONG_PTR probe, LRESULT result);

  // ITerminalCalls
  std::uintptr_t FindTerminal() override;
  Answer QueryReady(std::uintptr_t terminal, unsigned waitMs) override;
  Answer HandOver(std::uintptr_t terminal, const std::string& text, unsigned waitMs,
                  const std::function<void()>& sent) override;
  bool Probe(std::uintptr_t terminal) override;
  void ReleaseTaken() override { m_arrHeld.clear(); }
  // IOutboxListener
  void OnWaitingChanged(std::size_t waiting) override;
  void OnNotSent(NotSentReason reason, std::size_t count,
                 const std::vector<std::string>& typedLines) override;
  void OnHandedOver(const std::string& text, const std::string& typedLine) override;

  HWND m_hFrame = nullptr;
  ITerminalLinkHost* m_pHost = nullptr;
  bool m_bConnected = false;
  // The terminal window registered with; a new window is a new appearance, registered anew.
  HWND m_hRegistered = nullptr;
  bool m_bPolling = false;
  bool m_bFirstPollDue = false;
  // The number of the probe whose answer is awaited; 0 when none.
  ULONG_PTR m_nProbe = 0;
  std::string m_strReceiveBuffer;
  Outbox m_outbox;
  // This process's own mappings of texts handed over that the terminal has not taken yet.
  std::vector<MappingHandle> m_arrHeld;
};

// The VedeVuvu frame window, or null when the terminal program is not running.
HWND FindVedevuvuWindow();

}  // namespace tarvo::win
