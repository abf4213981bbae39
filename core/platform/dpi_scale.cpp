/*
 * Converts lengths between 96 DPI and a display's DPI with MulDiv-style rounding, treats an
 * implausible DPI as 96, and picks which image scaling to use.
 */
#include "core/platform/dpi_scale.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvo {

namespace {
// Beyond the scalings any display offers (500 %): a value such as this is a fault, not a setting.
constexpr int kMaxDpi = 480;
}  // namespace

int SaneDpi(int dpi) { return dpi > 0 && dpi <= kMaxDpi ? dpi : kBaseDpi; }

int Rescale(int value, int from, int to) {
  if (from <= 0) return value;
  const std::int64_t product = std::int64_t{value} * to;
  const std::int64_t half = from / 2;
  // Adds half the divisor before dividing: 5 at 96→144 is 720, plus 48 gives 768, divided by 96
  // gives 8, so 7.5 rounds up. Negatives are mirrored, so -7.5 gives -8.
  const std::int64_t q = product >= 0 ? (product + half) / from : -((-product + half) / from);
  return static_cast<int>(std::clamp<std::int64_t>(q, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Integer division: 191 / 96 gives 1 and 192 / 96 gives 2.
int LineWidthForDpi(int dpi) { return std::max(1, SaneDpi(dpi) / kBaseDpi); }

int FontHeightForDpi(int storedHeight, int dpi) { return ScaleForDpi(storedHeight, dpi); }

int StoredFontHeight(int height, int dpi) { return UnscaleForDpi(height, dpi); }

int ImageScalePercent(int dpi, std::span<const int> available) {
  if (available.empty()) return 100;
  const int wanted = Rescale(SaneDpi(dpi), kBaseDpi, 100);
  int best = 0;
  for (int p : available)
    if (p <= wanted && p > best) best = p;
  // DPI 144 wants 150; with {100, 200} the result is 100. DPI 72 wants 75, no entry is small
  // enough, so the smallest is returned.
  return best > 0 ? best : *std::min_element(available.begin(), available.end());
}

int ScaleByPercent(int length, int percent) { return Rescale(length, 100, percent); }

}  // namespace tarvo
