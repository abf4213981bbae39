/*
 * Controls the VedeVuvu peer process from a test. Start launches it with a record path and a
 * window geometry, then waits for its frame and control windows. Each later command goes to the
 * control window as WM_COPYDATA, carrying a command code and a byte payload. What the peer did is
 * read back by parsing the whole record file again on every query (Events, Count, SentTexts), so
 * each query sees the latest events. Ending the process, by destruction or by move assignment,
 * scans the record for register-again and bad-send events and reports them as failures. PeerHold
 * pairs a named event with HangUntilSet, so the test decides when the peer wakes.
 */
#include "tests/e2e/peer_client.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tarvo::e2e {

// Gives eight upper-case hex digits, zero padded; a handle of value 0x1A2B gives 00001A2B. Since
// unsigned long is 32 bits on Windows, only the handle's low 32 bits are kept.
std::string RecordedWindow(HWND window) {
  char s[16];
  std::snprintf(s, sizeof s, "%08lX",
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
  return s;
}

// Splits the record into lines ending in a line feed, each "KIND arg". A line with no space gives
// the whole line as kind and an empty arg.
std::vector<RecordEvent> ParseRecord(std::string_view record) {
  std::vector<RecordEvent> events;
  std::size_t pos = 0;
  while (pos < record.size()) {
    std::size_t eol = record.find('\n', pos);
    if (eol == std::string_view::npos) break;  // a line still being written
    std::string_view line = record.substr(pos, eol - pos);
    pos = eol + 1;
    RecordEvent e;
    const std::size_t space = line.find(' ');
    e.kind = std::string(line.substr(0, space));
    if (space != std::string_view::npos) e.arg = std::string(line.substr(space + 1));
    // The payload after a SENDTEXT line may itself hold line feeds, so it is skipped by its stated
    // length rather than by searching for the next newline.
    if (e.kind == peer::kRecordSendText) {
      // "SENDTEXT <wParam> <n>" and then exactly n bytes and a line feed.
      const std::size_t nPos = e.arg.rfind(' ');
      // The count is the last space-separated field of arg; for arg "12 5", nPos is 2 and n is 5.
      // With no space in arg, npos + 1 wraps to 0 and the whole arg is read as the count.
      const std::size_t n = std::strtoul(e.arg.c_str() + nPos + 1, nullptr, 10);
      // A payload not yet written in full, with its line feed, ends the parse and drops this
      // event, just as a partial line is dropped.
      if (pos + n + 1 > record.size()) break;
      e.bytes = std::string(record.substr(pos, n));
      // Skips the payload and the one line feed after it; with pos at 40 and n = 5, the next line
      // starts at 46.
      pos += n + 1;
    }
    events.push_back(std::move(e));
  }
  return events;
}

PeerProcess PeerProcess::Start(const std::wstring& exe, const std::wstring& workDir,
                               const std::wstring& recordPath, std::vector<std::wstring> extraArgs,
                               const std::wstring& geometry) {
  PeerProcess p;
  p.m_recordPath = recordPath;
  // The fixed arguments come first and the caller's extra arguments follow them.
  std::vector<std::wstring> args = {L"--record", recordPath, L"--geometry", geometry};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  p.m_process = Process::Start(exe, args, workDir);
  p.m_hFrame = p.m_process.WaitForWindow(L"VedeVuvuFrameClass");
  p.m_hControl = p.m_process.WaitForWindow(L"VedeVuvuPeerControl");
  // Only the frame is cleared, which makes operator bool false; the process stays owned and is
  // still ended when the object goes.
  if (!p.m_hFrame || !p.m_hControl) {
    ReportFailure("the peer's windows did not appear");
    p.m_hFrame = nullptr;
  }
  return p;
}

// The moved-from object keeps null windows and an empty record path, so its own EndAndCheck reads
// no record and reports nothing.
PeerProcess::PeerProcess(PeerProcess&& other) noexcept
    : m_process(std::move(other.m_process)),
      m_hFrame(std::exchange(other.m_hFrame, nullptr)),
      m_hControl(std::exchange(other.m_hControl, nullptr)),
      m_recordPath(std::exchange(other.m_recordPath, {})) {}

// The current peer is ended and checked before the other's is taken over, so a peer replaced by
// assignment still has its record checked.
PeerProcess& PeerProcess::operator=(PeerProcess&& other) noexcept {
  if (this == &other) return *this;
  EndAndCheck();
  m_process = std::move(other.m_process);
  m_hFrame = std::exchange(other.m_hFrame, nullptr);
  m_hControl = std::exchange(other.m_hControl, nullptr);
  m_recordPath = std::exchange(other.m_recordPath, {});
  return *this;
}

// The record is read only once the process has ended, so it holds every event. Clearing the path
// afterwards makes any later call skip the check.
void PeerProcess::EndAndCheck() {
  m_process.End();
  if (m_recordPath.empty()) return;
  for (const auto& e : Events()) {
    if (e.kind == peer::kRecordRegisterAgain || e.kind == peer::kRecordBadSend)
      ReportFailure("the terminal stand-in recorded " + e.kind + " " + e.arg);
  }
  m_recordPath.clear();
}

// Terminates with exit code 1 and waits up to ten seconds for the process to end. It returns true
// only when both steps succeed, and false when the process can no longer be opened.
bool PeerProcess::Kill() {
  const DWORD id = m_process.Id();
  HANDLE victim = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
  if (!victim) return false;
  const bool killed = TerminateProcess(victim, 1) && WaitForSingleObject(victim, 10000) == 0;
  CloseHandle(victim);
  return killed;
}

// Sends synchronously with a 20-second timeout. WM_COPYDATA hands the bytes over during the call,
// so data need only live until it returns. On failure or timeout it reports a failure and returns
// 0, which callers that count reached windows read as none.
LRESULT PeerProcess::Control(unsigned long command, std::string_view data) {
  COPYDATASTRUCT cds{};
  cds.dwData = command;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(m_hControl, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                           20000, &result)) {
    ReportFailure("the peer did not answer control command " + std::to_string(command));
    return 0;
  }
  return static_cast<LRESULT>(result);
}

int PeerProcess::DeliverBadHandle(peer::BadHandleKind kind) {
  const char arg = static_cast<char>(kind);
  return static_cast<int>(Control(peer::kDeliverBadHandle, std::string_view(&arg, 1)));
}

// The payload is five bytes: the kGivenValue kind byte, then the handle's low 32 bits in the
// machine's byte order.
int PeerProcess::DeliverHandleValue(HANDLE value) {
  char arg[5] = {static_cast<char>(peer::kGivenValue)};
  const auto v = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(value));
  std::memcpy(arg + 1, &v, sizeof v);
  return static_cast<int>(Control(peer::kDeliverBadHandle, std::string_view(arg, sizeof arg)));
}

namespace {
// The payload is the DWORD's raw four bytes; on x86, 500 ms gives F4 01 00 00.
std::string Milliseconds(DWORD ms) {
  std::string arg(sizeof ms, '\0');
  std::memcpy(arg.data(), &ms, sizeof ms);
  return arg;
}
}  // namespace

void PeerProcess::Hang(DWORD ms) { Control(peer::kHang, Milliseconds(ms)); }

void PeerProcess::HangAfterReady(DWORD ms) { Control(peer::kHangAfterReady, Milliseconds(ms)); }

// The name is sent as its UTF-16 code units read as bytes, without a terminator. Success counts
// only when the peer answers exactly 1.
bool PeerProcess::HangUntilSet(const std::wstring& eventName) {
  const std::string_view name(reinterpret_cast<const char*>(eventName.data()),
                              eventName.size() * sizeof(wchar_t));
  return Control(peer::kHangUntilSet, name) == 1;
}

// The process id and a per-process counter make each hold's event name distinct. The event is
// manual-reset and starts unset, so the peer stays hung until Release sets it, and then stays
// released.
PeerHold::PeerHold(PeerProcess& peer) {
  static int made = 0;
  const std::wstring name =
      L"TarvoPeerHold-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
  m_hEvent = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  m_bHeld = m_hEvent && peer.HangUntilSet(name);
  if (!m_bHeld) ReportFailure("the terminal stand-in could not be held");
}

// Setting the event wakes the peer. Closing and nulling the handle makes any later Release,
// including the destructor's, do nothing.
void PeerHold::Release() {
  if (!m_hEvent) return;
  SetEvent(m_hEvent);
  CloseHandle(m_hEvent);
  m_hEvent = nullptr;
}

// A missing or unreadable record parses as empty, which gives no events.
std::vector<RecordEvent> PeerProcess::Events() const {
  return ParseRecord(ReadFileBytes(m_recordPath).value_or(""));
}

int PeerProcess::Count(std::string_view kind) const {
  int n = 0;
  for (const auto& e : Events()) n += e.kind == kind;
  return n;
}

// Only SENDTEXT payloads are kept, in record order; each call reads the file again.
std::vector<std::string> PeerProcess::SentTexts() const {
  std::vector<std::string> out;
  for (const auto& e : Events()) {
    if (e.kind == peer::kRecordSendText) out.push_back(e.bytes);
  }
  return out;
}

}  // namespace tarvo::e2e
