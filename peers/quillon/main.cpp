// quillon-peer: a stand-in for the ID picker, for the demo and the end-to-end tests.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "peers/quillon/options.h"
#include "peers/quillon/quillon_window.h"
#include "peers/quillon/record_store.h"

namespace {

void WriteOut(const std::string& text, bool error) {
  HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out && out != INVALID_HANDLE_VALUE &&
      WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return;
  }
  // Started without a console: show it instead.
  MessageBoxA(nullptr, text.c_str(), "quillon-peer", error ? MB_ICONERROR : MB_OK);
}

std::string Narrow(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const tarvo::quillon::PeerOptions options = tarvo::quillon::ParseOptions(argc, argv);
  LocalFree(argv);
  if (options.help) {
    WriteOut(tarvo::quillon::kHelpText, false);
    return 0;
  }
  if (!options.error.empty()) {
    WriteOut("quillon-peer: " + Narrow(options.error) + " (see --help)\n", true);
    return 2;
  }
  // A data file that does not exist yet starts an empty store, written at exit.
  tarvo::quillon::RecordStore store;
  if (!options.dataPath.empty()) store.Load(options.dataPath);
  int code = 1;
  {
    tarvo::quillon::QuillonWindow window(options, store);
    if (!window.Create(instance)) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    code = static_cast<int>(msg.wParam);
  }
  if (!options.dataPath.empty() && store.Changed() && !store.Save(options.dataPath)) {
    WriteOut("quillon-peer: cannot write " + Narrow(options.dataPath) + "\n", true);
    return 1;
  }
  return code;
}
