#include "tests/e2e/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace tarvo::e2e {

Paths& TestPaths() {
  static Paths paths;
  return paths;
}

std::wstring WindowsPath(std::wstring_view path) {
  std::wstring out(path);
  if (!out.empty() && out[0] == L'/') out = L"Z:" + out;
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

namespace {

std::wstring ToWide(std::string_view s, UINT codePage) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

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

std::wstring SectionKey(const wchar_t* section) {
  return std::wstring(kProfileRoot) + L"\\" + section;
}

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
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

void MakeFolders(const std::wstring& path) {
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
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
    if (c == L'"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

struct WindowSearch {
  DWORD pid;
  const wchar_t* className;
  std::vector<HWND> found;
};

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

std::string Sj(std::string_view utf8) { return FromWide(ToWide(utf8, CP_UTF8), 932); }
std::wstring WideFromUtf8(std::string_view utf8) { return ToWide(utf8, CP_UTF8); }
std::string SjisFromWide(std::wstring_view wide) { return FromWide(wide, 932); }
std::string Utf8FromWide(std::wstring_view wide) { return FromWide(wide, CP_UTF8); }

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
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

bool HoldsFor(const std::function<bool()>& condition, DWORD ms) {
  bool broken = false;
  WaitFor(
      [&] {
        if (!condition()) broken = true;
        return broken;
      },
      ms);
  return !broken;
}

Process::Process(Process&& other) noexcept
    : m_hProcess(std::exchange(other.m_hProcess, nullptr)), m_nId(std::exchange(other.m_nId, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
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
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.c_str(), &si, &pi)) {
    ADD_FAILURE() << "cannot start " << Utf8FromWide(exe) << " (error " << GetLastError() << ")";
    return p;
  }
  CloseHandle(pi.hThread);
  p.m_hProcess = pi.hProcess;
  p.m_nId = pi.dwProcessId;
  return p;
}

bool Process::IsRunning() const {
  return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD timeoutMs, DWORD* code) {
  if (!m_hProcess) return false;
  if (!WaitFor([&] { return !IsRunning(); }, timeoutMs)) return false;
  if (code) GetExitCodeProcess(m_hProcess, code);
  return true;
}

HWND Process::FindWindowOfClass(const wchar_t* className) const {
  if (!m_hProcess) return nullptr;
  WindowSearch search{m_nId, className, {}};
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found.empty() ? nullptr : search.found.front();
}

HWND Process::WaitForWindow(const wchar_t* className, DWORD timeoutMs) const {
  HWND found = nullptr;
  WaitFor(
      [&] {
        found = FindWindowOfClass(className);
        return found != nullptr || !IsRunning();
      },
      timeoutMs);
  return found;
}

bool Process::Close(DWORD timeoutMs) {
  if (!IsRunning()) return true;
  WindowSearch search{m_nId, nullptr, {}};
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  for (HWND w : search.found) {
    if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER)) PostMessageW(w, WM_CLOSE, 0, 0);
  }
  return WaitExit(timeoutMs);
}

void Process::End() {
  if (!m_hProcess) return;
  if (IsRunning() && !Close(5000)) {
    TerminateProcess(m_hProcess, 1);
    WaitForSingleObject(m_hProcess, 5000);
  }
  CloseHandle(m_hProcess);
  m_hProcess = nullptr;
  m_nId = 0;
}

WorkFolder::WorkFolder(bool withTarvo) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "any";
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  m_path = WindowsPath(TestPaths().workRoot) + L"\\" + WideFromUtf8(name);
  DeleteTree(m_path);
  MakeFolders(m_path);
  if (withTarvo &&
      !CopyFileW(WindowsPath(TestPaths().tarvoExe).c_str(), TarvoExe().c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy Tarvo95.exe into the working folder";
  }
  if (!CopyFileW(WindowsPath(TestPaths().peerExe).c_str(), PeerExe().c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the peer into the working folder";
  }
}

std::wstring WorkFolder::MakeFolder(std::wstring_view name) const {
  std::wstring path = File(name);
  MakeFolders(path);
  return path;
}

namespace profile {

void Clear() { RegDeleteTreeW(HKEY_CURRENT_USER, kProfileRoot); }

std::optional<DWORD> ReadInt(const wchar_t* section, const wchar_t* key) {
  DWORD value = 0, size = sizeof value;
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
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, sub.c_str(), key, RRF_RT_REG_SZ, nullptr, value.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return SjisFromWide(value);
}

void WriteInt(const wchar_t* section, const wchar_t* key, DWORD value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), key, REG_DWORD, &value,
                  sizeof value);
}

void WriteString(const wchar_t* section, const wchar_t* key, std::wstring_view value) {
  std::wstring v(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, SectionKey(section).c_str(), key, REG_SZ, v.c_str(),
                  static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}

}  // namespace profile

std::string WindowTextSjis(HWND window) {
  // WM_GETTEXT is carried across processes; the status bar answers it with its first pane.
  wchar_t buffer[1024] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                           5000, &copied)) {
    return {};
  }
  return SjisFromWide(std::wstring_view(buffer, copied < 1024 ? copied : 1023));
}

namespace {
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}
}  // namespace

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND FindDescendant(HWND parent, const wchar_t* className) {
  for (HWND w : Descendants(parent)) {
    if (ClassNameOf(w) == className) return w;
  }
  return nullptr;
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

int CountTopLevelWindows(const wchar_t* className) {
  int n = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w;
       w = FindWindowExW(nullptr, w, className, nullptr)) {
    ++n;
  }
  return n;
}

namespace {
// Focus, capture and the like of the thread that owns `window`; all null when it cannot be told.
GUITHREADINFO ThreadInfoOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    info = GUITHREADINFO{};
    info.cbSize = sizeof info;
  }
  return info;
}
}  // namespace

HWND FocusOfThread(HWND window) { return ThreadInfoOf(window).hwndFocus; }

HWND CaptureOfThread(HWND window) { return ThreadInfoOf(window).hwndCapture; }

void ClickWindow(HWND window) {
  const RECT r = WindowRect(window);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"rb");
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
  return std::fclose(f) == 0 && ok;
}

std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      out.push_back(folder + L"\\" + fd.cFileName);
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  return out;
}

namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      break;
  }
  if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
  return in;
}

}  // namespace

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(KeyInput(m, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    inputs.push_back(KeyInput(*it, true));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool MakeForeground(HWND window) {
  return WaitFor(
      [&] {
        if (GetForegroundWindow() == window) return true;
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
      },
      5000);
}

}  // namespace tarvo::e2e
