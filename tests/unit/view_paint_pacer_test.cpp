// When a chat pane paints what new rows ask for.
#include <gtest/gtest.h>

#include "core/view/paint_pacer.h"

namespace tarvo {
namespace {

TEST(PaintPacer, RowsSoonAfterAPaintWaitForTheRestOfTheGap) {
  PaintPacer pacer;
  EXPECT_FALSE(pacer.MustWait(5));  // nothing painted yet, even just after the clock started
  pacer.Painted(1000);
  struct Case {
    std::uint32_t now;
    bool wait;
    std::uint32_t ms;
  } cases[] = {
      {1000, true, 40}, {1015, true, 25}, {1039, true, 1}, {1040, false, 1}, {5000, false, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(pacer.MustWait(c.now), c.wait) << c.now;
    EXPECT_EQ(pacer.WaitMs(c.now), c.ms) << c.now;
  }
  // While a wait is under way everything waits with it, however late.
  pacer.SetWaiting(true);
  EXPECT_TRUE(pacer.MustWait(5000));
  pacer.SetWaiting(false);
  EXPECT_FALSE(pacer.MustWait(5000));
}

TEST(PaintPacer, TheTickCountWrappingAroundChangesNothing) {
  PaintPacer pacer;
  pacer.Painted(0xFFFFFFF0u);
  EXPECT_TRUE(pacer.MustWait(0x00000005u));  // 21 ms later
  EXPECT_EQ(pacer.WaitMs(0x00000005u), 19u);
  EXPECT_FALSE(pacer.MustWait(0x00000020u));  // 48 ms later
}

}  // namespace
}  // namespace tarvo
