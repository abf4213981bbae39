/*
 * Tests BarState, which saves a list of toolbar entries to a profile and reads it back, and
 * DecideBar, which turns one stored entry into a decision. DecideBar weighs the entry against the
 * bar's current state and the screen rectangle. Saving is checked by the exact order of profile
 * writes. Loading is checked for its count limits and the defaults of missing keys. DecideBar is
 * checked against a table of stored entries and expected decisions on a two-monitor screen.
 */
#include "core/frame/bar_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/memory_profile.h"

namespace tarvo {
namespace {

using V = std::vector<std::string>;

TEST(BarState, SavedInTheStoreLayoutAndReadBack) {
  BarState state;
  // Entry fields here follow the stored keys: bar ID, shown flag, docking side, last docked side
  // and an optional float place.
  state.bars.push_back(BarEntry{ID_VIEW_TOOLBAR, true, 0, 0, std::nullopt});
  state.bars.push_back(BarEntry{IDW_LINE_INPUT_BAR, false, 4, 1, Point{-300, 20}});
  MemoryProfile profile;
  state.Save(profile, "Control Bar");
  // Each bar writes its keys in order under "<section>-BarN". Float X and Y are written only for
  // the bar with a float place. The Summary count comes last, after every bar.
  EXPECT_EQ(
      profile.WriteLog(),
      (V{"Control Bar-Bar0\\BarID", "Control Bar-Bar0\\Visible", "Control Bar-Bar0\\Docking",
         "Control Bar-Bar0\\Last Docked", "Control Bar-Bar1\\BarID", "Control Bar-Bar1\\Visible",
         "Control Bar-Bar1\\Docking", "Control Bar-Bar1\\Last Docked", "Control Bar-Bar1\\Float X",
         "Control Bar-Bar1\\Float Y", "Control Bar-Summary\\Bars"}));
  EXPECT_EQ(profile.GetInt("Control Bar-Bar1", "Float X", 0), -300);
  // Loading what was just saved gives back an equal state.
  EXPECT_EQ(BarState::Load(profile, "Control Bar"), state);
}

TEST(BarState, ReadingStopsAtTheCountAndAtMostSixtyFour) {
  MemoryProfile profile;
  // Seventy bars are stored, so only the Summary count decides how many are read.
  for (int i = 0; i < 70; ++i) profile.WriteInt("F-Bar" + std::to_string(i), "BarID", 100 + i);
  profile.WriteInt("F-Summary", "Bars", 3);
  const BarState three = BarState::Load(profile, "F");
  // Bar 2 is the third read, so its ID is 100 + 2 = 102.
  ASSERT_EQ(three.bars.size(), 3u);
  // What is not stored is missing, apart from the shown flag, which defaults to shown.
  EXPECT_EQ(three.bars[2], (BarEntry{102, true, std::nullopt, std::nullopt, std::nullopt}));

  // A count far above the limit is cut to 64, and a negative count reads no bars.
  profile.WriteInt("F-Summary", "Bars", 1000000);
  EXPECT_EQ(BarState::Load(profile, "F").bars.size(), 64u);
  profile.WriteInt("F-Summary", "Bars", -5);
  EXPECT_TRUE(BarState::Load(profile, "F").bars.empty());
}

TEST(BarState, FloatYWithoutFloatXIsNoPlace) {
  MemoryProfile profile;
  // Bar0 has only Float Y and Bar1 only Float X, so each bar has half a place.
  profile.WriteInt("F-Summary", "Bars", 2);
  profile.WriteInt("F-Bar0", "Float Y", 50);
  profile.WriteInt("F-Bar1", "Float X", 50);
  const BarState state = BarState::Load(profile, "F");
  EXPECT_FALSE(state.bars[0].floatPos);
  // Float X alone gives a place that lies off every screen, so it is dropped when applied.
  ASSERT_TRUE(state.bars[1].floatPos);
  EXPECT_FALSE(DecideBar(state.bars[1], BarNow{}, Rect{0, 0, 800, 600}).floatPos);
}

// The screen runs from -1024 to 1280 across and 0 to 1024 down. A float place at x 1264 (16 short
// of 1280) is dropped, while x 1263 is kept. In the same way, y 1007 is kept, and y -1 above the
// top is dropped.
TEST(BarState, DecisionTable) {
  constexpr unsigned kAny = 15;
  constexpr unsigned kTopBottom = DockSideBit(DockSide::kTop) | DockSideBit(DockSide::kBottom);
  const Rect screen{-1024, 0, 1280, 1024};  // a second monitor on the left
  // The current bar sits on the bottom and may dock only at top or bottom, so stored sides 2 and 3
  // are refused.
  const BarNow bottomBar{DockSide::kBottom, DockSide::kBottom, kTopBottom};
  struct Case {
    const char* what;
    BarEntry stored;
    BarNow now;
    BarDecision expected;
  } cases[] = {
      {"docked where stored",
       {1, true, 0, 0, std::nullopt},
       bottomBar,
       {true, DockSide::kTop, DockSide::kTop, std::nullopt, true}},
      {"hidden",
       {1, false, 1, 1, std::nullopt},
       bottomBar,
       {true, DockSide::kBottom, DockSide::kBottom, std::nullopt, false}},
      {"missing sides keep the bar's own",
       {1, true, std::nullopt, std::nullopt, std::nullopt},
       bottomBar,
       {true, DockSide::kBottom, DockSide::kBottom, std::nullopt, true}},
      {"side not allowed for the bar",
       {1, true, 2, 3, std::nullopt},
       bottomBar,
       {false, DockSide::kTop, DockSide::kBottom, std::nullopt, true}},
      {"side out of range",
       {1, true, 7, -1, std::nullopt},
       bottomBar,
       {false, DockSide::kTop, DockSide::kBottom, std::nullopt, true}},
      {"last docked may not be float",
       {1, true, 0, 4, std::nullopt},
       bottomBar,
       {true, DockSide::kTop, DockSide::kBottom, std::nullopt, true}},
      {"floating on the left monitor",
       {1, true, 4, 2, Point{-1000, 10}},
       {DockSide::kTop, DockSide::kTop, kAny},
       {true, DockSide::kFloat, DockSide::kLeft, Point{-1000, 10}, true}},
      {"floating place gone: default place",
       {1, true, 4, 0, Point{1264, 10}},
       {DockSide::kTop, DockSide::kTop, kAny},
       {true, DockSide::kFloat, DockSide::kTop, std::nullopt, true}},
      {"floating place just inside",
       {1, true, 4, 0, Point{1263, 1007}},
       {DockSide::kTop, DockSide::kTop, kAny},
       {true, DockSide::kFloat, DockSide::kTop, Point{1263, 1007}, true}},
      {"above the screen",
       {1, true, 4, 0, Point{0, -1}},
       {DockSide::kTop, DockSide::kTop, kAny},
       {true, DockSide::kFloat, DockSide::kTop, std::nullopt, true}},
      {"a bar that never docks does not float",
       {1, true, 4, 0, Point{10, 10}},
       {DockSide::kBottom, DockSide::kBottom, 0},
       {false, DockSide::kTop, DockSide::kBottom, Point{10, 10}, true}},
      {"docked, float place kept for later",
       {1, true, 1, 1, Point{10, 10}},
       bottomBar,
       {true, DockSide::kBottom, DockSide::kBottom, Point{10, 10}, true}},
  };
  // Each case is compared whole, with its name shown on failure.
  for (const Case& c : cases) EXPECT_EQ(DecideBar(c.stored, c.now, screen), c.expected) << c.what;
}

}  // namespace
}  // namespace tarvo
