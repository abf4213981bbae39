// What the end-to-end tests need beyond drive.h: the build's paths, a clean working folder per
// test, window texts and synthesised clicks and keys.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/drive.h"

namespace tarvo::e2e {

// Set once by main from the command line (paths of the build, as wine passes them).
struct Paths {
  std::wstring tarvoExe;
  std::wstring tarvoTestBuildExe;  // for faults only the test build can bring about
  std::wstring peerExe;
  std::wstring quillonExe;
  std::wstring workRoot;
};
Paths& TestPaths();
// The path of `name` in the folder of this test program, where the build puts its helpers.
std::wstring BesideTestProgram(std::wstring_view name);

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
  // Puts the program's test build in the place of Tarvo95.exe; false when it could not.
  bool UseTestBuild() const;

 private:
  std::wstring m_path;
};

// Windows of the programs under test.
std::string WindowTextSjis(HWND window);
std::vector<HWND> Descendants(HWND parent);
HWND FindDescendant(HWND parent, const wchar_t* className);
// Top-level windows of a class, in every process.
int CountTopLevelWindows(const wchar_t* className);
// Dialogs of a process: its top-level windows of the system's dialog class, message boxes and
// property sheets included, the topmost first.
std::vector<HWND> DialogsOf(const Process& process);
// The topmost visible one that `accept` takes (any, without `accept`), or null.
HWND FindDialog(const Process& process, const std::function<bool(HWND)>& accept = {});
// Waits for one; null when none shows in time.
HWND WaitForDialog(const Process& process, const std::function<bool(HWND)>& accept = {},
                   DWORD timeoutMs = 10000);
// Waits for a visible descendant of `parent` with the control id `id` (a page's control once a
// property sheet shows that page); null when none shows in time.
HWND WaitForVisibleControl(HWND parent, int id, DWORD timeoutMs = 10000);
// For `accept`: a dialog whose caption is `sjis`.
std::function<bool(HWND)> Captioned(std::string sjis);

// A mouse event for SendInput that carries its own place on the screen (buttons: the
// MOUSEEVENTF_ button flags, or 0 for a move). A press or release must not take the pointer's
// current place: when the pointer is moved, the display reports the move to the program under it,
// which hands it back to the system whenever it gets to it, so under load a move made earlier
// can put the pointer back where it was just before the button event goes in.
INPUT MouseInputAt(POINT p, DWORD buttons);
// A left click at the centre of `window`, through SendInput.
void ClickWindow(HWND window);
RECT WindowRect(HWND window);

// Keys through SendInput to whatever window has the focus: `modifiers` are held around `key`.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});

// Waiting for the thread of a window of another process. A thread takes the messages sent to it
// first, then those posted to it, then queued input (keys and the mouse), then painting, and
// timer messages only when nothing else waits; so each kind needs its own way to tell that what
// came before it has been handled.

// Returns once the thread of `window` has answered a message sent to it: everything sent to that
// thread before has been handled, but not necessarily what was posted or put into its input.
bool RoundTrip(HWND window);
// Returns once the thread of `edit`, an edit control, has handled every message posted to that
// thread before the call: a change of the control's modified flag, which nothing reads, is posted
// after them and waited for, and then the flag is put back.
bool PostedMessagesHandled(HWND edit);
// Whether part of `window` waits to be painted. Painting clears this as it starts, so a round trip
// after it is over tells that the painting has ended too.
bool PaintPending(HWND window);

// A value of a key under HKEY_CLASSES_ROOT of the test's prefix (the default value when `name` is
// null), for standing in for the programs the system opens files and addresses with.
std::optional<std::wstring> ClassesRootValue(const std::wstring& key,
                                             const wchar_t* name = nullptr);
// Writes it, making the key; a test failure when the key cannot be written.
void SetClassesRootValue(const std::wstring& key, const wchar_t* name, const std::wstring& value);

}  // namespace tarvo::e2e
