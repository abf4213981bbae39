#include "core/platform/dpi_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo {
namespace {

TEST(DpiScale, RescaleRoundsAsMulDivAndNeverOverflows) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int value, from, to, expected;
  } cases[] = {
      {8, 96, 144, 12},      {11, 96, 144, 17},  // 16.5: half away from zero
      {-11, 96, 144, -17},   {15, 96, 144, 23},     {1, 96, 144, 2},
      {113, 144, 96, 75},    {6, 96, 192, 12},      {0, 96, 192, 0},
      {kMax, 96, 192, kMax}, {kMin, 96, 192, kMin},  // clamped, not wrapped
      {50, 0, 144, 50},      {50, -96, 144, 50},     // no DPI to scale from: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rescale(c.value, c.from, c.to), c.expected)
        << c.value << " " << c.from << "->" << c.to;
}

TEST(DpiScale, ImpossibleDpiCountsAs96) {
  for (int dpi : {0, -144, 100000}) {
    EXPECT_EQ(SaneDpi(dpi), 96) << dpi;
    EXPECT_EQ(ScaleForDpi(8, dpi), 8) << dpi;
  }
  EXPECT_EQ(SaneDpi(120), 120);
}

TEST(DpiScale, HairlinesStayWholePixels) {
  EXPECT_EQ(LineWidthForDpi(96), 1);
  EXPECT_EQ(LineWidthForDpi(144), 1);
  EXPECT_EQ(LineWidthForDpi(192), 2);
  EXPECT_EQ(LineWidthForDpi(288), 3);
}

// The stored chat font height is the one at 96 DPI: a font chosen at any scaling comes back the
// same at that scaling, and the same size in points at another.
TEST(DpiScale, FontHeightKeepsItsMeaningAt96Dpi) {
  EXPECT_EQ(FontHeightForDpi(-12, 96), -12);
  EXPECT_EQ(FontHeightForDpi(-12, 144), -18);
  EXPECT_EQ(FontHeightForDpi(-12, 192), -24);
  EXPECT_EQ(FontHeightForDpi(0, 192), 0);  // the default font
  for (int dpi : {96, 120, 144, 168, 192, 288})
    for (int height = -72; height <= 72; ++height)
      EXPECT_EQ(FontHeightForDpi(StoredFontHeight(FontHeightForDpi(height, dpi), dpi), dpi),
                FontHeightForDpi(height, dpi))
          << height << " at " << dpi;
}

TEST(DpiScale, ImageSetIsTheLargestNotBeyondTheScaling) {
  constexpr int kMade[] = {100, 150, 200};
  struct Case {
    int dpi, percent;
  } cases[] = {{96, 100}, {120, 100}, {144, 150}, {168, 150}, {192, 200}, {288, 200}, {72, 100}};
  for (const Case& c : cases) EXPECT_EQ(ImageScalePercent(c.dpi, kMade), c.percent) << c.dpi;
  constexpr int kOnlyLarge[] = {150, 200};
  EXPECT_EQ(ImageScalePercent(96, kOnlyLarge), 150);  // none small enough: the smallest
  EXPECT_EQ(ScaleByPercent(15, 150), 23);             // as the image maker rounds
  EXPECT_EQ(ScaleByPercent(16, 200), 32);
}

}  // namespace
}  // namespace tarvo
