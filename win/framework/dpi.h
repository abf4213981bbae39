// The one place that answers "the DPI of this window" and "this 96-DPI length here". The calls
// that know a window's own DPI came with later Windows versions; they are looked up at run time
// and, where missing, the screen's DPI (the same for every window there) answers instead.
#pragma once

#include <windows.h>

#include "core/platform/dpi_scale.h"

namespace tarvo::win {

// The DPI of the screen as a whole: the one every window has where Windows has no per-monitor
// scaling, and the one the stock fonts and the font dialog's point sizes are made for.
int SystemDpi();
// The DPI of the display a window is on (its parent's for a child window).
int DpiOf(HWND hwnd);

// A length designed at 96 DPI, for a window at `dpi`.
inline int Scaled(int length96, int dpi) { return ScaleForDpi(length96, dpi); }

// A system metric (SM_...) at `dpi`.
int MetricForDpi(int index, int dpi);
// The window rectangle around a client rectangle for a window of this style at `dpi`.
bool AdjustRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi);

// The default GUI font's face and look at `dpi`: the stock font is made for SystemDpi and must
// not be used on a window of another scaling. The caller owns the font.
LOGFONTW GuiLogFontForDpi(int dpi);
HFONT CreateGuiFontForDpi(int dpi);
// The status bar's font of the system at `dpi`. The caller owns the font.
HFONT CreateStatusFontForDpi(int dpi);
// A font's LOGFONT with its height moved from one DPI to another.
LOGFONTW RescaleLogFont(LOGFONTW lf, int fromDpi, int toDpi);

// A font the window owns, deleted when it is replaced or the owner goes. Made again when the
// window's DPI changes.
class OwnedFont {
 public:
  OwnedFont() = default;
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;
  ~OwnedFont() { Reset(nullptr); }
  HFONT Get() const { return m_hFont; }
  // Takes `font`; the old one is deleted, so whoever showed it must have the new one first.
  void Reset(HFONT font) {
    if (m_hFont && m_hFont != font) ::DeleteObject(m_hFont);
    m_hFont = font;
  }

 private:
  HFONT m_hFont = nullptr;
};

// Message parameters of WM_DPICHANGED: the new DPI and the rectangle Windows suggests.
inline int DpiOfDpiChanged(WPARAM wp) { return SaneDpi(HIWORD(wp)); }
inline const RECT& SuggestedRectOf(LPARAM lp) { return *reinterpret_cast<const RECT*>(lp); }

}  // namespace tarvo::win
