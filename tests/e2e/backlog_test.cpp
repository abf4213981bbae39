// Today's log at the start: the last lines of the day's log shown above the first line received,
// drawn in the backlog's grey with the rule under them, and never written to the log again.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

constexpr COLORREF kBacklogGrey = RGB(128, 128, 128);
constexpr COLORREF kTalkText = RGB(0, 0, 0);

std::string Stamp(const SYSTEMTIME& t, int hour) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:00:00", t.wYear, t.wMonth, t.wDay, hour);
  return text;
}

class Backlog : public TarvoTest {
 protected:
  // Today's log as the log names it, holding an earlier run of the evening; the program started
  // to show its last three lines.
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    profile::WriteInt(L"Log File", L"Backlog Lines", 3);
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[32];
    swprintf(name, 32, L"\\RT%02d%02d%02d.log", now.wYear % 100, now.wMonth, now.wDay);
    logPath = logFolder + name;
    oldLog = "==== Start Log [" + Stamp(now, 0) + "] ==============================\r\n" +
             "(1,aki)old one\r\n(1,aki)old two\r\n(1,aki)old three\r\n(1,aki)old four\r\n" +
             "==== End Log   [" + Stamp(now, 0) + "] ==============================\r\n";
    ASSERT_TRUE(WriteFileBytes(logPath, oldLog));
    StartPeer();
    StartTarvoInFront();
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
    ASSERT_TRUE(MakeForeground(frame));
  }

  std::wstring logPath;
  std::string oldLog;
};

TEST_F(Backlog, LastLinesShownDimmedAboveTheFirstReceivedWithTheRuleAndNotLoggedAgain) {
  // Rows: "old three", "old four", the end line, the rule; then the line received.
  ASSERT_EQ(peer.Deliver("(2,bob)new line\r\n"), 1);
  const PaneRows rows = PaneRows::Of(parts.livePane);
  auto shows = [&](int row, COLORREF c) {
    return Contains(ScreenShot(rows.Band(row)).Pixels(), c);
  };
  ASSERT_TRUE(WaitFor([&] { return shows(4, kTalkText); })) << "the received line was not shown";
  // Each row read until the display shows it painted: what the program painted reaches the
  // screen a moment later under wine, a row at a time.
  for (int row : {0, 1, 2, 3})
    EXPECT_TRUE(WaitFor([&] { return shows(row, kBacklogGrey) && !shows(row, kTalkText); }))
        << "backlog row " << row << " is not grey text alone";
  EXPECT_FALSE(shows(4, kBacklogGrey)) << "the received line is dimmed";
  SaveScreenshotOncePainted(L"backlog.bmp", {frame});

  ASSERT_TRUE(CloseTarvo());
  const std::string after = ReadFileBytes(logPath).value_or("");
  ASSERT_TRUE(after.starts_with(oldLog)) << after;
  const std::string added = after.substr(oldLog.size());
  EXPECT_NE(added.find("(2,bob)new line\r\n"), std::string::npos) << added;
  EXPECT_EQ(added.find("old"), std::string::npos) << "the backlog was logged again:\n" << added;
  EXPECT_EQ(added.find(Sj("ここまで前回のログ")), std::string::npos) << added;
}

}  // namespace
}  // namespace tarvo::e2e
