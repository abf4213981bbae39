/*
 * Plays the terminal program for tests through two windows that share one window procedure. The
 * hidden control window takes WM_COPYDATA commands, the replay timer and echo flushes, and the
 * visible frame shows a read-only log. Terminal messages are handled the same way on either
 * window. Deliver puts each block in a mapping, duplicates it into the process of every live
 * registered window and sends WM_HT_RECEIVED. Every event is appended to the record file.
 */
#include "peers/vedevuvu/peer_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "peers/vedevuvu/peer_protocol.h"
#include "win/framework/shared_memory.h"

namespace tarvo::peer {
namespace {

// The terminal link's messages; their numbers are the terminal program's.
constexpr UINT WM_HT_UNREGISTER = WM_USER + 4;
constexpr UINT WM_HT_RECEIVED = WM_USER + 5;
constexpr UINT WM_HT_QUERYREADY = WM_USER + 11;
constexpr UINT WM_HT_SENDTEXT = WM_USER + 51;
constexpr UINT WM_HT_REGISTER = WM_USER + 72;

// Echoes are delivered after the sender's call has returned, never inside it: the sender may be
// pacing an upload on what it receives and would otherwise re-enter itself.
constexpr UINT WM_FLUSH_ECHO = WM_APP + 1;

constexpr UINT_PTR kReplayTimer = 1;
constexpr wchar_t kControlClassName[] = L"VedeVuvuPeerControl";
constexpr UINT kDeliverTimeoutMs = 10000;
constexpr DWORD kLongestHoldMs = 60000;
constexpr int kEditLimit = 60000;

// Converts code page 932 to UTF-16 for the log. Gives an empty string on empty input or a failed
// conversion.
std::wstring Wide(const std::string& sjis) {
  if (sjis.empty()) return {};
  int n = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), w.data(), n);
  return w;
}

// The service echoes a typed line followed by CR LF.
std::string EchoOf(const std::string& sent) {
  // A CR not followed by LF gets one: AB CR gives AB CR LF, and AB CR LF stays as it is.
  std::string out;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    out += sent[i];
    if (sent[i] == '\r' && (i + 1 >= sent.size() || sent[i + 1] != '\n')) out += '\n';
  }
  return out;
}

}  // namespace

// The generator is seeded from --seed, so block sizes repeat from run to run. The record is opened
// for appending, and if the open fails, nothing is recorded.
PeerWindow::PeerWindow(const PeerOptions& options, std::string replayText)
    : m_options(options),
      m_strReplay(std::move(replayText)),
      m_bReady(options.ready),
      m_bEcho(options.echo),
      m_rng(options.seed) {
  if (!options.recordPath.empty()) m_pRecord = _wfopen(options.recordPath.c_str(), L"ab");
}

PeerWindow::~PeerWindow() {
  if (m_pRecord) fclose(m_pRecord);
}

bool PeerWindow::Create(HINSTANCE instance) {
  m_hInstance = instance;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &PeerWindow::StaticProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"VedeVuvuFrameClass";
  if (!RegisterClassExW(&wc)) return false;
  wc.lpszClassName = kControlClassName;
  if (!RegisterClassExW(&wc)) return false;
  // Uses WS_POPUP without WS_VISIBLE, so the control window is never shown. It exists before the
  // frame and the replay timer need it.
  m_hControl = CreateWindowExW(0, kControlClassName, L"VedeVuvu control", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, instance, this);
  if (!m_hControl) return false;
  if (!CreateFrame()) return false;
  if (!m_strReplay.empty()) StartReplay();
  // START is written only once the frame exists, so a test that sees it can find the frame.
  Record(kRecordStart);
  return true;
}

bool PeerWindow::CreateFrame() {
  const bool g = m_options.hasGeometry;
  // The control window gets WM_CREATE as well, and this flag lets only the frame build the edit
  // control.
  m_bCreatingFrame = true;
  HWND frame =
      CreateWindowExW(0, L"VedeVuvuFrameClass", L"VedeVuvu", WS_OVERLAPPEDWINDOW,
                      g ? m_options.x : CW_USEDEFAULT, g ? m_options.y : CW_USEDEFAULT,
                      m_options.width, m_options.height, nullptr, nullptr, m_hInstance, this);
  m_bCreatingFrame = false;
  // m_hWnd is set only after creation returns, so messages during creation tell the frame apart by
  // comparing with m_hControl.
  if (!frame) return false;
  m_hWnd = frame;
  // Never take the focus from the program that is being driven.
  ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  return true;
}

LRESULT CALLBACK PeerWindow::StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The object pointer arrives with WM_NCCREATE, and messages before it go to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<PeerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PeerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->WindowProc(hwnd, msg, wp, lp);
}

LRESULT PeerWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool isFrame = hwnd != m_hControl;
  switch (msg) {
    case WM_CREATE:
      if (m_bCreatingFrame) OnCreate(hwnd);
      return 0;
    case WM_SIZE:
      if (isFrame) OnSize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_TIMER:
      if (wp == kReplayTimer) OnTimer();
      return 0;
    case WM_HT_REGISTER:
      OnRegister(reinterpret_cast<HWND>(wp));
      return 0;
    case WM_HT_UNREGISTER:
      OnUnregister(reinterpret_cast<HWND>(wp));
      return 0;
    case WM_HT_QUERYREADY:
      // Set by kHangAfterReady. ReplyMessage frees the sender with the answer before the thread
      // blocks, and std::exchange disarms the setting so that only one query hangs.
      if (m_nHangAfterReadyMs) {
        ReplyMessage(m_bReady ? 1 : 0);
        Hang(std::exchange(m_nHangAfterReadyMs, 0));
      }
      return m_bReady ? 1 : 0;
    case WM_HT_SENDTEXT:
      OnSendText(wp, reinterpret_cast<HANDLE>(lp));
      return 0;
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_FLUSH_ECHO:
      OnFlushEcho();
      return 0;
    case WM_CLOSE:
      // Closing the terminal, or the control window while it is hidden, ends the program.
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      if (hwnd == m_hWnd) {
        m_hWnd = nullptr;
        m_hEdit = nullptr;
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void PeerWindow::OnCreate(HWND frame) {
  m_hEdit = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
      frame, nullptr, nullptr, nullptr);
  SendMessageW(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
}

void PeerWindow::OnSize(int width, int height) {
  if (m_hEdit) MoveWindow(m_hEdit, 0, 0, width, height, TRUE);
}

void PeerWindow::StartReplay() {
  if (m_strReplay.empty()) return;
  m_bReplayRunning = true;
  // An interval of 0 becomes 1 ms. Calling this while the replay runs resets the timer, since
  // SetTimer replaces a timer with the same ID.
  SetTimer(m_hControl, kReplayTimer, m_options.intervalMs ? m_options.intervalMs : 1, nullptr);
}

void PeerWindow::OnTimer() {
  // A terminal nobody listens to loses nothing: the transcript waits for the first window.
  if (!m_bReplayRunning || m_bHidden || m_nReplayPos >= m_strReplay.size()) return;
  // With the defaults 1 and 64, span is 64 and n runs from 1 to 64, then is clipped to what is
  // left.
  const unsigned span = m_options.blockMax - m_options.blockMin + 1;
  std::size_t n = m_options.blockMin + static_cast<unsigned>(m_rng() % span);
  n = std::min(n, m_strReplay.size() - m_nReplayPos);
  // When nothing is delivered the position stays, so the block is tried again at the next tick,
  // possibly with another size, since the generator has moved on.
  if (Deliver(m_strReplay.substr(m_nReplayPos, n), BlockKind::kText) == 0) return;
  m_nReplayPos += n;
  if (m_nReplayPos < m_strReplay.size()) return;
  Record(kRecordReplayEnd);
  Show("-- replay end");
  // When looping, REPLAY-END is recorded at the end of each pass and the timer keeps running.
  if (m_options.loop) {
    m_nReplayPos = 0;
  } else {
    m_bReplayRunning = false;
    KillTimer(m_hControl, kReplayTimer);
  }
}

void PeerWindow::RecordWindowEvent(const char* kind, HWND window) {
  char line[64];
  // unsigned long is 32 bits on Windows, so this prints the low 32 bits of the handle as eight
  // upper-case hex digits.
  std::snprintf(line, sizeof line, "%s %08lX", kind,
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
  Record(line);
  Show(line);
}

void PeerWindow::OnRegister(HWND window) {
  // REGISTER is written for every message, and REGISTER-AGAIN in addition for a repeat. A repeat
  // is not added to the list, so a window gets each block once.
  RecordWindowEvent(kRecordRegister, window);
  // A terminal may keep every registration it gets and deliver each block once per entry: a
  // window registered twice is a fault of the sender, recorded for the tests to find.
  for (HWND w : m_arrRegistered) {
    if (w == window) {
      RecordWindowEvent(kRecordRegisterAgain, window);
      return;
    }
  }
  m_arrRegistered.push_back(window);
}

void PeerWindow::OnUnregister(HWND window) {
  RecordWindowEvent(kRecordUnregister, window);
  std::erase(m_arrRegistered, window);
}

void PeerWindow::OnSendText(WPARAM length, HANDLE mapping) {
  std::string text;
  // A handle the sender closed (or one that names another object by now) cannot be read as the
  // text: a real terminal could crash or send garbage, so it is recorded as a fault.
  if (!win::ReadMappedBytes(mapping, length, &text)) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %lu", kRecordBadSend, static_cast<unsigned long>(length));
    Record(line);
    Show(line);
    return;
  }
  // The handle was duplicated into this process for this one message.
  CloseHandle(mapping);
  char header[64];
  // The header holds wParam and the number of bytes actually read. That count, not a line end,
  // marks where the raw bytes end, since they may contain CR, LF or zeros.
  std::snprintf(header, sizeof header, "%s %lu %lu", kRecordSendText,
                static_cast<unsigned long>(length), static_cast<unsigned long>(text.size()));
  RecordBytes(header, text);
  Show("> " + text);
  if (m_bEcho) {
    // The echo is queued and a message is posted to the control window, so it goes out after this
    // message has been answered.
    m_pendingEcho.push_back(EchoOf(text));
    PostMessageW(m_hControl, WM_FLUSH_ECHO, 0, 0);
  }
}

void PeerWindow::OnFlushEcho() {
  // Drains every queued echo in order, and a later post that finds the queue empty does nothing.
  // An echo sent when no live window is registered is lost.
  while (!m_pendingEcho.empty()) {
    std::string text = std::move(m_pendingEcho.front());
    m_pendingEcho.pop_front();
    Deliver(text, BlockKind::kText);
  }
}

LRESULT PeerWindow::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return 0;
  const std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
  // arg is the first data byte, or 0 for empty data. An unknown command returns 0.
  const unsigned char arg = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  switch (data->dwData) {
    case kDeliverText:
      return Deliver(bytes, BlockKind::kText);
    case kDeliverRaw:
      return Deliver(bytes, BlockKind::kRaw);
    case kDeliverBadHandle:
      return DeliverBadHandle(bytes);
    case kSetReady:
      m_bReady = arg != 0;
      return 1;
    case kSetEcho:
      m_bEcho = arg != 0;
      return 1;
    case kReplay:
      if (arg == kReplayStop) {
        m_bReplayRunning = false;
        KillTimer(m_hControl, kReplayTimer);
      } else {
        if (arg == kReplayRestart) m_nReplayPos = 0;
        StartReplay();
      }
      return 1;
    case kHide:
      SetHidden(arg != 0);
      return 1;
    case kHang: {
      DWORD ms = 0;
      // Fewer than four bytes leave the rest zero, so E8 03 gives 1000 ms. The reply frees the
      // test's send before the sleep starts.
      std::memcpy(&ms, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof ms));
      ReplyMessage(1);
      Hang(ms);
      return 1;
    }
    case kHangAfterReady:
      // The value is only stored here. The hang happens at the next ready query, and 0 disarms it.
      std::memcpy(&m_nHangAfterReadyMs, bytes.data(),
                  std::min<std::size_t>(bytes.size(), sizeof m_nHangAfterReadyMs));
      return 1;
    case kHangUntilSet:
      return HangUntilSet(bytes);
  }
  return 0;
}

// Sleep blocks the thread that runs both windows, so nothing is answered or delivered until it
// ends.
void PeerWindow::Hang(DWORD ms) {
  Record("HANG");
  Sleep(ms);
  Record("AWAKE");
}

LRESULT PeerWindow::HangUntilSet(const std::string& eventName) {
  // The bytes are read as UTF-16 units and an odd last byte is dropped, so 10 bytes give a name of
  // 5 characters.
  std::wstring name(eventName.size() / sizeof(wchar_t), L'\0');
  std::memcpy(name.data(), eventName.data(), name.size() * sizeof(wchar_t));
  HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
  // When the event cannot be opened, the command returns 0 at once without hanging.
  if (!event) return 0;
  ReplyMessage(1);
  Record("HANG");
  // Bounded, so that a test that fails before it lets go leaves no stand-in hung for good.
  WaitForSingleObject(event, kLongestHoldMs);
  CloseHandle(event);
  Record("AWAKE");
  return 1;
}

void PeerWindow::SetHidden(bool hidden) {
  if (hidden == m_bHidden) return;
  m_bHidden = hidden;
  if (hidden) {
    // The terminal looks closed to anyone searching for it, while the process and its record go
    // on. Like a closed terminal it forgets who registered: it has to be told again.
    if (m_hWnd) DestroyWindow(m_hWnd);
    m_arrRegistered.clear();
    Record("HIDDEN");
  } else {
    // The new frame has a new handle, and no registration is restored.
    CreateFrame();
    Record("SHOWN");
  }
}

std::vector<HWND> PeerWindow::LiveWindows() {
  // Destroyed windows leave the list for good. A copy is returned so that registrations changing
  // during a send do not disturb the caller's loop.
  std::erase_if(m_arrRegistered, [](HWND w) { return !IsWindow(w); });
  return m_arrRegistered;
}

void PeerWindow::SendReceived(HWND window, HANDLE handleInTarget) {
  DWORD_PTR result = 0;
  // The result is ignored, and a window that times out still counts as delivered.
  SendMessageTimeoutW(window, WM_HT_RECEIVED, reinterpret_cast<WPARAM>(handleInTarget), 0,
                      SMTO_NORMAL, kDeliverTimeoutMs, &result);
}

int PeerWindow::Deliver(const std::string& bytes, BlockKind kind) {
  // Text goes through CreateTextMapping, and raw blocks are copied into a shared block of exactly
  // their size. Returns the number of windows a duplicate was sent to, or 0 when the mapping
  // fails.
  win::MappingHandle mapping;
  if (kind == BlockKind::kText) {
    mapping = win::CreateTextMapping(bytes);
  } else {
    mapping = win::CreateSharedBlock(bytes.size());
    win::MappedView view = win::MappedView::Map(mapping.Get());
    if (!view || view.Size() < bytes.size()) return 0;
    std::memcpy(view.Data(), bytes.data(), bytes.size());
  }
  if (!mapping) return 0;
  int delivered = 0;
  for (HWND w : LiveWindows()) {
    HANDLE remote = win::DuplicateIntoWindowProcess(mapping.Get(), w);
    if (!remote) continue;
    SendReceived(w, remote);
    ++delivered;
  }
  return delivered;
}

// Builds a new bad handle for each live window, according to the kind. An unknown kind builds none
// and yields 0.
int PeerWindow::DeliverBadHandle(const std::string& data) {
  const unsigned char kind = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  int delivered = 0;
  for (HWND w : LiveWindows()) {
    HANDLE remote = nullptr;
    if (kind == kGivenValue) {
      std::uint32_t value = 0;
      // With fewer than five bytes the value stays 0, and the window is skipped.
      if (data.size() >= 5) std::memcpy(&value, data.data() + 1, sizeof value);
      remote = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value));
    } else if (kind == kReservedOnly) {
      HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr,
                                          PAGE_READWRITE | SEC_RESERVE, 0, 64 * 1024, nullptr);
      if (mapping) {
        remote = win::DuplicateIntoWindowProcess(mapping, w);
        CloseHandle(mapping);
      }
    } else if (kind == kHugeNoZero) {
      constexpr std::size_t kSize = 16u << 20;
      win::MappingHandle mapping = win::CreateSharedBlock(kSize);
      win::MappedView view = win::MappedView::Map(mapping.Get());
      // Holds 16 MiB of 'x' with no zero byte, built again for each window.
      if (view && view.Size() >= kSize) {
        std::memset(view.Data(), 'x', kSize);
        remote = win::DuplicateIntoWindowProcess(mapping.Get(), w);
      }
    } else if (kind == kBogusValue) {
      remote = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x00FFFFF0));
    } else if (kind == kEventHandle) {
      HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      remote = win::DuplicateIntoWindowProcess(event, w);
      CloseHandle(event);
    } else if (kind == kUnmappableMapping) {
      win::MappingHandle mapping = win::CreateTextMapping("never to be read\r\n");
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid)) {
        // Duplicated with SECTION_QUERY only, so the receiver's copy grants no right to map a
        // view.
        if (!DuplicateHandle(GetCurrentProcess(), mapping.Get(), process, &remote, SECTION_QUERY,
                             FALSE, 0)) {
          remote = nullptr;
        }
        CloseHandle(process);
      }
    }
    if (!remote) continue;
    SendReceived(w, remote);
    ++delivered;
  }
  return delivered;
}

void PeerWindow::Record(const char* line) {
  if (!m_pRecord) return;
  std::fputs(line, m_pRecord);
  std::fputc('\n', m_pRecord);
  // Flushed after each line so that tests can read the record while the process runs.
  std::fflush(m_pRecord);
}

void PeerWindow::RecordBytes(const char* header, const std::string& bytes) {
  if (!m_pRecord) return;
  std::fputs(header, m_pRecord);
  std::fputc('\n', m_pRecord);
  std::fwrite(bytes.data(), 1, bytes.size(), m_pRecord);
  std::fputc('\n', m_pRecord);
  std::fflush(m_pRecord);
}

void PeerWindow::Show(const std::string& sjisLine) {
  // Each call adds one line: line breaks are removed and zero characters become spaces. Once the
  // log passes kEditLimit characters it is cleared first. Nothing is shown while the frame is
  // gone.
  if (!m_hEdit) return;
  std::wstring w = Wide(sjisLine);
  // Sent lines end in CR alone; the edit control breaks lines only at CR LF.
  std::wstring shown;
  for (wchar_t c : w) {
    if (c == L'\r' || c == L'\n') continue;
    shown += c ? c : L' ';
  }
  shown += L"\r\n";
  if (GetWindowTextLengthW(m_hEdit) > kEditLimit) SetWindowTextW(m_hEdit, L"");
  const int end = GetWindowTextLengthW(m_hEdit);
  SendMessageW(m_hEdit, EM_SETSEL, end, end);
  SendMessageW(m_hEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
}

}  // namespace tarvo::peer
