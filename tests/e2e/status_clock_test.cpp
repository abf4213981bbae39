// The clock panes of the status bar: the date and time, and the time since the program started,
// shown from the start and kept in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// Local time as seconds, from "YYYY/MM/DD  HH:MM:SS" (two blanks); -1 for any other text.
long long ParseClock(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  if (text.size() != 20 || text.substr(10, 2) != "  " ||
      std::sscanf(text.c_str(), "%4d/%2d/%2d  %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return -1;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

// Seconds from "HH:MM:SS"; -1 for any other text.
long long ParseElapsed(const std::string& text) {
  int h, m, s;
  char tail;
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3)
    return -1;
  return h * 3600LL + m * 60 + s;
}

class StatusClock : public TarvoTest {};

TEST_F(StatusClock, BothClockPanesShowFromTheStartAndAdvanceTogether) {
  const long long launched = static_cast<long long>(std::time(nullptr));
  tarvo = Process::Start(folder.TarvoExe(), {}, folder.Path());
  ASSERT_TRUE(tarvo);
  frame = tarvo.WaitForWindow(L"TarvoFrameClass");
  ASSERT_NE(frame, nullptr);
  HWND bar = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (bar = FindParts(frame).statusBar) != nullptr; }));
  // The first texts the bar shows, read as soon as it is there. The panes are read one after the
  // other, so a second may turn between the reads: the clock is read again after the count, and
  // the pair is taken only when both reads of the clock agree.
  std::string clock, elapsed;
  ASSERT_TRUE(WaitFor([&] {
    clock = StatusPaneText(bar, kPaneClock);
    elapsed = StatusPaneText(bar, kPaneElapsed);
    return !clock.empty() && !elapsed.empty() && StatusPaneText(bar, kPaneClock) == clock;
  })) << "the clock panes stayed empty";
  const long long now = static_cast<long long>(std::time(nullptr));
  const long long shown = ParseClock(clock), since = ParseElapsed(elapsed);
  ASSERT_GE(shown, 0) << clock;
  ASSERT_GE(since, 0) << elapsed;
  EXPECT_LE(std::llabs(shown - now), 1) << clock;
  // The count starts with the program: at its start it shows 00:00:00, and the start it implies
  // lies between the launch and now.
  EXPECT_LE(since, std::min(1LL, now - launched)) << elapsed;
  EXPECT_GE(shown - since, launched - 1) << clock << " less " << elapsed;

  // Both panes move on each second, and always by the same amount.
  ASSERT_TRUE(
      WaitFor([&] { return ParseElapsed(StatusPaneText(bar, kPaneElapsed)) >= since + 2; }, 5000));
  for (int i = 0; i < 3; ++i) {
    const std::string c = StatusPaneText(bar, kPaneClock);
    const std::string e = StatusPaneText(bar, kPaneElapsed);
    const std::string c2 = StatusPaneText(bar, kPaneClock);
    if (c != c2) continue;  // a second turned between the reads
    EXPECT_EQ(ParseClock(c) - ParseElapsed(e), shown - since) << c << " / " << e;
    break;
  }
  EXPECT_EQ(StatusPaneText(bar, kPaneElapsed).substr(0, 6), "00:00:");
}

}  // namespace
}  // namespace tarvo::e2e
