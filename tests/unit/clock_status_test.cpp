#include <gtest/gtest.h>

#include "core/shell/status_clock.h"

namespace tarvo {
namespace {

LocalTime At(int y, int mo, int d, int h, int mi, int s) {
  LocalTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

TEST(StatusClockTexts, DateTimeAndElapsed) {
  EXPECT_EQ(ClockText(At(2026, 12, 12, 8, 5, 9)), "2026/12/12  08:05:09");
  struct Case {
    std::int64_t span;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {59, "00:00:59"},
      {3661, "01:01:01"},
      {86399, "23:59:59"},
      {86400, "00:00:00"},
      {90000, "01:00:00"},  // 25 hours
      {-1, ""},
      {-86400, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ElapsedText(c.span), c.text) << c.span;
}

TEST(StatusClockTexts, PanesChangeOnlyWhenTheirSecondChanges) {
  const LocalTime start = At(2026, 12, 31, 23, 59, 59);
  const std::int64_t ms = 5'000'250;  // the steady clock at the start
  StatusClock clock(start, ms);
  auto first = clock.Tick(start, ms);  // both panes at once, the elapsed time as 00:00:00
  EXPECT_EQ(first.clock, "2026/12/31  23:59:59");
  EXPECT_EQ(first.elapsed, "00:00:00");

  auto same = clock.Tick(start, ms + 999);
  EXPECT_FALSE(same.clock);
  EXPECT_FALSE(same.elapsed);

  auto next = clock.Tick(At(2027, 1, 1, 0, 0, 1), ms + 2000);
  EXPECT_EQ(next.clock, "2027/01/01  00:00:01");
  EXPECT_EQ(next.elapsed, "00:00:02");

  // The time of day jumps (summer time ends, the user sets the clock back to before the start,
  // or forward a day): the date pane follows it, the elapsed time goes on counting.
  struct Case {
    LocalTime now;
    std::int64_t after;
    const char* clock;
    const char* elapsed;
  } jumps[] = {
      {At(2027, 1, 1, 0, 0, 2), 3000, "2027/01/01  00:00:02", "00:00:03"},
      {At(2026, 12, 31, 23, 0, 3), 4000, "2026/12/31  23:00:03", "00:00:04"},
      {At(2026, 12, 31, 12, 0, 0), 5500, "2026/12/31  12:00:00", "00:00:05"},
      {At(2027, 1, 2, 12, 0, 0), 6000, "2027/01/02  12:00:00", "00:00:06"},
      {At(2027, 1, 2, 13, 0, 0), 3'606'000, "2027/01/02  13:00:00", "01:00:06"},
  };
  for (const Case& c : jumps) {
    auto u = clock.Tick(c.now, ms + c.after);
    EXPECT_EQ(u.clock, c.clock) << c.after;
    EXPECT_EQ(u.elapsed, c.elapsed) << c.after;
  }
}

}  // namespace
}  // namespace tarvo
