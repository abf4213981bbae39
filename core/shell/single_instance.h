// What a second start does while it waits for the first one: Tarvo95 runs once, and a second
// start brings the first one's window to the front. The first start may not have its window yet
// (it is still loading a file named on its command line, say); the second waits for it a while
// rather than end without a trace.
#pragma once

#include <cstdint>

namespace tarvo {

enum class SecondStartStep {
  BecomeTheInstance,  // the first start has ended: this one runs
  BringForward,       // the first one's window is there: bring it to the front and end
  KeepWaiting,
  GiveUp,  // the first one holds on without a window: say so and end
};

// How long a second start waits for the first one's window.
constexpr std::int64_t kFirstWindowWaitMs = 30000;

// gotInstance: this start holds the instance lock (the first one has ended or never was).
// windowFound: the first one's main window exists. waitedMs: how long this start has waited.
constexpr SecondStartStep NextSecondStartStep(bool gotInstance, bool windowFound,
                                              std::int64_t waitedMs) {
  if (gotInstance) return SecondStartStep::BecomeTheInstance;
  if (windowFound) return SecondStartStep::BringForward;
  return waitedMs < kFirstWindowWaitMs ? SecondStartStep::KeepWaiting : SecondStartStep::GiveUp;
}

}  // namespace tarvo
