// The log search window and a log window at the display scalings of today's screens: started at
// 96, 144 and 192 DPI, and moved to a display of twice the scaling while they are open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/scaling_harness.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// What scales in the two windows, in pixels.
struct LogSizes {
  // The search window: its first two columns, and the blank right of and below its list.
  int dateColumn = 0, timeColumn = 0, listRightGap = 0, listBottomGap = 0;
  // The log window: a chat row's height, the blank left of a row, the caret's width, the find
  // bar's height.
  int row = 0, margin = 0, caret = 0, bar = 0;
};

class LogScaling : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    // Talk lines, each between two lines of no chat format: a talk row paints the marker alone.
    std::string body;
    for (int k = 1; k <= 4; ++k)
      body += "(" + std::to_string(k) + ",aki)line " + std::to_string(k) + "\r\nplain\r\n";
    ASSERT_TRUE(WriteFileBytes(logFolder + L"\\RT240101.log",
                               "==== Start Log [2024/01/01 10:00:00] =====\r\n" + body +
                                   "==== End Log   [2024/01/01 11:00:00] =====\r\n"));
  }

  // Starts the program at the screen's DPI, opens the search over the log and the log from its
  // last result.
  void OpenBoth() {
    profile::WriteInt(L"Color", L"Message Text", kRowMarker);
    profile::WriteInt(L"Color", L"Message Back", kRowMarker);
    StartPeer();
    StartTarvoInFront();
    ASSERT_FALSE(HasFatalFailure());
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
    PressKey('G', {VK_CONTROL, VK_SHIFT});
    search = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
    ASSERT_TRUE(search);
    list = GetDlgItem(search, IDC_LOGSEARCH_RESULTS);
    HWND text = GetDlgItem(search, IDC_LOGSEARCH_TEXT);
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(search) == text; }));
    TypeText("line 4");
    ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(text) == "line 4"; }));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    PressKey('R', {VK_MENU});
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(search) == list; }));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return (log = FindWindowW(L"TarvoLogWindow", nullptr)); }));
    // The view has the focus once the window is made whole.
    ASSERT_TRUE(WaitFor([&] {
      view = GetDlgItem(log, IDC_LOG_VIEW);
      return view && FocusOfThread(log) == view;
    }));
    bar = GetDlgItem(log, IDW_FIND_BAR);
  }

  // The first talk row a chat view shows, read from the screen: its height and the blank left
  // of its band.
  static void MeasureRow(HWND pane, int& height, int& margin) {
    RECT client{};
    GetClientRect(pane, &client);
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&client), 2);
    WaitFor([&] {
      if (PaintPending(pane)) return false;
      const ScreenShot shot(client);
      const int width = client.right - client.left;
      height = 0;
      margin = -1;
      for (int y = 0; y < client.bottom - client.top; ++y) {
        int first = -1;
        for (int x = 0; x < width && first < 0; ++x)
          if (shot.Pixels()[static_cast<std::size_t>(y) * width + x] == kRowMarker) first = x;
        if (first >= 0) {
          if (margin < 0) margin = first;
          ++height;
        } else if (height > 0) {
          break;
        }
      }
      return height > 0;
    });
  }

  LogSizes Measure() const {
    LogSizes s;
    s.dateColumn = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    s.timeColumn = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    RECT client{};
    GetClientRect(search, &client);
    MapWindowPoints(search, nullptr, reinterpret_cast<POINT*>(&client), 2);
    s.listRightGap = client.right - WindowRect(list).right;
    s.listBottomGap = client.bottom - WindowRect(list).bottom;
    MeasureRow(view, s.row, s.margin);
    if (const auto caret = CaretOfThread(log)) s.caret = caret->right - caret->left;
    s.bar = WindowRect(bar).bottom - WindowRect(bar).top;
    return s;
  }

  // Every size, against those at 96 DPI, read until they agree (what is on the screen may lag
  // behind what the windows painted) and told when they never do.
  LogSizes MeasureScaled(const LogSizes& at96, int dpi) const {
    LogSizes s;
    WaitFor([&] {
      s = Measure();
      const int sizes[][2] = {{s.dateColumn, at96.dateColumn},
                              {s.timeColumn, at96.timeColumn},
                              {s.listRightGap, at96.listRightGap},
                              {s.listBottomGap, at96.listBottomGap},
                              {s.row, at96.row},
                              {s.margin, at96.margin},
                              {s.caret, at96.caret},
                              {s.bar, at96.bar}};
      for (const auto& [now, then] : sizes)
        if (std::abs(now - then * dpi / 96) > 2) return false;
      return true;
    });
    ExpectAllScaled(s, at96, dpi);
    return s;
  }
  static void ExpectAllScaled(const LogSizes& s, const LogSizes& at96, int dpi) {
    ExpectScaled(s.dateColumn, at96.dateColumn, dpi, "the day's column");
    ExpectScaled(s.timeColumn, at96.timeColumn, dpi, "the times' column");
    ExpectScaled(s.listRightGap, at96.listRightGap, dpi, "the blank right of the results");
    ExpectScaled(s.listBottomGap, at96.listBottomGap, dpi, "the blank below the results");
    ExpectScaled(s.row, at96.row, dpi, "a log row");
    ExpectScaled(s.margin, at96.margin, dpi, "the log's left margin");
    ExpectScaled(s.caret, at96.caret, dpi, "the caret");
    ExpectScaled(s.bar, at96.bar, dpi, "the find bar");
  }

  // The view above the bar, the bar at the bottom, both as wide as the window.
  void ExpectLogLaidOut() const {
    RECT client{};
    GetClientRect(log, &client);
    MapWindowPoints(log, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(WindowRect(view).bottom, WindowRect(bar).top);
    EXPECT_EQ(WindowRect(bar).bottom, client.bottom);
    EXPECT_EQ(WindowRect(bar).right - WindowRect(bar).left, client.right - client.left);
  }

  // The log window as it opened, then the search window brought in front of it.
  void SaveScreenshots(const std::wstring& at) const {
    SaveScreenshotOncePainted((L"log-window-" + at + L".bmp").c_str(), {log});
    if (!_wgetenv(L"TARVO_SCREENSHOTS")) return;
    EXPECT_TRUE(MakeForeground(search));
    SaveScreenshotOncePainted((L"log-search-" + at + L".bmp").c_str(), {search});
  }

  HWND search = nullptr, list = nullptr, log = nullptr, view = nullptr, bar = nullptr;
};

TEST_F(LogScaling, TheSearchAndTheLogGrowWithTheScreenDpi) {
  ScreenDpi restore;
  LogSizes at96;
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    ScreenDpi::Set(dpi);
    OpenBoth();
    ASSERT_FALSE(HasFatalFailure());
    const LogSizes s = Measure();
    ASSERT_GT(s.row, 0);
    ASSERT_GT(s.caret, 0);
    if (dpi == 96)
      at96 = s;
    else
      MeasureScaled(at96, dpi);
    const std::vector<std::string> overlaps = Overlaps(search);
    EXPECT_TRUE(overlaps.empty()) << "controls " << overlaps.front() << " overlap";
    ExpectLogLaidOut();
    SaveScreenshots(std::to_wstring(dpi));
    ASSERT_TRUE(CloseTarvo());
    peer = PeerProcess{};
  }
}

// Windows tells a window moved to a display of another scaling with WM_DPICHANGED: each takes the
// rectangle suggested and lays itself out again at the new size. The main window stays on its
// display: the log window's rows double because it makes the chat font for its own.
TEST_F(LogScaling, MovedToADisplayOfTwiceTheScalingBothWindowsFollow) {
  ScreenDpi restore;
  ScreenDpi::Set(96);
  OpenBoth();
  ASSERT_FALSE(HasFatalFailure());
  const LogSizes before = Measure();

  RECT searchRect{30, 20, 30 + 2 * (WindowRect(search).right - WindowRect(search).left),
                  20 + 2 * (WindowRect(search).bottom - WindowRect(search).top)};
  RECT logRect{60, 40, 1260, 1000};
  ASSERT_TRUE(RemoteCall(search, WM_DPICHANGED, MAKEWPARAM(192, 192), sizeof(searchRect), nullptr,
                         &searchRect));
  ASSERT_TRUE(
      RemoteCall(log, WM_DPICHANGED, MAKEWPARAM(192, 192), sizeof(logRect), nullptr, &logRect));
  EXPECT_EQ(WindowRect(search).left, searchRect.left);
  EXPECT_EQ(WindowRect(search).bottom, searchRect.bottom);
  EXPECT_EQ(WindowRect(log).left, logRect.left);
  EXPECT_EQ(WindowRect(log).bottom, logRect.bottom);
  // The search lays itself out once more after the change, as a posted message.
  ASSERT_TRUE(PostedMessagesHandled());
  ASSERT_TRUE(RoundTrip(log));

  MeasureScaled(before, 192);
  const std::vector<std::string> overlaps = Overlaps(search);
  EXPECT_TRUE(overlaps.empty()) << "controls " << overlaps.front() << " overlap";
  ExpectLogLaidOut();
  SaveScreenshots(L"moved-192");
  ASSERT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
