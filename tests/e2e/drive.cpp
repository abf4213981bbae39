/*
 * Helpers the end-to-end tests use to drive the real programs: starting, finding and ending
 * processes, waiting on conditions, converting text between UTF-8, UTF-16 and code page 932,
 * reading and writing the profile under HKCU, asking a window's GUI thread about focus, and
 * reading and writing files. WaitFor underlies the other waits, so WaitExit, WaitForWindow and
 * MakeForeground all keep the calling thread's own messages dispatched while they wait.
 * Process::End tries Close before terminating, and the destructor and the move assignment both go
 * through End. The one piece of shared state is the reporter that SetFailureReporter installs and
 * ReportFailure calls.
 */
#include "tests/e2e/drive.h"

#include <cstdio>
#include <utility>

namespace tarvo::e2e {
namespace {

// Null until SetFailureReporter is called; while null, ReportFailure writes to standard error.
void (*g_report)(const std::string&) = nullptr;

// Two passes: the first call only measures the output, the second fills it. Empty input returns
// early because a zero length would fail the call, and a failed measure gives an empty string.
std::wstring ToWide(std::string_view s, UINT codePage) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Same measure-then-fill pattern as ToWide, in the other direction.
std::string FromWide(std::wstring_view w, UINT codePage) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0) {
    WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
  }
  return s;
}

const wchar_t kProfileRoot[] = L"Software\\MOSK Free Software\\Tarvo95";

// For example, "Log File" becomes the root key followed by \Log File, one subkey per section.
std::wstring SectionKey(const wchar_t* section) {
  return std::wstring(kProfileRoot) + L"\\" + section;
}

std::wstring QuoteArg(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // The n pending backslashes become 2n, plus one more to escape the quote itself.
    if (c == L'"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// Passed through EnumWindows' LPARAM; a null className matches every class.
struct WindowSearch {
  DWORD pid;
  const wchar_t* className;
  std::vector<HWND> found;
};

// Always returns TRUE, so the enumeration visits every top-level window.
BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<WindowSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid) return TRUE;
  if (search->className && ClassNameOf(hwnd) != search->className) return TRUE;
  search->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

void ReportFailure(const std::string& what) {
  if (g_report)
    g_report(what);
  else
    std::fprintf(stderr, "%s\n", what.c_str());
}

void SetFailureReporter(void (*report)(const std::string& what)) { g_report = report; }

// For example, /tmp/a becomes Z:\tmp\a. A path that does not start with / only has its slashes
// turned.
std::wstring WindowsPath(std::wstring_view path) {
  std::wstring out(path);
  if (!out.empty() && out[0] == L'/') out = L"Z:" + out;
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

// The route goes through UTF-16 because neither conversion goes straight from one code page to
// another.
std::string Sj(std::string_view utf8) { return FromWide(ToWide(utf8, CP_UTF8), 932); }
std::wstring WideFromUtf8(std::string_view utf8) { return ToWide(utf8, CP_UTF8); }
std::string SjisFromWide(std::wstring_view wide) { return FromWide(wide, 932); }
std::string Utf8FromWide(std::wstring_view wide) { return FromWide(wide, CP_UTF8); }

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    // The condition is checked once more at the deadline, so a change made during the last sleep
    // still counts.
    if (GetTickCount64() >= end) return condition();
    // Keep this thread's own windows (a test's link host) answering while it waits.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// The source is left empty, so its destructor touches nothing.
Process::Process(Process&& other) noexcept
    : m_hProcess(std::exchange(other.m_hProcess, nullptr)), m_nId(std::exchange(other.m_nId, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The process this object held is ended before it takes the other's.
    End();
    m_hProcess = std::exchange(other.m_hProcess, nullptr);
    m_nId = std::exchange(other.m_nId, 0);
  }
  return *this;
}

Process Process::Start(const std::wstring& exe, const std::vector<std::wstring>& args,
                       const std::wstring& workDir) {
  std::wstring commandLine = QuoteArg(exe);
  for (const auto& a : args) commandLine += L" " + QuoteArg(a);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Process p;
  // CreateProcessW may write into the command line, hence the mutable buffer. No handles are
  // inherited. On failure the empty Process tests false.
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.c_str(), &si, &pi)) {
    ReportFailure("cannot start " + Utf8FromWide(exe) + " (error " +
                  std::to_string(GetLastError()) + ")");
    return p;
  }
  // Only the process handle is kept; the thread handle is never needed.
  CloseHandle(pi.hThread);
  p.m_hProcess = pi.hProcess;
  p.m_nId = pi.dwProcessId;
  return p;
}

bool Process::IsRunning() const {
  // A zero-time wait that times out means the handle is not yet signalled, so the process still
  // runs.
  return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD timeoutMs, DWORD* code) {
  if (!m_hProcess) return false;
  if (!WaitFor([&] { return !IsRunning(); }, timeoutMs)) return false;
  // The exit code is written only once the process has really ended.
  if (code) GetExitCodeProcess(m_hProcess, code);
  return true;
}

HWND Process::FindWindowOfClass(const wchar_t* className) const {
  const auto found = WindowsOfClass(className);
  return found.empty() ? nullptr : found.front();
}

std::vector<HWND> Process::WindowsOfClass(const wchar_t* className) const {
  if (!m_hProcess) return {};
  WindowSearch search{m_nId, className, {}};
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Process::WaitForWindow(const wchar_t* className, DWORD timeoutMs) const {
  HWND found = nullptr;
  WaitFor(
      [&] {
        found = FindWindowOfClass(className);
        // Gives up early, returning null, once the process has exited.
        return found != nullptr || !IsRunning();
      },
      timeoutMs);
  return found;
}

bool Process::Close(DWORD timeoutMs) {
  // This also holds for an empty Process.
  if (!IsRunning()) return true;
  WindowSearch search{m_nId, nullptr, {}};
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  for (HWND w : search.found) {
    // Only visible windows without an owner are asked to close; owned dialogs and hidden helper
    // windows are left to the process.
    if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER)) PostMessageW(w, WM_CLOSE, 0, 0);
  }
  return WaitExit(timeoutMs);
}

void Process::End() {
  if (!m_hProcess) return;
  // First a graceful close for up to 5 s, then termination with exit code 1. The handle and id are
  // cleared either way.
  if (IsRunning() && !Close(5000)) {
    TerminateProcess(m_hProcess, 1);
    WaitForSingleObject(m_hProcess, 5000);
  }
  CloseHandle(m_hProcess);
  m_hProcess = nullptr;
  m_nId = 0;
}

namespace profile {

// Deletes the whole root, every section with it.
void Clear() { RegDeleteTreeW(HKEY_CURRENT_USER, kProfileRoot); }

std::optional<DWORD> ReadInt(const wchar_t* section, const wchar_t* key) {
  DWORD value = 0, size = sizeof value;
  // RRF_RT_REG_DWORD makes a value of any other type read as absent.
  if (RegGetValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), key, RRF_RT_REG_DWORD, nullptr,
                   &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> ReadString(const wchar_t* section, const wchar_t* key) {
  DWORD size = 0;
  const std::wstring sub = SectionKey(section);
  if (RegGetValueW(HKEY_CURRENT_USER, sub.c_str(), key, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The measured size counts bytes including the terminator; one spare wchar_t guards against a
  // value stored without one.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, sub.c_str(), key, RRF_RT_REG_SZ, nullptr, value.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Trims at the first NUL, dropping the terminator and the spare.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return SjisFromWide(value);
}

void WriteInt(const wchar_t* section, const wchar_t* key, DWORD value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), key, REG_DWORD, &value,
                  sizeof value);
}

void WriteString(const wchar_t* section, const wchar_t* key, std::wstring_view value) {
  // Copied because a wstring_view need not end in a NUL. The size passed includes the terminator,
  // as REG_SZ expects.
  std::wstring v(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), key, REG_SZ, v.c_str(),
                  static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}

}  // namespace profile

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  // Class names longer than 255 characters come back cut short.
  GetClassNameW(window, name, 256);
  return name;
}

namespace {
// Focus, capture and the like of the thread that owns `window`; all null when it cannot be told.
GUITHREADINFO ThreadInfoOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    // Resetting also restores cbSize, which the zeroing would clear.
    info = GUITHREADINFO{};
    info.cbSize = sizeof info;
  }
  return info;
}
}  // namespace

HWND FocusOfThread(HWND window) { return ThreadInfoOf(window).hwndFocus; }

HWND CaptureOfThread(HWND window) { return ThreadInfoOf(window).hwndCapture; }

std::optional<RECT> CaretOfThread(HWND window) {
  const GUITHREADINFO info = ThreadInfoOf(window);
  if (!info.hwndCaret) return std::nullopt;
  return info.rcCaret;
}

bool MakeForeground(HWND window) {
  return WaitFor(
      [&] {
        if (GetForegroundWindow() == window) return true;
        // SetForegroundWindow may be refused; it is tried again on every pass for up to 5 s.
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
      },
      5000);
}

double SteadySeconds() {
  // The frequency is read once, on the first call.
  static const LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  // Only a file that cannot be opened gives nullopt; an empty file gives an empty string.
  if (!f) return std::nullopt;
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is checked because buffered bytes are flushed there. "wb" replaces any earlier content.
  return std::fclose(f) == 0 && ok;
}

// Files first (made writable), then folders from the inside out.
void DeleteTree(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteTree(full);
      } else {
        // A read-only file would refuse DeleteFileW.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  // Fails, leaving the folder, if anything inside could not be removed.
  RemoveDirectoryW(folder.c_str());
}

std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    // Folders matching the pattern are skipped; files come back as full paths.
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      out.push_back(folder + L"\\" + fd.cFileName);
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  return out;
}

}  // namespace tarvo::e2e
