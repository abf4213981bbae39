// Lengths at a display's scaling. Every pixel size of the program is designed at 96 DPI (100 %)
// and made for the window's DPI here, so that the windows stay sharp and keep their proportions
// on a display scaled to 150 % or 200 %.
#pragma once

#include <span>

namespace tarvo {

// The DPI at which the program's sizes, the stored font height and column widths are given.
inline constexpr int kBaseDpi = 96;

// A DPI the system gave that cannot be right (none, negative, absurdly large) counts as 96.
int SaneDpi(int dpi);

// value * to / from, rounded half away from zero as the platform's MulDiv rounds; the result is
// clamped to int. A `from` of 0 or less leaves the value as it is.
int Rescale(int value, int from, int to);

// A 96-DPI length at `dpi`, and back.
inline int ScaleForDpi(int value96, int dpi) { return Rescale(value96, kBaseDpi, SaneDpi(dpi)); }
inline int UnscaleForDpi(int value, int dpi) { return Rescale(value, SaneDpi(dpi), kBaseDpi); }

// A hairline (a frame or an edge drawn one pixel wide at 96 DPI): whole pixels only, so a line
// never smears over two pixels half-tone; 1 up to 191 DPI, 2 from 192.
int LineWidthForDpi(int dpi);

// The chat font's height at `dpi` from the height kept in the settings, which is the one at
// 96 DPI: a font keeps its size in points at any scaling. The sign (cell or character height)
// is kept, and 0 (the default font) stays 0.
int FontHeightForDpi(int storedHeight, int dpi);
// The height to keep for a font made `height` high at `dpi`.
int StoredFontHeight(int height, int dpi);

// The image set for `dpi` among the scalings made for it (in percent, e.g. 100, 150, 200): the
// largest not beyond the display's scaling, or the smallest when all are beyond it. Images are
// never stretched, so one a little small beats one cut or blurred.
int ImageScalePercent(int dpi, std::span<const int> available);
// A length of an image at a scaling in percent, rounded as the image maker rounds it.
int ScaleByPercent(int length, int percent);

}  // namespace tarvo
