// What a chat pane asks the window system for after the view model's actions.
#include <gtest/gtest.h>

#include "core/view/pane_painter.h"

namespace tarvo {
namespace {

// Rows 14 pixels high in an area of 21 rows under a top strip of 6, right of a margin of 8.
constexpr ViewRect kArea{8, 6, 600, 300};
// The margin strip handed to the painter with every action; the foot below is its last pixel row.
constexpr ViewRect kMargin{0, 0, 8, 300};
constexpr ViewRect kMarginFoot{0, 299, 8, 300};  // brings the paint about, moves nothing
constexpr int kH = 14;

// Scrolls the area by the given rows and asks for the rows that come in at its foot; Move(2) asks
// for {8, 272, 600, 300}.
ViewActions Move(int rows) {
  ViewActions a;
  a.scrollRows = rows;
  a.scrollArea = kArea;
  a.invalidate = {ViewRect{8, 300 - rows * kH, 600, 300}};
  return a;
}
ViewActions Band(ViewRect r) {
  ViewActions a;
  a.invalidate = {r};
  return a;
}
ViewActions All(bool erase) {
  ViewActions a;
  a.invalidateAll = true;
  a.erase = erase;
  return a;
}
// Only the last value, the position, changes between calls, so a test can tell which state got
// through.
ViewActions Bar(int pos) {
  ViewActions a;
  a.scrollBar = ScrollState{0, 100, 21, pos};
  return a;
}

// A pane that has been painted once at tick 1000 and has room.
class PanePainterTest : public ::testing::Test {
 protected:
  // The paint at tick 1000 starts the pacing gap, so document updates before 1040 are held for a
  // timer.
  PanePainterTest() {
    painter.OnSize(600, 300);
    painter.Painted(1000);
  }
  // The row height turns gathered rows into pixels, and the margin strip lets the painter bring a
  // paint about without asking for the moved rows.
  PaintSteps Act(const ViewActions& a, bool docUpdate, std::uint32_t now) {
    return painter.OnActions(a, docUpdate, now, kH, kMargin);
  }
  PanePainter painter;
};

TEST_F(PanePainterTest, BandsWithoutAMoveWaitWhereTheyAre) {
  const ViewRect band{8, 20, 600, 34};
  // Not a document update, so the band goes out even 1 ms after the paint, and without a move
  // nothing is gathered.
  const PaintSteps s = Act(Band(band), false, 1001);
  EXPECT_EQ(s.invalidate, std::vector<ViewRect>{band});
  EXPECT_FALSE(s.invalidateAll);
  EXPECT_FALSE(s.startTimer);
  EXPECT_FALSE(painter.TakeScroll());
}

TEST_F(PanePainterTest, MovesGatherUntilThePaintAndAreAskedForOnce) {
  // The move is held for the paint, and only the margin's last pixel row is invalidated to bring
  // the paint about.
  EXPECT_EQ(Act(Move(1), false, 2000).invalidate, std::vector<ViewRect>{kMarginFoot});
  const PaintSteps later = Act(Move(2), false, 2000);
  EXPECT_TRUE(later.invalidate.empty()) << "the paint is already asked for";
  const auto step = painter.TakeScroll();
  ASSERT_TRUE(step);
  // One row and two rows gathered: 3 × 14 = 42 pixels.
  EXPECT_EQ(step->dy, 3 * kH);
  EXPECT_FALSE(painter.TakeScroll());
}

TEST_F(PanePainterTest, AMoveOfAPageRepaintsEverythingOnce) {
  // 21 rows of 14 pixels fill the 294-pixel area under the strip, so nothing is left worth moving.
  const PaintSteps s = Act(Move(21), false, 2000);
  EXPECT_TRUE(s.invalidateAll);
  EXPECT_FALSE(s.erase);
  EXPECT_TRUE(painter.AllInvalid());
  EXPECT_EQ(Act(Move(1), false, 2000).invalidate.size(), 0u) << "all of it waits already";
  EXPECT_FALSE(painter.TakeScroll());
}

TEST_F(PanePainterTest, RepaintingAllIsAskedOnceUnlessErasing) {
  EXPECT_TRUE(Act(All(false), false, 2000).invalidateAll);
  // The second ask finds the whole pane already waiting.
  EXPECT_FALSE(Act(All(false), false, 2000).invalidateAll);
  const PaintSteps erase = Act(All(true), false, 2000);
  EXPECT_TRUE(erase.invalidateAll);
  EXPECT_TRUE(erase.erase);
  painter.Painted(2001);
  EXPECT_FALSE(painter.AllInvalid());
  EXPECT_TRUE(Act(All(false), false, 2002).invalidateAll);
}

TEST_F(PanePainterTest, NewRowsSoonAfterAPaintWaitForTheTimerWithTheScrollBar) {
  // 10 ms after the paint: the turn comes 30 ms later.
  PaintSteps s = Act(Move(1), true, 1010);
  // The gap is 40 ms after the paint at 1000; at 1010, 30 ms remain.
  EXPECT_EQ(s.startTimer, 30u);
  EXPECT_TRUE(s.invalidate.empty());
  ViewActions more = Move(1);
  more.scrollBar = ScrollState{0, 50, 21, 29};
  s = Act(more, true, 1020);
  EXPECT_FALSE(s.startTimer) << "one timer for the whole wait";
  EXPECT_FALSE(s.scrollBar) << "the bar waits with the paint";
  EXPECT_TRUE(s.invalidate.empty());
  EXPECT_FALSE(Act(Bar(30), false, 1025).scrollBar) << "whatever asks for it meanwhile";

  // The timer lets out what was held: the last bar state and one paint for both moves, 28 pixels.
  s = painter.OnTimer(kMargin);
  EXPECT_EQ(s.scrollBar, (ScrollState{0, 100, 21, 30})) << "the last state";
  EXPECT_EQ(s.invalidate, std::vector<ViewRect>{kMarginFoot});
  EXPECT_EQ(painter.TakeScroll()->dy, 2 * kH);
}

TEST_F(PanePainterTest, TheWholePaneWaitsForItsTurnTooUnlessErasing) {
  PaintSteps s = Act(All(false), true, 1010);
  EXPECT_FALSE(s.invalidateAll);
  EXPECT_TRUE(s.startTimer);
  s = painter.OnTimer(kMargin);
  EXPECT_TRUE(s.invalidateAll);
  EXPECT_FALSE(s.erase);

  painter.Painted(2000);
  s = Act(All(true), true, 2010);
  EXPECT_TRUE(s.invalidateAll) << "erasing is not put off";
  EXPECT_FALSE(s.startTimer);
}

TEST_F(PanePainterTest, NewRowsAfterAQuietSpellOrWithoutATimerArePaintedAtOnce) {
  EXPECT_EQ(Act(Move(1), true, 1040).invalidate, std::vector<ViewRect>{kMarginFoot});
  painter.TakeScroll();
  painter.Painted(2000);
  const PaintSteps s = Act(Move(1), true, 2001);
  ASSERT_TRUE(s.startTimer);
  // A timer that could not be started is handled as if it had fired at once, and the wait ends.
  EXPECT_EQ(painter.OnTimerFailed(kMargin).invalidate, std::vector<ViewRect>{kMarginFoot});
  EXPECT_FALSE(painter.Waiting());
  EXPECT_EQ(Act(Bar(3), false, 2002).scrollBar, (ScrollState{0, 100, 21, 3}));
}

TEST(PanePainter, ResizingRepaintsAllAndAPaneWithoutRoomHasNothingWaiting) {
  PanePainter painter;
  painter.OnActions(Move(1), false, 0, kH, kMargin);
  // A height of 0 leaves no room, so the moves are dropped and nothing is marked waiting, though a
  // repaint with erasing is still asked.
  PaintSteps s = painter.OnSize(600, 0);
  EXPECT_TRUE(s.invalidateAll);
  EXPECT_TRUE(s.erase);
  EXPECT_FALSE(painter.TakeScroll()) << "the gathered moves are dropped";
  EXPECT_FALSE(painter.AllInvalid());
  // Nothing waits, so a later repaint of all is asked for.
  EXPECT_TRUE(painter.OnActions(All(false), false, 0, kH, kMargin).invalidateAll);
  // Getting room back marks the whole pane as waiting for its paint.
  painter.OnSize(600, 300);
  EXPECT_TRUE(painter.AllInvalid());
}

TEST(PanePainter, APaneWithoutAScrollBarNeverSetsOne) {
  PanePainter painter;
  // With the bar turned off, every bar state is dropped.
  painter.SetScrollBar(false);
  EXPECT_FALSE(painter.OnActions(Bar(1), false, 0, kH, kMargin).scrollBar);
}

}  // namespace
}  // namespace tarvo
