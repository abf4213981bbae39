// The time of each line as the user meets it: drawn in its colour before the line's first row
// while the display page shows the times, copied with the lines by 時刻も含めてコピー and left out
// by the plain copy, and, while hidden, told in the status bar for the line under the pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// The time colour a profile without one draws in.
constexpr COLORREF kTimeTeal = RGB(0, 128, 128);

// The local time of day in seconds, as the program reads its clock.
int SecondsNow() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

// Seconds from "HH:MM:SS" at the front of text; -1 when it does not start so.
int LeadingTime(const std::string& text) {
  int h, m, s;
  char colon1, colon2;
  if (text.size() < 8 ||
      std::sscanf(text.c_str(), "%2d%c%2d%c%2d", &h, &colon1, &m, &colon2, &s) != 5 ||
      colon1 != ':' || colon2 != ':')
    return -1;
  return h * 3600 + m * 60 + s;
}

// Lines received while the clock is read before and after, so that their time is known to lie
// between the two readings (the same second but for a turn in between, or midnight).
class LineTimes : public ChatWindowTest {
 protected:
  void Receive() {
    before = SecondsNow();
    DeliverLines(lines);
    after = SecondsNow();
  }
  // The time is one the lines could have been received at.
  void ExpectReceivedTime(int t, const std::string& shown) const {
    EXPECT_TRUE(t >= before && t <= after) << shown << " outside " << before << ".." << after;
  }

  // A talk line, and one that wraps to a second row.
  std::vector<std::string> lines = {"(1,aki)first line", "(2,ken)" + std::string(90, 'w')};
  int before = 0, after = 0;
};

class ShownLineTimes : public LineTimes {
 protected:
  void BeforeStart() override { profile::WriteInt(L"Display", L"Line Time", 2); }  // HH:MM:SS
  HWND ContextMenu() const {
    HWND menu = tarvo.FindWindowOfClass(L"#32768");
    return menu && IsWindowVisible(menu) ? menu : nullptr;
  }
  // Selects the two lines whole in the back-scroll pane, from the margin of the first row to the
  // margin of the row after them.
  void SelectBothLines(const PaneRows& rows) {
    MouseTo(rows.At(2, 0));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == parts.backPane; }));
    MouseTo(rows.At(2, 3));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == nullptr; }));
  }
};

TEST_F(ShownLineTimes, TheTimeStandsBeforeEachLineAndIsCopiedOnlyWhenAskedFor) {
  Receive();
  const PaneRows rows = PaneRows::Of(parts.livePane);
  // The time's cells at the left of a row, and the text's to the right of the column (the
  // time and a blank).
  const int timeWidth = ChatTextWidth("00:00:00"), column = ChatTextWidth("00:00:00 ");
  auto timeCells = [&](int row) {
    RECT r = rows.Band(row);
    r.right = r.left + timeWidth;
    return r;
  };
  auto textCells = [&](int row) {
    RECT r = rows.Band(row);
    r.left += column;
    return r;
  };
  const COLORREF talk = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
  std::optional<ScreenShot> shot;
  auto shows = [&](const RECT& r, COLORREF c) { return Darkest(shot->In(r)) == c; };
  const bool drawn = WaitFor([&] {
    shot.emplace(rows.client);
    return shows(timeCells(0), kTimeTeal) && shows(timeCells(1), kTimeTeal) &&
           shows(timeCells(2), window) && shows(textCells(0), talk) && shows(textCells(2), talk);
  });
  if (!drawn) SaveScreen(folder.File(L"screen.bmp"));
  // Each line's first row has its time in the time colour, and its text only right of the
  // column; the row a line wraps to is indented as far and has no time.
  EXPECT_EQ(ColorName(Darkest(shot->In(timeCells(0)))), ColorName(kTimeTeal));
  EXPECT_EQ(ColorName(Darkest(shot->In(timeCells(1)))), ColorName(kTimeTeal));
  EXPECT_EQ(ColorName(Darkest(shot->In(timeCells(2)))), ColorName(window));
  EXPECT_EQ(ColorName(Darkest(shot->In(textCells(2)))), ColorName(talk));
  SaveScreenshotOncePainted(L"line-times.png", {frame});

  OpenBackScroll();
  ASSERT_FALSE(HasFatalFailure());
  const PaneRows back = PaneRows::Of(parts.backPane);
  // The plain copy is the text alone, as the lines came.
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  SelectBothLines(back);
  PressKey('C', {VK_CONTROL});
  const std::string plain = lines[0] + "\r\n" + lines[1] + "\r\n";
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == plain; }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");

  // 時刻も含めてコピー from the context menu, by its mnemonic: each line after its time and a
  // blank, in the form shown.
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  SelectBothLines(back);
  MouseTo(back.At(60, 0));
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  MouseButton(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(WaitFor([&] { return ContextMenu() != nullptr; })) << "no context menu";
  PressKey('T');
  ASSERT_TRUE(WaitFor([&] { return ContextMenu() == nullptr; })) << "the menu stayed open";
  std::string timed;
  ASSERT_TRUE(WaitFor([&] {
    timed = ClipboardBytes(CF_TEXT).value_or("");
    return timed != "sentinel" && !timed.empty();
  }));
  const std::size_t second = timed.find("\r\n") + 2;
  ASSERT_GT(second, 1u) << timed;
  const std::string firstLine = timed.substr(0, second), secondLine = timed.substr(second);
  EXPECT_EQ(firstLine.substr(8), " " + lines[0] + "\r\n");
  EXPECT_EQ(secondLine.substr(8), " " + lines[1] + "\r\n");
  ExpectReceivedTime(LeadingTime(firstLine), firstLine);
  EXPECT_EQ(LeadingTime(secondLine), LeadingTime(firstLine)) << "one block, one time";
  // The same for programs that read the clipboard in UTF-16.
  const auto unicode = ClipboardBytes(CF_UNICODETEXT);
  ASSERT_TRUE(unicode.has_value());
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(unicode->data()),
                         unicode->size() / sizeof(wchar_t)),
            WideFromSjis(timed));
}

using HiddenLineTimes = LineTimes;

TEST_F(HiddenLineTimes, ThePointerOverALineShowsItsTimeInTheStatusBarUntilItLeaves) {
  Receive();
  const PaneRows rows = PaneRows::Of(parts.livePane);
  // Hidden, the times take no column: the text starts at the margin.
  const ScreenShot shot(rows.client);
  RECT start = rows.Band(0);
  start.right = start.left + ChatTextWidth("(");
  EXPECT_EQ(ColorName(Darkest(shot.In(start))), ColorName(GetSysColor(COLOR_WINDOWTEXT)));

  // Over the row the second line wraps to: that line's time.
  MouseTo(rows.At(rows.client.right - rows.client.left - 20, 2));
  std::string status;
  ASSERT_TRUE(WaitFor([&] {
    status = StatusText();
    return status.ends_with(Sj(" の発言"));
  })) << status;
  EXPECT_EQ(status.size(), 8 + Sj(" の発言").size()) << status;
  ExpectReceivedTime(LeadingTime(status), status);

  // Leaving the pane takes it away.
  MouseTo(POINT{rows.client.left + 5, rows.client.bottom + 40});
  EXPECT_TRUE(WaitFor([&] { return !StatusText().ends_with(Sj(" の発言")); })) << StatusText();
}

// Lines received while the times are hidden keep them: chosen on the display page, the times
// stand before those lines at once, and the choice is kept for the next start.
TEST_F(HiddenLineTimes, TheDisplayPageShowsTheTimesOfLinesAlreadyReceived) {
  Receive();
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_OPTIONS, 0);
  HWND sheet = WaitForDialog(tarvo, Captioned(Sj("ｵﾌﾟｼｮﾝ")));
  ASSERT_TRUE(sheet);
  SendMessageW(sheet, PSM_SETCURSEL, 10, 0);  // 表示
  HWND choice = WaitForVisibleControl(sheet, IDC_DISPLAY_LINE_TIME);
  ASSERT_TRUE(choice);
  EXPECT_EQ(ComboItems(choice),
            (std::vector<std::string>{Sj("表示しない"), Sj("時:分"), Sj("時:分:秒")}));
  EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 0);
  SendMessageW(choice, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(choice), WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_LINE_TIME, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(choice));
  PostMessageW(sheet, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));

  const PaneRows rows = PaneRows::Of(parts.livePane);
  RECT cells = rows.Band(0);
  cells.right = cells.left + ChatTextWidth("00:00");
  EXPECT_TRUE(WaitFor([&] { return Darkest(ScreenShot(cells).Pixels()) == kTimeTeal; }))
      << ColorName(Darkest(ScreenShot(cells).Pixels()));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Display", L"Line Time"), 1u);
}

}  // namespace
}  // namespace tarvo::e2e
