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
  StatusClock clock(start);
  auto first = clock.Tick(start);  // both panes at once, the elapsed time as 00:00:00
  EXPECT_EQ(first.clock, "2026/12/31  23:59:59");
  EXPECT_EQ(first.elapsed, "00:00:00");

  auto same = clock.Tick(start);
  EXPECT_FALSE(same.clock);
  EXPECT_FALSE(same.elapsed);

  auto next = clock.Tick(At(2027, 1, 1, 0, 0, 1));
  EXPECT_EQ(next.clock, "2027/01/01  00:00:01");
  EXPECT_EQ(next.elapsed, "00:00:02");

  auto setBack = clock.Tick(At(2026, 12, 31, 12, 0, 0));  // before the start
  EXPECT_EQ(setBack.clock, "2026/12/31  12:00:00");
  EXPECT_EQ(setBack.elapsed, "");
}

}  // namespace
}  // namespace tarvo
