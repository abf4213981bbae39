// The baseline of the flood benchmark: a window that attaches to the terminal program through
// the same link as Tarvo95 (it polls, registers and takes every block through shared memory)
// but does nothing with the text beyond counting its lines. What Tarvo95 does on top of this is
// what the benchmark measures.
//
//   flood-receiver.exe STATS-FILE
// On WM_CLOSE it writes "<bytes> <lines>" to STATS-FILE, unregisters and ends.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "win/link/terminal_link.h"

namespace {

class CountingHost : public tarvo::win::ITerminalLinkHost {
 public:
  void OnLinkStatusText(unsigned) override {}
  void OnTextReceived(std::string& buffer) override {
    const std::size_t lastLf = buffer.rfind('\n');
    if (lastLf == std::string::npos) return;
    m_nLines += static_cast<unsigned long long>(
        std::count(buffer.begin(), buffer.begin() + lastLf + 1, '\n'));
    m_nBytes += lastLf + 1;
    // Like the document: the unfinished rest waits for the next block.
    buffer.erase(0, lastLf + 1);
  }
  unsigned long long m_nBytes = 0;
  unsigned long long m_nLines = 0;
};

CountingHost g_host;
tarvo::win::TerminalLink g_link;
std::wstring g_statsPath;

void WriteStats() {
  FILE* f = _wfopen(g_statsPath.c_str(), L"wb");
  if (!f) return;
  std::fprintf(f, "%llu %llu\n", g_host.m_nBytes, g_host.m_nLines);
  std::fclose(f);
}

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (g_link.OnMessage(msg, wp, lp, &result)) return result;
  switch (msg) {
    case WM_TIMER:
      if (g_link.OnTimer(wp)) return 0;
      break;
    case WM_CLOSE:
      WriteStats();
      g_link.OnDestroy();
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (__argc < 2) return 2;
  g_statsPath = __wargv[1];

  WNDCLASSW wc{};
  wc.lpfnWndProc = &ReceiverProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"FloodReceiverClass";
  if (!RegisterClassW(&wc)) return 1;
  HWND hwnd = CreateWindowW(wc.lpszClassName, L"flood receiver", WS_OVERLAPPED, 0, 0, 200, 100,
                            nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  g_link.Attach(hwnd, &g_host);
  g_link.StartPolling();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
