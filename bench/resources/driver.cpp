// The resource benchmarks' driver, under wine, each figure a ratio measured in the same run:
//   - memory: Tarvo95's private bytes after 1,000,000 received lines against those after 3,000
//     (the row store is full by then), logging on as a user has it, so the log's batches count
//     too. The lines come through the VedeVuvu stand-in's control channel in blocks of 1-4 KB
//     cut anywhere, each block as soon as the one before was taken.
//   - start-up: from starting Tarvo95 until the stand-in has recorded its registration, against
//     from starting the minimal window program until its window is shown and painted.
//   - idle: Tarvo95's CPU time (kernel and user) over a quiet stretch of chat, connected and its
//     status bar clock running, against the minimal window program's, bare, with a clock drawn in
//     its window, and with a status bar clock like Tarvo95's (a status bar control whose date and
//     time pane and elapsed time pane change every second), all four over the same stretch. The
//     target is twice the program with the status bar clock; the stricter reading, twice the
//     bare program plus what the status bar clock's repaints cost, is printed too.
//   - log: the chat document's log with the program's own file layer, its cost a line against
//     bare file calls doing the same open, append and close of the same batches (log_cost.cpp).
//   - backlog: start-up as above, until the registration, with today's log of about 1 KB against
//     one of 200 MB in the log folder; the program shows the log's last lines before its window,
//     and reads them from the end, so the large log should cost no more than the small one.
//
//   resources-driver.exe --tarvo EXE --peer EXE --minimal EXE --sample FILE --work FOLDER
//                        [--lines N] [--rounds N] [--idle-seconds N]
//                        [--only memory|startup|idle|log|backlog]
// Exit code 0 when every run completed (a missed target is printed, not an error); 1 when a
// program failed to come up or to take the lines; 2 for a bad command line.
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/resources/log_cost.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/peer_client.h"

namespace {

using namespace tarvo::e2e;

struct Options {
  std::wstring tarvo, peer, minimal, sample, work, only;
  std::size_t lines = 1000000;
  int rounds = 5;
  int idleSeconds = 60;
};

bool ParseArgs(int argc, wchar_t** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring k = argv[i], v = argv[i + 1];
    if (k == L"--tarvo")
      o->tarvo = WindowsPath(v);
    else if (k == L"--peer")
      o->peer = WindowsPath(v);
    else if (k == L"--minimal")
      o->minimal = WindowsPath(v);
    else if (k == L"--sample")
      o->sample = WindowsPath(v);
    else if (k == L"--work")
      o->work = WindowsPath(v);
    else if (k == L"--lines")
      o->lines = std::wcstoul(v.c_str(), nullptr, 10);
    else if (k == L"--rounds")
      o->rounds = static_cast<int>(std::wcstoul(v.c_str(), nullptr, 10));
    else if (k == L"--idle-seconds")
      o->idleSeconds = static_cast<int>(std::wcstoul(v.c_str(), nullptr, 10));
    else if (k == L"--only")
      o->only = v;
    else
      return false;
  }
  return !o->tarvo.empty() && !o->peer.empty() && !o->minimal.empty() && !o->sample.empty() &&
         !o->work.empty() && o->lines > 3000 && o->rounds > 0 && o->idleSeconds > 0 &&
         (o->only.empty() || o->only == L"memory" || o->only == L"startup" || o->only == L"idle" ||
          o->only == L"log" || o->only == L"backlog");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// ---------------------------------------------------------------------------------------------
// Reading another process

double HostCpuSeconds(const std::wstring& marker);

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A handle for reading `process`'s counters; closed by the destructor.
class Counters {
 public:
  explicit Counters(DWORD id)
      : m_h(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id)) {}
  ~Counters() {
    if (m_h) CloseHandle(m_h);
  }
  Counters(const Counters&) = delete;
  Counters& operator=(const Counters&) = delete;
  explicit operator bool() const { return m_h != nullptr; }

  // Private bytes; 0 when they cannot be read.
  unsigned long long PrivateBytes() const {
    PROCESS_MEMORY_COUNTERS_EX c{};
    c.cb = sizeof c;
    if (!GetProcessMemoryInfo(m_h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof c)) {
      return 0;
    }
    // The platform gives both the same value (the process's commit charge); wine fills only the
    // older field, from the process's resident anonymous and swapped-out pages.
    return c.PrivateUsage ? c.PrivateUsage : c.PagefileUsage;
  }
  // Kernel and user time in seconds; negative when it cannot be read. Wine answers with the
  // caller's own times for any process; there the times come from the host's process table,
  // for the host process whose command line holds `marker` (an argument or path that only this
  // instance has), all its threads counted.
  double CpuSeconds(const std::wstring& marker) const {
    if (UnderWine()) return HostCpuSeconds(marker);
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(m_h, &created, &exited, &kernel, &user)) return -1;
    auto ticks = [](const FILETIME& f) {
      return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
  }

 private:
  HANDLE m_h;
};

// The whole of a file that may tell no size (the host's process table).
std::string ReadAll(const std::wstring& path) {
  std::string out;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(f);
  return out;
}

double HostCpuSeconds(const std::wstring& marker) {
  const std::string want = SjisFromWide(marker);
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &fd);
  if (find == INVALID_HANDLE_VALUE) return -1;
  double found = -1;
  int matches = 0;
  do {
    const std::wstring name = fd.cFileName;
    if (name.empty() || name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    const std::wstring dir = L"Z:\\proc\\" + name;
    std::string cmdline = ReadAll(dir + L"\\cmdline");
    std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    if (lower(cmdline).find(lower(want)) == std::string::npos) continue;
    // utime and stime, the 14th and 15th fields, after the name in parentheses.
    const std::string stat = ReadAll(dir + L"\\stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2) {
      continue;
    }
    found = static_cast<double>(utime + stime) / 100.0;  // the host's clock ticks
    ++matches;
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  return matches == 1 ? found : -1;
}

// ---------------------------------------------------------------------------------------------
// The lines

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0, lf;
  while ((lf = text.find('\n', pos)) != std::string::npos) {
    std::size_t end = lf;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(pos, end - pos));
    pos = lf + 1;
  }
  if (pos < text.size()) lines.push_back(text.substr(pos));
  return lines;
}

// Line `i` of an endless transcript: the sample over and over, talk lines carrying a running
// number, every fifth with a long tail of double-byte characters that wraps over several rows.
class Transcript {
 public:
  explicit Transcript(std::vector<std::string> sample) : m_sample(std::move(sample)) {}

  std::string Line(std::size_t i) const {
    // "、まだ続きます" in Shift-JIS.
    static const std::string tail = "\x81\x41\x82\xdc\x82\xbe\x91\xb1\x82\xab\x82\xdc\x82\xb7";
    std::string line = m_sample[i % m_sample.size()];
    if (!line.empty() && line[0] == '(') {
      line += " #" + std::to_string(i);
      if (i % 5 == 0) {
        for (std::size_t k = 0; k < 1 + i % 7; ++k) line += tail;
      }
    }
    return line + "\r\n";
  }

 private:
  std::vector<std::string> m_sample;
};

// Delivers lines [from, to) in blocks of 1-4 KB cut anywhere; the last block ends with line
// to - 1. False when a block reached no window.
bool DeliverLines(PeerProcess& peer, const Transcript& t, std::size_t from, std::size_t to,
                  unsigned long long* bytes) {
  static unsigned long long state = 88172645463325252ull;
  std::string pending;
  for (std::size_t i = from; i < to || !pending.empty();) {
    while (i < to && pending.size() < 64 * 1024) pending += t.Line(i++);
    std::size_t pos = 0;
    while (pending.size() - pos >= 4096 || (i >= to && pos < pending.size())) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      const std::size_t n = std::min<std::size_t>(1024 + state % 3073, pending.size() - pos);
      if (peer.Deliver(std::string_view(pending).substr(pos, n)) != 1) return false;
      *bytes += n;
      pos += n;
    }
    pending.erase(0, pos);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Starting and ending the programs

PeerProcess StartPeer(const Options& o, const std::wstring& recordName) {
  const std::wstring record = o.work + L"\\" + recordName;
  DeleteFileW(record.c_str());
  return PeerProcess::Start(o.peer, o.work, record, {}, L"900,700,360,240");
}

// A fresh profile with the log in `folder` of the work folder.
void FreshProfile(const Options& o, const std::wstring& folder) {
  const std::wstring logs = o.work + L"\\" + folder;
  CreateDirectoryW(logs.c_str(), nullptr);
  profile::Clear();
  profile::WriteString(L"Log File", L"Folder", logs + L"\\");
}

// Tarvo95 started, its frame shown and registered with `peer`; the frame, or null.
HWND StartTarvo(const Options& o, PeerProcess& peer, Process* tarvo) {
  const int registered = peer.Count(tarvo::peer::kRecordRegister);
  *tarvo = Process::Start(o.tarvo, {}, o.work);
  if (!*tarvo) return nullptr;
  HWND frame = tarvo->WaitForWindow(L"TarvoFrameClass", 30000);
  if (!frame || !WaitFor([&] { return IsWindowVisible(frame) != FALSE; }, 30000) ||
      !WaitFor([&] { return peer.Count(tarvo::peer::kRecordRegister) > registered; }, 30000)) {
    std::fprintf(stderr, "Tarvo95 did not come up and register\n");
    return nullptr;
  }
  return frame;
}

bool CloseBy(Process& process, HWND window) {
  if (!process.IsRunning()) return true;
  PostMessageW(window, WM_CLOSE, 0, 0);
  return process.WaitExit(30000);
}

// Waits until `window`'s thread has handled everything sent and posted to it so far.
void Settle(HWND window) {
  DWORD_PTR ignored;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
}

// ---------------------------------------------------------------------------------------------
// Memory

bool RunMemory(const Options& o, const Transcript& t) {
  FreshProfile(o, L"logs-memory");
  PeerProcess peer = StartPeer(o, L"record-memory.txt");
  if (!peer) return false;
  Process tarvo;
  HWND frame = StartTarvo(o, peer, &tarvo);
  if (!frame) return false;
  Counters counters(tarvo.Id());
  if (!counters || counters.PrivateBytes() == 0) {
    std::fprintf(stderr, "cannot read Tarvo95's private bytes\n");
    return false;
  }
  Settle(frame);
  std::printf("memory: private bytes at start %.1f MiB\n", counters.PrivateBytes() / 1048576.0);

  std::vector<std::size_t> marks = {3000, 10000, 30000, 100000, 300000, 1000000, 3000000};
  marks.erase(std::remove_if(marks.begin(), marks.end(), [&](auto m) { return m >= o.lines; }),
              marks.end());
  marks.push_back(o.lines);
  unsigned long long base = 0, last = 0, bytes = 0;
  std::size_t done = 0;
  const double t0 = SteadySeconds();
  for (std::size_t mark : marks) {
    if (!DeliverLines(peer, t, done, mark, &bytes)) {
      std::fprintf(stderr, "a block reached no receiver after %zu lines\n", done);
      return false;
    }
    done = mark;
    Settle(frame);
    last = counters.PrivateBytes();
    if (!base) base = last;
    std::printf("memory: after %7zu lines (%.1f MiB received, %.0f s): private bytes %.1f MiB\n",
                done, bytes / 1048576.0, SteadySeconds() - t0, last / 1048576.0);
    std::fflush(stdout);
  }
  if (!CloseBy(tarvo, frame)) std::fprintf(stderr, "Tarvo95 did not end after WM_CLOSE\n");
  peer.Proc().Close();
  const double ratio = static_cast<double>(last) / static_cast<double>(base);
  std::printf("ratio memory after %zu lines / after 3000: %.2f (target 1.20 at most: %s)\n",
              o.lines, ratio, Verdict(ratio <= 1.2));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Start-up

struct TarvoTimes {
  double shown = -1;       // its frame visible
  double registered = -1;  // the stand-in's record shows REGISTER
};

// Seconds from starting Tarvo95, its log in `logs` of the work folder, until its frame shows and
// until the stand-in records its registration; negative on failure.
TarvoTimes TarvoStartup(const Options& o, PeerProcess& peer,
                        const std::wstring& logs = L"logs-startup") {
  TarvoTimes r;
  FreshProfile(o, logs);
  const int registered = peer.Count(tarvo::peer::kRecordRegister);
  const double t0 = SteadySeconds();
  Process tarvo = Process::Start(o.tarvo, {}, o.work);
  if (!tarvo) return r;
  HWND frame = nullptr;
  if (!WaitFor(
          [&] {
            if (r.shown < 0) {
              if (!frame) frame = tarvo.FindWindowOfClass(L"TarvoFrameClass");
              if (frame && IsWindowVisible(frame)) r.shown = SteadySeconds() - t0;
            }
            if (peer.Count(tarvo::peer::kRecordRegister) > registered) {
              r.registered = SteadySeconds() - t0;
              return true;
            }
            return false;
          },
          60000) ||
      r.shown < 0 || !CloseBy(tarvo, frame)) {
    r.registered = -1;
  }
  return r;
}

// Seconds from starting the minimal window program until its window is shown; negative on failure.
double MinimalStartup(const Options& o, const std::vector<std::wstring>& extra = {}) {
  const std::wstring signal = o.work + L"\\minimal-shown";
  DeleteFileW(signal.c_str());
  std::vector<std::wstring> args = {signal};
  args.insert(args.end(), extra.begin(), extra.end());
  const double t0 = SteadySeconds();
  Process minimal = Process::Start(o.minimal, args, o.work);
  if (!minimal) return -1;
  if (!WaitFor([&] { return GetFileAttributesW(signal.c_str()) != INVALID_FILE_ATTRIBUTES; },
               60000)) {
    return -1;
  }
  const double seconds = SteadySeconds() - t0;
  if (!minimal.Close(30000)) return -1;
  return seconds;
}

bool RunStartup(const Options& o) {
  PeerProcess peer = StartPeer(o, L"record-startup.txt");
  if (!peer) return false;
  std::vector<double> registered, shown, minimal;
  for (int round = 1; round <= o.rounds; ++round) {
    // Which goes first alternates, so that neither always meets the machine as the other left it.
    TarvoTimes tt;
    double tm;
    if (round % 2 == 1) {
      tm = MinimalStartup(o);
      tt = TarvoStartup(o, peer);
    } else {
      tt = TarvoStartup(o, peer);
      tm = MinimalStartup(o);
    }
    if (tt.registered < 0 || tm < 0) {
      std::printf("start-up round %d: %s FAILED\n", round,
                  tt.registered < 0 ? "Tarvo95" : "minimal window");
      return false;
    }
    std::printf(
        "start-up round %d: minimal window shown after %.3f s; Tarvo95 shown after %.3f s, "
        "registered after %.3f s\n",
        round, tm, tt.shown, tt.registered);
    std::fflush(stdout);
    registered.push_back(tt.registered);
    shown.push_back(tt.shown);
    minimal.push_back(tm);
  }
  peer.Proc().Close();
  const double mr = Median(registered), ms = Median(shown), mm = Median(minimal);
  std::printf(
      "start-up medians of %d rounds: minimal window shown %.3f s; Tarvo95 shown %.3f s, "
      "registered %.3f s\n",
      o.rounds, mm, ms, mr);
  std::printf(
      "ratio start-up Tarvo95 registered / minimal window shown: %.2f (target 2.00 at "
      "most: %s)\n",
      mr / mm, Verdict(mr / mm <= 2.0));
  // The link looks for the terminal as soon as the window is up; these two say where the time
  // goes: to showing the window, or from there to the registration.
  std::printf(
      "ratio start-up Tarvo95 shown / minimal window shown: %.2f; registered less shown / "
      "minimal window shown: %.2f\n",
      ms / mm, std::max(0.0, mr - ms) / mm);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Idle

bool RunIdle(const Options& o) {
  FreshProfile(o, L"logs-idle");
  PeerProcess peer = StartPeer(o, L"record-idle.txt");
  if (!peer) return false;
  Process tarvo;
  HWND frame = StartTarvo(o, peer, &tarvo);
  if (!frame) return false;
  HWND status = FindWindowExW(frame, nullptr, STATUSCLASSNAMEW, nullptr);
  if (!status || !IsWindowVisible(status)) {
    std::fprintf(stderr, "Tarvo95's status bar (and its clock) is not shown\n");
    return false;
  }

  const std::wstring plainSignal = o.work + L"\\idle-plain-shown";
  const std::wstring clockSignal = o.work + L"\\idle-clock-shown";
  const std::wstring statusSignal = o.work + L"\\idle-status-shown";
  DeleteFileW(plainSignal.c_str());
  DeleteFileW(clockSignal.c_str());
  DeleteFileW(statusSignal.c_str());
  Process plain = Process::Start(o.minimal, {plainSignal}, o.work);
  Process clock = Process::Start(o.minimal, {clockSignal, L"--clock"}, o.work);
  Process barClock = Process::Start(o.minimal, {statusSignal, L"--status-clock"}, o.work);
  auto shown = [](const std::wstring& f) {
    return WaitFor([&] { return GetFileAttributesW(f.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
  };
  if (!plain || !clock || !barClock || !shown(plainSignal) || !shown(clockSignal) ||
      !shown(statusSignal)) {
    std::fprintf(stderr, "the minimal window program did not come up\n");
    return false;
  }
  Counters ct(tarvo.Id()), cp(plain.Id()), cc(clock.Id()), cs(barClock.Id());
  // What start-up left to do (first paints, the first clock texts) is over before the stretch.
  Settle(frame);
  Sleep(2000);
  // Each instance is told by something only its command line holds.
  auto cpu = [&] {
    return std::vector<double>{ct.CpuSeconds(o.tarvo), cp.CpuSeconds(plainSignal),
                               cc.CpuSeconds(clockSignal), cs.CpuSeconds(statusSignal)};
  };
  const std::vector<double> t0 = cpu();
  if (t0[0] < 0 || t0[1] < 0 || t0[2] < 0 || t0[3] < 0) {
    std::fprintf(stderr, "cannot read the processes' CPU times\n");
    return false;
  }
  const double w0 = SteadySeconds();
  Sleep(static_cast<DWORD>(o.idleSeconds) * 1000);
  const std::vector<double> t1 = cpu();
  const double wall = SteadySeconds() - w0;
  if (!tarvo.IsRunning() || !plain.IsRunning() || !clock.IsRunning() || !barClock.IsRunning()) {
    std::fprintf(stderr, "a program ended during the quiet stretch\n");
    return false;
  }
  const double tarvoCpu = t1[0] - t0[0], plainCpu = t1[1] - t0[1], clockCpu = t1[2] - t0[2],
               statusCpu = t1[3] - t0[3];
  CloseBy(tarvo, frame);
  plain.Close(30000);
  clock.Close(30000);
  barClock.Close(30000);
  peer.Proc().Close();

  std::printf(
      "idle over %.0f s: CPU time Tarvo95 %.3f s, minimal window %.3f s, minimal window "
      "with a clock %.3f s, minimal window with a status bar clock %.3f s\n",
      wall, tarvoCpu, plainCpu, clockCpu, statusCpu);
  // The counters tick in steps of about 10 ms; a baseline below one step is taken as one step.
  const double step = 0.010;
  std::printf(
      "ratio idle CPU Tarvo95 / minimal window: %.2f; / minimal window with a clock: "
      "%.2f\n",
      tarvoCpu / std::max(plainCpu, step), tarvoCpu / std::max(clockCpu, step));
  // The target: twice the minimal program with the clock Tarvo95 has, two panes of a status bar
  // control, so that the clock's repaints count as the control costs them. The clock drawn in the
  // window is printed above to show how much of that is the control's drawing.
  const double ratio = tarvoCpu / std::max(statusCpu, step);
  std::printf(
      "ratio idle CPU Tarvo95 / minimal window with a status bar clock: %.2f (target 2.00 at "
      "most: %s)\n",
      ratio, Verdict(ratio <= 2.0));
  // The stricter reading, where only the bare program's cost is doubled; with a bare program
  // below the counters' step it leaves nothing for Tarvo95's own once-a-second work.
  const double budget = 2 * plainCpu + std::max(0.0, statusCpu - plainCpu);
  std::printf(
      "idle, stricter: Tarvo95 %.3f s against twice the bare minimal window plus the status bar "
      "clock's repaints %.3f s (%s)\n",
      tarvoCpu, budget, tarvoCpu <= std::max(budget, step) ? "within" : "over");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Start-up with today's log

// Today's log as the log names it by default, in `folder` of the work folder.
std::wstring TodayLogPath(const Options& o, const std::wstring& folder) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t name[32];
  swprintf(name, 32, L"\\RT%02d%02d%02d.log", now.wYear % 100, now.wMonth, now.wDay);
  return o.work + L"\\" + folder + name;
}

// Writes an earlier run of the evening of at least `bytes` bytes, framed by the log's start and
// end lines, to `path`; its size, or 0 on failure.
unsigned long long WriteDayLog(const std::wstring& path, const Transcript& t,
                               unsigned long long bytes) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d 00:00:00", now.wYear, now.wMonth, now.wDay);
  const std::string rule = " ==============================\r\n";
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  std::string chunk = std::string("==== Start Log [") + stamp + "]" + rule;
  unsigned long long written = 0;
  bool ok = true;
  for (std::size_t i = 0; ok && written + chunk.size() < bytes; ++i) {
    chunk += t.Line(i);
    if (chunk.size() >= (4u << 20) || written + chunk.size() >= bytes) {
      DWORD put = 0;
      ok = WriteFile(f, chunk.data(), static_cast<DWORD>(chunk.size()), &put, nullptr) &&
           put == chunk.size();
      written += chunk.size();
      chunk.clear();
    }
  }
  chunk += std::string("==== End Log   [") + stamp + "]" + rule;
  DWORD put = 0;
  ok = ok && WriteFile(f, chunk.data(), static_cast<DWORD>(chunk.size()), &put, nullptr) &&
       put == chunk.size();
  written += chunk.size();
  CloseHandle(f);
  return ok ? written : 0;
}

unsigned long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return 0;
  return (static_cast<unsigned long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// The log files in `folder` of the work folder.
int CountLogs(const Options& o, const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((o.work + L"\\" + folder + L"\\*.log").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    ++n;
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  return n;
}

bool RunBacklog(const Options& o, const Transcript& t) {
  const std::wstring folders[2] = {L"logs-backlog-small", L"logs-backlog-large"};
  const unsigned long long wanted[2] = {1024, 200ull << 20};
  std::wstring paths[2];
  // The large log goes however the benchmark ends.
  struct Remove {
    const std::wstring* paths;
    ~Remove() {
      for (int k = 0; k < 2; ++k) {
        if (!paths[k].empty()) DeleteFileW(paths[k].c_str());
      }
    }
  } remove{paths};
  unsigned long long sizes[2];
  for (int k = 0; k < 2; ++k) {
    CreateDirectoryW((o.work + L"\\" + folders[k]).c_str(), nullptr);
    paths[k] = TodayLogPath(o, folders[k]);
    sizes[k] = WriteDayLog(paths[k], t, wanted[k]);
    if (!sizes[k]) {
      std::fprintf(stderr, "cannot write today's log of %llu bytes\n", wanted[k]);
      return false;
    }
  }
  PeerProcess peer = StartPeer(o, L"record-backlog.txt");
  if (!peer) return false;
  std::vector<double> times[2];
  for (int round = 1; round <= o.rounds; ++round) {
    // Which goes first alternates, as in the start-up rounds.
    double r[2];
    const int order[2][2] = {{1, 0}, {0, 1}};
    for (int k : order[round % 2]) r[k] = TarvoStartup(o, peer, folders[k]).registered;
    if (r[0] < 0 || r[1] < 0) {
      std::printf("backlog round %d: Tarvo95 with the %s log FAILED\n", round,
                  r[0] < 0 ? "small" : "large");
      return false;
    }
    std::printf(
        "backlog round %d: Tarvo95 registered after %.3f s with a %.1f KiB log, %.3f s "
        "with a %.1f MiB log\n",
        round, r[0], sizes[0] / 1024.0, r[1], sizes[1] / 1048576.0);
    std::fflush(stdout);
    times[0].push_back(r[0]);
    times[1].push_back(r[1]);
  }
  // Once more, untimed, with a line received: the program logs it to the log prepared and makes
  // no other, so the backlog it read was the one prepared, not a missing file.
  for (int k = 0; k < 2; ++k) {
    FreshProfile(o, folders[k]);
    Process tarvo;
    HWND frame = StartTarvo(o, peer, &tarvo);
    if (!frame || peer.Deliver("(1,bench)today's log\r\n") != 1) return false;
    Settle(frame);
    if (!CloseBy(tarvo, frame) || CountLogs(o, folders[k]) != 1 || FileSize(paths[k]) <= sizes[k]) {
      std::fprintf(stderr, "Tarvo95 did not take the prepared file as today's log\n");
      return false;
    }
  }
  peer.Proc().Close();
  const double withSmall = Median(times[0]), withLarge = Median(times[1]);
  std::printf(
      "backlog medians of %d rounds: Tarvo95 registered %.3f s with the small log, %.3f s "
      "with the large log\n",
      o.rounds, withSmall, withLarge);
  std::printf(
      "ratio start-up with a 200 MiB log / with a 1 KiB log: %.2f (target 1.10 at most: "
      "%s)\n",
      withLarge / withSmall, Verdict(withLarge / withSmall <= 1.1));
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: resources-driver --tarvo EXE --peer EXE --minimal EXE --sample FILE "
                 "--work FOLDER [--lines N] [--rounds N] [--idle-seconds N] "
                 "[--only memory|startup|idle|log|backlog]\n");
    return 2;
  }
  const auto sample = ReadFileBytes(o.sample);
  if (!sample || sample->empty()) {
    std::fprintf(stderr, "cannot read the sample transcript\n");
    return 2;
  }
  CreateDirectoryW(o.work.c_str(), nullptr);
  const Transcript transcript(SplitLines(*sample));
  bool ok = true;
  if (o.only.empty() || o.only == L"startup") ok = RunStartup(o) && ok;
  std::fflush(stdout);
  if (o.only.empty() || o.only == L"idle") ok = RunIdle(o) && ok;
  std::fflush(stdout);
  if (o.only.empty() || o.only == L"memory") ok = RunMemory(o, transcript) && ok;
  std::fflush(stdout);
  if (o.only.empty() || o.only == L"log") {
    constexpr int kLogLines = 30000;
    std::string text;
    for (std::size_t i = 0; i < kLogLines; ++i) text += transcript.Line(i);
    ok = tarvo::bench::RunLogCost(o.work, text, std::max(o.rounds, 20)) && ok;
  }
  std::fflush(stdout);
  if (o.only.empty() || o.only == L"backlog") ok = RunBacklog(o, transcript) && ok;
  return ok ? 0 : 1;
}
