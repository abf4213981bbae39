// vedevuvu-peer: a stand-in for the terminal program, for the demo and the end-to-end tests.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "peers/vedevuvu/options.h"
#include "peers/vedevuvu/peer_window.h"

namespace {

// Writes to the standard handle when there is one. When the handle is missing or the write fails,
// the text goes to a message box instead.
void WriteOut(const std::string& text, bool error) {
  HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out && out != INVALID_HANDLE_VALUE &&
      WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return;
  }
  // Started without a console: show it instead.
  MessageBoxA(nullptr, text.c_str(), "vedevuvu-peer", error ? MB_ICONERROR : MB_OK);
}

// n counts the terminating zero, so the string holds n - 1 characters.
std::string Narrow(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  return s;
}

// Appends to out. A read error simply ends the loop, so only a failed open gives false.
bool ReadWholeFile(const std::wstring& path, std::string* out) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
  std::fclose(f);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  // ParseOptions copies the arguments into std::wstring fields, so argv can be freed at once.
  const tarvo::peer::PeerOptions options = tarvo::peer::ParseOptions(argc, argv);
  LocalFree(argv);
  // Help wins over an error: --help together with a bad option still exits with 0.
  if (options.help) {
    WriteOut(tarvo::peer::kHelpText, false);
    return 0;
  }
  if (!options.error.empty()) {
    WriteOut("vedevuvu-peer: " + Narrow(options.error) + " (see --help)\n", true);
    return 2;
  }
  std::string transcript;
  if (!options.replayPath.empty() && !ReadWholeFile(options.replayPath, &transcript)) {
    WriteOut("vedevuvu-peer: cannot read " + Narrow(options.replayPath) + "\n", true);
    return 2;
  }
  tarvo::peer::PeerWindow window(options, std::move(transcript));
  // Exit code 1 when the windows cannot be created. Code 2 comes from a bad command line or an
  // unreadable replay file.
  if (!window.Create(instance)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Returns the WM_QUIT code, which PostQuitMessage(0) makes 0. GetMessageW returning -1 also ends
  // the loop.
  return static_cast<int>(msg.wParam);
}
