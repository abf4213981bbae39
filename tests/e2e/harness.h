// What the end-to-end tests need to drive the real programs under wine: processes in a clean
// working folder, waiting on conditions, the profile key, window texts, files and keys.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::e2e {

// Set once by main from the command line (paths of the build, as wine passes them).
struct Paths {
  std::wstring tarvoExe;
  std::wstring peerExe;
  std::wstring workRoot;
};
Paths& TestPaths();

// A path as the platform takes it: a Unix path from the build becomes a Z: drive path.
std::wstring WindowsPath(std::wstring_view path);

// Text conversions; the programs' texts are Shift-JIS.
std::string Sj(std::string_view utf8);
std::wstring WideFromUtf8(std::string_view utf8);
std::string SjisFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// Waits until `condition` holds, checking it often; false when `timeoutMs` passes first.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);
// True when `condition` holds throughout `ms`: for checking that something does not happen.
bool HoldsFor(const std::function<bool()>& condition, DWORD ms);

// A process the test started. The destructor ends it if it still runs: first by closing its
// windows, then, if it does not go, by terminating it. No other process is ever touched.
class Process {
 public:
  Process() = default;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { End(); }

  static Process Start(const std::wstring& exe, const std::vector<std::wstring>& args,
                       const std::wstring& workDir);

  explicit operator bool() const { return m_hProcess != nullptr; }
  DWORD Id() const { return m_nId; }
  bool IsRunning() const;
  // Waits for the process to end by itself; its exit code in *code.
  bool WaitExit(DWORD timeoutMs, DWORD* code = nullptr);
  // The first visible or hidden top-level window of `className` that belongs to this process.
  HWND FindWindowOfClass(const wchar_t* className) const;
  HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs = 20000) const;
  // Posts WM_CLOSE to the process's top-level windows and waits for it to end.
  bool Close(DWORD timeoutMs = 15000);
  void End();

 private:
  HANDLE m_hProcess = nullptr;
  DWORD m_nId = 0;
};

// A fresh working folder for one test, named after it, holding copies of the programs (their
// files, like Custom.fmt and the default log folder, live beside the exe).
class WorkFolder {
 public:
  // Named after the running test; holds the peer, and Tarvo95.exe unless `withTarvo` is false.
  explicit WorkFolder(bool withTarvo = true);
  const std::wstring& Path() const { return m_path; }
  std::wstring File(std::wstring_view name) const { return m_path + L"\\" + std::wstring(name); }
  std::wstring TarvoExe() const { return File(L"Tarvo95.exe"); }
  std::wstring PeerExe() const { return File(L"vedevuvu-peer.exe"); }
  std::wstring MakeFolder(std::wstring_view name) const;

 private:
  std::wstring m_path;
};

// The program's profile: HKCU\Software\MOSK Free Software\Tarvo95, one subkey per section.
namespace profile {
void Clear();
std::optional<DWORD> ReadInt(const wchar_t* section, const wchar_t* key);
// Shift-JIS, as the program holds its strings.
std::optional<std::string> ReadString(const wchar_t* section, const wchar_t* key);
void WriteInt(const wchar_t* section, const wchar_t* key, DWORD value);
void WriteString(const wchar_t* section, const wchar_t* key, std::wstring_view value);
}  // namespace profile

// Windows of the programs under test.
std::string WindowTextSjis(HWND window);
std::vector<HWND> Descendants(HWND parent);
HWND FindDescendant(HWND parent, const wchar_t* className);
std::wstring ClassNameOf(HWND window);
// Top-level windows of a class, in every process.
int CountTopLevelWindows(const wchar_t* className);
// The window with the keyboard focus in the thread that owns `window`.
HWND FocusOfThread(HWND window);
// The window that has captured the mouse in the thread of `window`, or null.
HWND CaptureOfThread(HWND window);
// A left click at the centre of `window`, through SendInput.
void ClickWindow(HWND window);
RECT WindowRect(HWND window);

// Files.
std::optional<std::string> ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, std::string_view bytes);
std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern);

// Keys through SendInput to whatever window has the focus: `modifiers` are held around `key`.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Brings `window` to the front and waits until it is the foreground window.
bool MakeForeground(HWND window);

}  // namespace tarvo::e2e
