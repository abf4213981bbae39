// The smallest window program of ours, the baseline for Tarvo95's start-up and idle cost: it
// registers a class, creates and shows one window and, once the window is shown and painted,
// writes the file named on its command line so that the driver sees the moment.
//
//   minimal-window.exe SIGNALFILE [--clock]
// With --clock it also keeps a clock like the status bar's: a 100 ms timer, and the window's
// text repainted when the second changes. The driver sets Tarvo95's idle cost against both.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"TarvoBenchMinimalWindow";
constexpr UINT_PTR kClockTimer = 1;

bool g_clock = false;
wchar_t g_shown[32] = L"";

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
          InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (g_clock) TextOutW(dc, 4, 4, g_shown, static_cast<int>(std::wcslen(g_shown)));
      EndPaint(window, &ps);
      return 0;
    }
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
  g_clock = __argc > 2 && std::wcscmp(__wargv[2], L"--clock") == 0;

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
