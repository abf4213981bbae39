/*
 * Answers DPI questions with user32's per-monitor calls where the running system has them, and
 * otherwise with system-wide values rescaled from the system DPI. Calls looks up the entry points
 * once, and each public function checks its pointer before use and falls back without it. DPI
 * values passed in go through SaneDpi first.
 */
#include "win/framework/dpi.h"

namespace tarvo::win {

namespace {

// The per-monitor calls of user32, found once. Each is null on a Windows version without it.
struct DpiCalls {
  UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
  UINT(WINAPI* getDpiForSystem)() = nullptr;
  int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;

  DpiCalls() {
    HMODULE user = ::GetModuleHandleW(L"user32.dll");
    if (!user) return;
    Find(user, "GetDpiForWindow", getDpiForWindow);
    Find(user, "GetDpiForSystem", getDpiForSystem);
    Find(user, "GetSystemMetricsForDpi", getSystemMetricsForDpi);
    Find(user, "AdjustWindowRectExForDpi", adjustWindowRectExForDpi);
    Find(user, "SystemParametersInfoForDpi", systemParametersInfoForDpi);
  }

 private:
  template <typename F>
  static void Find(HMODULE module, const char* name, F& out) {
    // GetProcAddress gives null for a missing name, leaving the member null. The detour through
    // void* converts its generic function pointer to the exact signature.
    out = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  }
};

const DpiCalls& Calls() {
  // A function-local static is built on first use only, and C++ makes that initialization
  // thread-safe.
  static const DpiCalls calls;
  return calls;
}

int ScreenLogPixels() {
  HDC dc = ::GetDC(nullptr);
  // Without a screen DC the base DPI is used.
  const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
  if (dc) ::ReleaseDC(nullptr, dc);
  return SaneDpi(dpi);
}

// The non-client metrics (fonts of captions, menus, the status bar, messages) at `dpi`.
NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi) {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof(m);
  if (Calls().systemParametersInfoForDpi &&
      Calls().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0,
                                         static_cast<UINT>(dpi)))
    return m;
  // Starts the fallback afresh, since the failed call may have written part of the structure.
  m = NONCLIENTMETRICSW{};
  m.cbSize = sizeof(m);
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0);
  // Only the status and message fonts are rescaled to dpi; every other member stays at the system
  // DPI.
  m.lfStatusFont = RescaleLogFont(m.lfStatusFont, SystemDpi(), dpi);
  m.lfMessageFont = RescaleLogFont(m.lfMessageFont, SystemDpi(), dpi);
  return m;
}

}  // namespace

int SystemDpi() {
  if (Calls().getDpiForSystem) return SaneDpi(static_cast<int>(Calls().getDpiForSystem()));
  return ScreenLogPixels();
}

int DpiOf(HWND hwnd) {
  if (hwnd && Calls().getDpiForWindow) {
    const UINT dpi = Calls().getDpiForWindow(hwnd);
    // 0 means the window could not be asked, and the system DPI is used instead.
    if (dpi != 0) return SaneDpi(static_cast<int>(dpi));
  }
  return SystemDpi();
}

int MetricForDpi(int index, int dpi) {
  if (Calls().getSystemMetricsForDpi)
    return Calls().getSystemMetricsForDpi(index, static_cast<UINT>(SaneDpi(dpi)));
  // Without the per-DPI call, the system-wide metric is rescaled from the system DPI to dpi.
  return Rescale(::GetSystemMetrics(index), SystemDpi(), SaneDpi(dpi));
}

bool AdjustRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
  if (Calls().adjustWindowRectExForDpi)
    return Calls().adjustWindowRectExForDpi(&rect, style, menu ? TRUE : FALSE, exStyle,
                                            static_cast<UINT>(SaneDpi(dpi))) != 0;
  // The fallback sizes the frame for the system DPI and ignores dpi.
  return ::AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle) != 0;
}

LOGFONTW RescaleLogFont(LOGFONTW lf, int fromDpi, int toDpi) {
  lf.lfHeight = Rescale(lf.lfHeight, SaneDpi(fromDpi), SaneDpi(toDpi));
  lf.lfWidth = Rescale(lf.lfWidth, SaneDpi(fromDpi), SaneDpi(toDpi));
  return lf;
}

LOGFONTW GuiLogFontForDpi(int dpi) {
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  return RescaleLogFont(lf, SystemDpi(), dpi);
}

// The caller owns the returned font and must delete it.
HFONT CreateGuiFontForDpi(int dpi) {
  const LOGFONTW lf = GuiLogFontForDpi(dpi);
  return ::CreateFontIndirectW(&lf);
}

HFONT CreateStatusFontForDpi(int dpi) {
  const NONCLIENTMETRICSW m = NonClientMetricsForDpi(dpi);
  return ::CreateFontIndirectW(&m.lfStatusFont);
}

}  // namespace tarvo::win
