// The smallest window program of ours, the baseline for Tarvo95's start-up and idle cost: it
// registers a class, creates and shows one window and, once the window is shown and painted,
// writes the file named on its command line so that the driver sees the moment.
//
//   minimal-window.exe SIGNALFILE [--clock | --status-clock]
// With --clock it also keeps a clock: a 100 ms timer, and the window's text repainted when the
// second changes. With --status-clock the clock is the one Tarvo95's status bar shows: a status
// bar control whose two panes, the date and time and the time elapsed, take their new texts on
// the same timer when the second changes. The driver sets Tarvo95's idle cost against these.
#include <windows.h>
// (windows.h first)
#include <commctrl.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"TarvoBenchMinimalWindow";
constexpr UINT_PTR kClockTimer = 1;

bool g_clock = false;
HWND g_status = nullptr;  // with --status-clock
wchar_t g_shown[32] = L"";
DWORD g_start = 0;

void CurrentTime(wchar_t* out, std::size_t size) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  std::swprintf(out, size, L"%04u/%02u/%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kClockTimer) {
        wchar_t now[32];
        CurrentTime(now, 32);
        if (std::wcscmp(now, g_shown) != 0) {
          std::wcscpy(g_shown, now);
          if (g_status) {
            const DWORD s = (GetTickCount() - g_start) / 1000;
            wchar_t elapsed[32];
            std::swprintf(elapsed, 32, L"%02lu:%02lu:%02lu", s / 3600, s / 60 % 60, s % 60);
            SendMessageW(g_status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(g_shown));
            SendMessageW(g_status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(elapsed));
          } else {
            InvalidateRect(window, nullptr, TRUE);
          }
        }
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (g_clock && !g_status) TextOutW(dc, 4, 4, g_shown, static_cast<int>(std::wcslen(g_shown)));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_SIZE:
      if (g_status) SendMessageW(g_status, WM_SIZE, 0, 0);
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  if (__argc < 2) return 2;
  const wchar_t* signal = __wargv[1];
  const bool statusClock = __argc > 2 && std::wcscmp(__wargv[2], L"--status-clock") == 0;
  g_clock = statusClock || (__argc > 2 && std::wcscmp(__wargv[2], L"--clock") == 0);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc)) return 1;
  HWND window =
      CreateWindowExW(0, kClassName, L"Minimal window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (statusClock) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    g_status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                               nullptr, instance, nullptr);
    if (!g_status) return 1;
    SendMessageW(g_status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    int right[] = {200, 320, -1};
    SendMessageW(g_status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(right));
    g_start = GetTickCount();
  }
  if (g_clock) {
    CurrentTime(g_shown, 32);
    SetTimer(window, kClockTimer, 100, nullptr);
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  HANDLE file =
      CreateFileW(signal, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
