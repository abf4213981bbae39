/*
 * Implements the harness helpers: a clean working folder per test built under the work root that
 * main records in TestPaths, window queries sent across processes with timeouts, mouse and key
 * input synthesised through SendInput, waits that tell when another process's thread has handled
 * earlier messages, and HKEY_CLASSES_ROOT reads and writes. WorkFolder deletes and remakes its
 * folder before copying the programs in, so a test sees nothing left from an earlier run of
 * itself. Sends use SendMessageTimeoutW with five-second limits, so a hung program fails the wait
 * instead of blocking the test.
 */
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "tests/e2e/peer_client.h"

namespace tarvo::e2e {

namespace {

// Creates each folder along the path in turn, stopping at every backslash and at the end; starting
// at 3 skips a drive prefix such as "C:\". For "C:\w\t" it creates "C:\w", then "C:\w\t". A folder
// that already exists just makes CreateDirectoryW fail, which is ignored.
void MakeFolders(const std::wstring& path) {
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
}

}  // namespace

Paths& TestPaths() {
  static Paths paths;
  return paths;
}

std::wstring BesideTestProgram(std::wstring_view name) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring exe(self, n);
  // Keeps the trailing backslash; with none, find_last_of gives npos and npos + 1 wraps to 0,
  // leaving `name` alone.
  return exe.substr(0, exe.find_last_of(L'\\') + 1) + std::wstring(name);
}

WorkFolder::WorkFolder(bool withTarvo) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "any";
  // Parameterised test names hold slashes, as in "P/Suite.Test/0"; turning them into underscores
  // keeps the name one folder deep.
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  m_path = WindowsPath(TestPaths().workRoot) + L"\\" + WideFromUtf8(name);
  // Removes what an earlier run of the same test left, so the copies and files start fresh.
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

bool WorkFolder::UseTestBuild() const {
  // FALSE lets the copy overwrite the Tarvo95.exe the constructor put there.
  return CopyFileW(WindowsPath(TestPaths().tarvoTestBuildExe).c_str(), TarvoExe().c_str(), FALSE);
}

PeerProcess PeerProcess::Start(const WorkFolder& folder, std::vector<std::wstring> extraArgs,
                               const std::wstring& recordName) {
  return Start(folder.PeerExe(), folder.Path(), folder.File(recordName), std::move(extraArgs));
}

std::wstring WorkFolder::MakeFolder(std::wstring_view name) const {
  std::wstring path = File(name);
  MakeFolders(path);
  return path;
}

std::string WindowTextSjis(HWND window) {
  // WM_GETTEXT is carried across processes; the status bar answers it with its first pane.
  wchar_t buffer[1024] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                           5000, &copied)) {
    return {};
  }
  // The result counts the characters copied without the terminator; the clamp keeps the view
  // inside the buffer.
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

int CountTopLevelWindows(const wchar_t* className) {
  int n = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w;
       w = FindWindowExW(nullptr, w, className, nullptr)) {
    ++n;
  }
  return n;
}

std::vector<HWND> DialogsOf(const Process& process) { return process.WindowsOfClass(L"#32770"); }

HWND FindDialog(const Process& process, const std::function<bool(HWND)>& accept) {
  for (HWND w : DialogsOf(process)) {
    if (IsWindowVisible(w) && (!accept || accept(w))) return w;
  }
  return nullptr;
}

HWND WaitForDialog(const Process& process, const std::function<bool(HWND)>& accept,
                   DWORD timeoutMs) {
  HWND found = nullptr;
  // The assignment inside the predicate keeps the dialog found; on timeout it stays null.
  WaitFor([&] { return (found = FindDialog(process, accept)) != nullptr; }, timeoutMs);
  return found;
}

HWND WaitForVisibleControl(HWND parent, int id, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        // Does not stop at the first match, so the last visible match in enumeration order is
        // returned.
        for (HWND w : Descendants(parent))
          if (IsWindowVisible(w) && GetDlgCtrlID(w) == id) found = w;
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

std::function<bool(HWND)> Captioned(std::string sjis) {
  return [sjis = std::move(sjis)](HWND w) { return WindowTextSjis(w) == sjis; };
}

INPUT MouseInputAt(POINT p, DWORD buttons) {
  // Screen pixels in the 0..65536 scale of absolute input, rounded up so that scaling back down
  // lands on the same pixel.
  const LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  // The 64-bit product avoids overflow once x reaches 32768. With a width of 1920, x = 1 gives
  // (65536 + 1919) / 1920 = 35, and 35 * 1920 / 65536 truncates back to 1.
  in.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(p.x) * 65536 + width - 1) / width);
  in.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(p.y) * 65536 + height - 1) / height);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  return in;
}

void ClickWindow(HWND window) {
  const RECT r = WindowRect(window);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  INPUT in[2] = {MouseInputAt(centre, MOUSEEVENTF_LEFTDOWN),
                 MouseInputAt(centre, MOUSEEVENTF_LEFTUP)};
  SendInput(2, in, sizeof(INPUT));
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  // These keys get the extended flag so they arrive as the separate navigation keys rather than
  // their numeric-keypad twins.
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
  // Modifiers are released in the reverse of the order they were pressed in.
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    inputs.push_back(KeyInput(*it, true));
  }
  // One SendInput call puts the whole sequence in without other input interleaved.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool RoundTrip(HWND window) {
  DWORD_PTR r = 0;
  // WM_NULL does nothing; only the answer matters, and the timeout bounds a thread that no longer
  // responds.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
}

bool PostedMessagesHandled(HWND edit) {
  auto modified = [edit](bool* value) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(edit, EM_GETMODIFY, 0, 0, SMTO_NORMAL, 5000, &r)) return false;
    *value = r != 0;
    return true;
  };
  bool was = false;
  // Posting the flipped flag queues it behind everything posted earlier; it returns false when the
  // flag cannot be read or the post fails.
  if (!modified(&was) || !PostMessageW(edit, EM_SETMODIFY, was ? FALSE : TRUE, 0)) return false;
  const bool handled = WaitFor([&] {
    // Starting from `was` makes a failed query count as no change yet.
    bool now = was;
    return modified(&now) && now != was;
  });
  DWORD_PTR r = 0;
  // Sent, not posted, so the flag is back before the function returns.
  SendMessageTimeoutW(edit, EM_SETMODIFY, was ? TRUE : FALSE, 0, SMTO_NORMAL, 5000, &r);
  return handled;
}

bool PaintPending(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

std::optional<std::wstring> ClassesRootValue(const std::wstring& key, const wchar_t* name) {
  wchar_t value[512];
  // The size is in bytes; a value longer than the buffer or not of string type fails, giving
  // nullopt.
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

void SetClassesRootValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot write the key of " << Utf8FromWide(key);
    return;
  }
  RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
}

}  // namespace tarvo::e2e
