// Driving the real programs under wine, for the end-to-end tests and the flood benchmark alike:
// processes, waiting on conditions, text conversions, the profile key, focus, and files. Nothing
// here needs the test framework; a failure is told through ReportFailure.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::e2e {

// Tells of a failure: on standard error, unless a test runner has put its own way in place.
void ReportFailure(const std::string& what);
void SetFailureReporter(void (*report)(const std::string& what));

// A path as the platform takes it: a Unix path from the build becomes a Z: drive path.
std::wstring WindowsPath(std::wstring_view path);

// Text conversions; the programs' texts are Shift-JIS.
std::string Sj(std::string_view utf8);
std::wstring WideFromUtf8(std::string_view utf8);
std::string SjisFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// Seconds from the system's steady high-resolution counter, for timing spans.
double SteadySeconds();

// Waits until `condition` holds, checking it often; false when `timeoutMs` passes first.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);

// A process started by a test or a benchmark. The destructor ends it if it still runs: first by
// closing its windows, then, if it does not go, by terminating it. No other process is ever
// touched.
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
  // All of them, the topmost first.
  std::vector<HWND> WindowsOfClass(const wchar_t* className) const;
  HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs = 20000) const;
  // Posts WM_CLOSE to the process's top-level windows and waits for it to end.
  bool Close(DWORD timeoutMs = 15000);
  void End();

 private:
  HANDLE m_hProcess = nullptr;
  DWORD m_nId = 0;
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

// Windows.
std::wstring ClassNameOf(HWND window);
// The window with the keyboard focus in the thread that owns `window`.
HWND FocusOfThread(HWND window);
// The window that has captured the mouse in the thread of `window`, or null.
HWND CaptureOfThread(HWND window);
// The caret of the thread of `window`, in the client coordinates of the window that shows it;
// nothing while that thread has no caret.
std::optional<RECT> CaretOfThread(HWND window);
// Brings `window` to the front and waits until it is the foreground window.
bool MakeForeground(HWND window);

// Files.
std::optional<std::string> ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, std::string_view bytes);
std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern);
// Removes a folder with everything in it; what cannot be removed stays.
void DeleteTree(const std::wstring& folder);

}  // namespace tarvo::e2e
