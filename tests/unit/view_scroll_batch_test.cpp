// Pixel moves of a chat pane gathered between two paints.
#include <gtest/gtest.h>

#include "core/view/scroll_batch.h"

namespace tarvo {
namespace {

// Rows 14 pixels high in an area of 21 rows under a top strip of 6.
constexpr ViewRect kArea{8, 6, 600, 300};
constexpr int kH = 14;

ViewActions Move(int rows, std::vector<ViewRect> bands) {
  ViewActions a;
  a.scrollRows = rows;
  a.scrollArea = kArea;
  a.invalidate = std::move(bands);
  return a;
}

ViewRect BottomRows(int n) { return {8, 300 - n * kH, 600, 300}; }

TEST(ScrollBatch, MovesAddUpAndWaitingBandsMoveWithTheirPixels) {
  ScrollBatch b;
  b.Add(ViewActions{}, kH);  // nothing asked
  EXPECT_FALSE(b.Pending());

  b.Add(Move(1, {BottomRows(2)}), kH);
  b.Add(Move(2, {BottomRows(2)}), kH);
  b.Add(Move(0, {ViewRect{8, 300 - kH, 600, 300}}), kH);  // a band without a move
  ASSERT_TRUE(b.Pending());
  ScrollBatch::Step s = b.Take();
  EXPECT_FALSE(s.all);
  EXPECT_EQ(s.dy, 3 * kH);
  EXPECT_EQ(s.area, kArea);
  // The first band went up by the two later rows: 4 rows from the bottom in all.
  EXPECT_EQ(s.band, BottomRows(4));
  EXPECT_FALSE(b.Pending());
  EXPECT_EQ(b.Take().dy, 0);
}

TEST(ScrollBatch, BandsMovedOutOfTheAreaAreDropped) {
  ScrollBatch b;
  b.Add(Move(0, {ViewRect{8, 6, 600, 6 + kH}}), kH);  // the top row
  b.Add(Move(1, {BottomRows(1)}), kH);                // moves it into the top strip
  EXPECT_EQ(b.Take().band, BottomRows(1));

  b.Add(Move(0, {ViewRect{8, 6, 600, 6 + 2 * kH}}), kH);
  b.Add(Move(1, {}), kH);  // half of it stays in the area
  EXPECT_EQ(b.Take().band, (ViewRect{8, 6, 600, 6 + kH}));
}

TEST(ScrollBatch, MovingAPageOrMoreRepaintsEverything) {
  struct Case {
    const char* what;
    std::vector<ViewActions> steps;
  } cases[] = {
      {"21 single rows", std::vector<ViewActions>(21, Move(1, {BottomRows(1)}))},
      {"one move beyond the area", {Move(30, {})}},
      {"a move down", {Move(-1, {})}},
      {"the whole pane asked for between moves", {Move(1, {BottomRows(1)}), ViewActions{}}},
      {"a move in another area",
       {Move(1, {}),
        [] {
          ViewActions a = Move(1, {});
          a.scrollArea.bottom = 200;
          return a;
        }()}},
  };
  for (const auto& c : cases) {
    ScrollBatch b;
    for (const ViewActions& a : c.steps) {
      // An empty step stands for the whole pane asked for while the moves wait.
      if (a.scrollRows == 0 && a.invalidate.empty())
        b.AddAll();
      else
        b.Add(a, kH);
    }
    EXPECT_TRUE(b.Pending()) << c.what;
    EXPECT_TRUE(b.All()) << c.what;
    const ScrollBatch::Step s = b.Take();
    EXPECT_TRUE(s.all) << c.what;
    EXPECT_FALSE(s.band.has_value()) << c.what;
  }
  ScrollBatch b;
  for (int i = 0; i < 20; ++i) b.Add(Move(1, {BottomRows(1)}), kH);
  EXPECT_FALSE(b.All());  // 20 rows still leave one row to move
  // ... but repainting 20 of 21 rows after moving them is no cheaper than repainting all.
  EXPECT_TRUE(b.Take().all);

  // Up to half of the area repainted after a move is worth moving; more is not.
  for (int rows : {10, 11}) {
    b.Add(Move(rows, {BottomRows(rows)}), kH);
    const ScrollBatch::Step s = b.Take();
    EXPECT_EQ(s.all, rows == 11) << rows;
    EXPECT_EQ(s.dy, rows == 11 ? 0 : rows * kH) << rows;
  }
}

}  // namespace
}  // namespace tarvo
