#include "core/shell/single_instance.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(SecondStart, WaitsForTheFirstWindowThenBringsItForwardOrSaysWhy) {
  using S = SecondStartStep;
  struct Case {
    bool gotInstance, windowFound;
    std::int64_t waitedMs;
    S step;
  } cases[] = {
      {true, false, 0, S::BecomeTheInstance},
      // The first one ended while its window was still closing: this start runs.
      {true, true, 500, S::BecomeTheInstance},
      {false, true, 0, S::BringForward},
      // A window that comes late is still brought forward.
      {false, true, kFirstWindowWaitMs + 5000, S::BringForward},
      {false, false, 0, S::KeepWaiting},
      {false, false, kFirstWindowWaitMs - 1, S::KeepWaiting},
      {false, false, kFirstWindowWaitMs, S::GiveUp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextSecondStartStep(c.gotInstance, c.windowFound, c.waitedMs), c.step)
        << c.gotInstance << c.windowFound << " " << c.waitedMs;
}

}  // namespace
}  // namespace tarvo
