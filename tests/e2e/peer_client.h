// Drives the VedeVuvu stand-in from a test: starts it, reads its record and makes it deliver
// chosen blocks through its control channel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "peers/vedevuvu/peer_protocol.h"
#include "tests/e2e/drive.h"

namespace tarvo::e2e {

class WorkFolder;

struct RecordEvent {
  std::string kind;   // REGISTER, UNREGISTER, SENDTEXT, ...
  std::string arg;    // the rest of the event line
  std::string bytes;  // SENDTEXT: the text as taken
};

std::vector<RecordEvent> ParseRecord(std::string_view record);
// A window as the record names it (the argument of REGISTER and UNREGISTER).
std::string RecordedWindow(HWND window);

class PeerProcess {
 public:
  // Starts the peer in `folder` recording into `recordName` there, and waits for its frame.
  static PeerProcess Start(const WorkFolder& folder, std::vector<std::wstring> extraArgs = {},
                           const std::wstring& recordName = L"peer-record.txt");
  // The same for a peer anywhere: its window at `geometry` ("x,y,width,height").
  static PeerProcess Start(const std::wstring& exe, const std::wstring& workDir,
                           const std::wstring& recordPath, std::vector<std::wstring> extraArgs,
                           const std::wstring& geometry = L"700,500,400,300");

  PeerProcess() = default;
  PeerProcess(PeerProcess&& other) noexcept;
  PeerProcess& operator=(PeerProcess&& other) noexcept;
  // Ends the stand-in and fails the test if it recorded a fault of the sender: a window
  // registered twice, or a sent handle it could not map.
  ~PeerProcess() { EndAndCheck(); }

  explicit operator bool() const { return m_hFrame != nullptr; }
  // The frame as it was at start (it is replaced when the peer is hidden and shown again).
  HWND Frame() const { return m_hFrame; }
  Process& Proc() { return m_process; }

  // Control commands; each returns the number of registered windows reached (or 1).
  LRESULT Control(unsigned long command, std::string_view data);
  int Deliver(std::string_view text) { return static_cast<int>(Control(peer::kDeliverText, text)); }
  int DeliverRaw(std::string_view bytes) {
    return static_cast<int>(Control(peer::kDeliverRaw, bytes));
  }
  int DeliverBadHandle(peer::BadHandleKind kind);
  // kGivenValue: the value, valid in the receiver's process, is passed on as it is.
  int DeliverHandleValue(HANDLE value);
  // The stand-in stops answering messages for `ms` milliseconds (the call returns at once).
  void Hang(DWORD ms);
  // The next ready query is answered, and then the stand-in stops answering for `ms`.
  void HangAfterReady(DWORD ms);
  // The stand-in stops answering until `event`, a named event of the test's, is set (the call
  // returns at once); PeerHold does both.
  bool HangUntilSet(const std::wstring& eventName);
  void SetReady(bool ready) { Control(peer::kSetReady, ready ? "\1" : std::string_view("\0", 1)); }
  void SetEcho(bool echo) { Control(peer::kSetEcho, echo ? "\1" : std::string_view("\0", 1)); }
  void Hide(bool hide) { Control(peer::kHide, hide ? "\1" : std::string_view("\0", 1)); }
  // Ends it outright, as a crash would: no chance to tidy up.
  bool Kill();

  std::vector<RecordEvent> Events() const;
  int Count(std::string_view kind) const;
  // The texts it was sent, in order.
  std::vector<std::string> SentTexts() const;

 private:
  void EndAndCheck();

  Process m_process;
  HWND m_hFrame = nullptr;
  HWND m_hControl = nullptr;
  std::wstring m_recordPath;
};

// Holds the stand-in hung from its making until Release or its end: the test, not a time,
// decides when the terminal wakes.
class PeerHold {
 public:
  explicit PeerHold(PeerProcess& peer);
  ~PeerHold() { Release(); }
  PeerHold(const PeerHold&) = delete;
  PeerHold& operator=(const PeerHold&) = delete;

  explicit operator bool() const { return m_bHeld; }
  void Release();

 private:
  HANDLE m_hEvent = nullptr;
  bool m_bHeld = false;
};

}  // namespace tarvo::e2e
