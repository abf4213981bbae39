#include "core/shell/placement.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"

namespace tarvo {
namespace {

constexpr const char* kSection = "Dialog list";

TEST(DialogPlacement, StoredValuesOverrideTheTemplate) {
  const Rect fromTemplate{10, 20, 210, 170};
  MemoryProfile empty;
  EXPECT_EQ(InitialDialogRect(empty, kSection, fromTemplate, true), fromTemplate);

  MemoryProfile stored;
  stored.WriteInt(kSection, "X Position", 5);
  stored.WriteInt(kSection, "Width", 300);
  EXPECT_EQ(InitialDialogRect(stored, kSection, fromTemplate, true), (Rect{5, 20, 305, 170}));
  // Without a sizing border the template keeps its size.
  EXPECT_EQ(InitialDialogRect(stored, kSection, fromTemplate, false), (Rect{5, 20, 205, 170}));
}

TEST(DialogPlacement, BringOntoScreen) {
  struct Case {
    Rect in, out;
  } cases[] = {
      {{100, 100, 300, 200}, {100, 100, 300, 200}},  // already on the screen
      {{700, 100, 900, 200}, {600, 100, 800, 200}},  // beyond the right edge: flush
      {{100, 550, 300, 650}, {100, 500, 300, 600}},  // beyond the bottom edge: flush
      {{750, 580, 850, 680}, {700, 500, 800, 600}},  // both
      {{-50, -20, 150, 80}, {0, 0, 200, 100}},       // beyond left and top
      {{300, 200, 1300, 900}, {0, 0, 1000, 700}},    // larger than the screen: top left
      {{-400, -400, 1000, 800}, {0, 0, 1400, 1200}},
  };
  for (const auto& c : cases) {
    Rect r = BringOntoScreen(c.in, 800, 600);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
  }
}

TEST(DialogPlacement, PlaceConvertsFromTheParentAndKeepsTheStoredRectangle) {
  MemoryProfile stored;
  stored.WriteInt(kSection, "X Position", 700);
  stored.WriteInt(kSection, "Y Position", 10);
  DialogPlacement p = PlaceDialog(stored, kSection, Rect{0, 0, 200, 100}, true, 50, 30, 800, 600);
  EXPECT_EQ(p.initial, (Rect{700, 10, 900, 110}));
  EXPECT_EQ(p.screen, (Rect{600, 40, 800, 140}));
  // A dialog pulled back onto the screen but not moved by the user is not written.
  MemoryProfile out;
  EXPECT_FALSE(SaveDialogRect(out, kSection, p.initial, p.initial, true));

  // Extreme stored values do not overflow.
  stored.WriteInt(kSection, "X Position", 0x7FFFFFF0);
  p = PlaceDialog(stored, kSection, Rect{0, 0, 200, 100}, true, 50, 30, 800, 600);
  EXPECT_EQ(p.screen.right, 800);

  // Positions and sizes at the int limits, as anyone may write them into the registry: the
  // dialog still ends up on the screen, its edges in order.
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    int x, y, width, height;
  } limits[] = {{kMin, kMin, 200, 100},
                {kMax, kMax, 200, 100},
                {kMin, kMax, kMax, kMax},
                {0, 0, kMin, kMin},
                {kMin + 1, 10, kMax, 100}};
  for (const Case& c : limits) {
    MemoryProfile extreme;
    extreme.WriteInt(kSection, "X Position", c.x);
    extreme.WriteInt(kSection, "Y Position", c.y);
    extreme.WriteInt(kSection, "Width", c.width);
    extreme.WriteInt(kSection, "Height", c.height);
    p = PlaceDialog(extreme, kSection, Rect{0, 0, 200, 100}, true, -50, 30, 800, 600);
    EXPECT_GE(p.screen.left, 0) << c.x << "," << c.y;
    EXPECT_GE(p.screen.top, 0) << c.x << "," << c.y;
    EXPECT_LE(p.screen.left, p.screen.right) << c.x << "," << c.y;
  }
}

TEST(DialogPlacement, ClosingWritesOnlyWhenMovedOrResized) {
  const Rect initial{10, 20, 210, 170};
  MemoryProfile profile;
  EXPECT_FALSE(SaveDialogRect(profile, kSection, initial, initial, true));
  EXPECT_TRUE(profile.WriteLog().empty());

  EXPECT_TRUE(SaveDialogRect(profile, kSection, initial, Rect{15, 25, 315, 225}, true));
  EXPECT_EQ(profile.GetInt(kSection, "X Position", 0), 15);
  EXPECT_EQ(profile.GetInt(kSection, "Y Position", 0), 25);
  EXPECT_EQ(profile.GetInt(kSection, "Width", 0), 300);
  EXPECT_EQ(profile.GetInt(kSection, "Height", 0), 200);

  MemoryProfile fixed;
  EXPECT_TRUE(SaveDialogRect(fixed, kSection, initial, Rect{0, 0, 200, 150}, false));
  EXPECT_FALSE(fixed.Has(kSection, "Width"));
  EXPECT_EQ(fixed.GetInt(kSection, "DPI", 0), 96);
  EXPECT_EQ(fixed.WriteLog().size(), 3u);
}

// A placement is kept in the pixels of the DPI it was written at, with that DPI beside it; one
// without it was written by an older program, to which Windows gave every length at 96 DPI.
TEST(DialogPlacement, StoredLengthsFollowTheScalingTheyWereWrittenAt) {
  const Rect fromTemplate{10, 20, 310, 220};  // already the window's own, at any DPI
  struct Case {
    const char* what;
    int storedDpi;  // 0: not stored
    int openDpi;
    Rect expected;
  } cases[] = {
      {"older program at 96, opened at 144", 0, 144, {60, 30, 510, 330}},
      {"same DPI", 144, 144, {40, 20, 340, 220}},
      {"written at 144, opened at 192", 144, 192, {53, 27, 453, 294}},
      {"written at 192, opened at 96", 192, 96, {20, 10, 170, 110}},
  };
  for (const Case& c : cases) {
    MemoryProfile stored;
    stored.WriteInt(kSection, "X Position", 40);
    stored.WriteInt(kSection, "Y Position", 20);
    stored.WriteInt(kSection, "Width", 300);
    stored.WriteInt(kSection, "Height", 200);
    if (c.storedDpi) stored.WriteInt(kSection, "DPI", c.storedDpi);
    EXPECT_EQ(InitialDialogRect(stored, kSection, fromTemplate, true, c.openDpi), c.expected)
        << c.what;
  }
  // Only what is stored is scaled: the template's size is the window's own.
  MemoryProfile positionOnly;
  positionOnly.WriteInt(kSection, "X Position", 100);
  EXPECT_EQ(InitialDialogRect(positionOnly, kSection, fromTemplate, true, 192),
            (Rect{200, 20, 500, 220}));

  // Written back at the DPI of the window, and read back unchanged at that DPI.
  MemoryProfile profile;
  EXPECT_TRUE(SaveDialogRect(profile, kSection, fromTemplate, Rect{30, 40, 480, 340}, true, 144));
  EXPECT_EQ(profile.GetInt(kSection, "DPI", 0), 144);
  EXPECT_EQ(InitialDialogRect(profile, kSection, fromTemplate, true, 144),
            (Rect{30, 40, 480, 340}));
}

TEST(WindowPlacement, StoredValuesOverrideTheCurrentRectangleAndSurviveTheRoundTrip) {
  const Rect current{10, 20, 610, 420};
  MemoryProfile profile;
  EXPECT_EQ(StoredWindowRect(profile, current), current);

  profile.WriteInt("Window", "X Position", -30);
  profile.WriteInt("Window", "Height", 500);
  EXPECT_EQ(StoredWindowRect(profile, current), (Rect{-30, 20, 570, 520}));

  SaveWindowRect(profile, Rect{100, 50, 900, 650});
  EXPECT_EQ(StoredWindowRect(profile, current), (Rect{100, 50, 900, 650}));

  // Written by this program at 144 DPI and restored at 192: the window stays where it was on the
  // screen and keeps its look. One of an older program is scaled whole.
  SaveWindowRect(profile, Rect{100, 50, 700, 450}, 144);
  EXPECT_EQ(profile.GetInt("Window", "DPI", 0), 144);
  EXPECT_EQ(StoredWindowRect(profile, current, 144), (Rect{100, 50, 700, 450}));
  EXPECT_EQ(StoredWindowRect(profile, current, 192), (Rect{100, 50, 900, 583}));
  MemoryProfile older;
  older.WriteInt("Window", "X Position", 100);
  older.WriteInt("Window", "Y Position", 50);
  older.WriteInt("Window", "Width", 600);
  EXPECT_EQ(StoredWindowRect(older, Rect{0, 0, 900, 600}, 144), (Rect{150, 75, 1050, 675}));

  // A size edited to the largest number does not wrap around past the position.
  profile.WriteInt("Window", "Width", 2147483647);
  EXPECT_EQ(StoredWindowRect(profile, current, 144).right, 2147483647);
}

}  // namespace
}  // namespace tarvo
