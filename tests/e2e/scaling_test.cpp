// The program at the display scalings of today's screens: the prefix's screen DPI set to 96, 144
// and 192 before the program starts (each program reads it when it starts), and a move to a
// display of another scaling told to the window as Windows tells it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/scaling_harness.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

struct Heights {
  int keys = 0, row = 0, status = 0;
};

class Scaling : public TarvoTest {
 protected:
  // Starts the program with the chat showing one talk line.
  void StartShowingARow() {
    profile::Clear();
    profile::WriteInt(L"Color", L"Message Text", kRowMarker);
    profile::WriteInt(L"Color", L"Message Back", kRowMarker);
    // A line that comes before the window is active gets the unread rule along the top of its
    // row; in the row's own colour it leaves the row's height as it is.
    profile::WriteInt(L"Color", L"Unread Rule", kRowMarker);
    // Each scaling starts the program again beside the same day's log: the lines of the run
    // before, shown again at the start, would stand in the pane above the row measured.
    profile::WriteInt(L"Log File", L"Backlog Lines", 0);
    StartPeer();
    StartTarvoInFront();
    if (HasFatalFailure()) return;
    // Left of the stand-in's window, which sits at x = 700.
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
    ASSERT_EQ(peer.Deliver(Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは\r\n")), 1);
    ASSERT_TRUE(RoundTrip(frame));
  }

  // The talk line's row, above the empty row of the unfinished line at the bottom, paints the
  // marker where its text is; a column through the start of the text crosses it.
  int RowHeight() const {
    RECT pane{};
    GetClientRect(parts.livePane, &pane);
    MapWindowPoints(parts.livePane, nullptr, reinterpret_cast<POINT*>(&pane), 2);
    // Past the margin at any scaling tried, and within the text.
    const int x = pane.left + 5 * kLeftMargin;
    const RECT column{x, pane.top, x + 1, pane.bottom};
    // Read until two readings agree: the display may show a row the program is still painting.
    int height = 0;
    int last = -1;
    WaitFor([&] {
      const std::vector<COLORREF> pixels = ScreenShot(column).Pixels();
      auto it = pixels.rbegin();
      while (it != pixels.rend() && *it != kRowMarker) ++it;
      height = 0;
      for (; it != pixels.rend() && *it == kRowMarker; ++it) ++height;
      const bool same = height > 0 && height == last;
      last = height;
      return same;
    });
    return height;
  }

  Heights Measure() const {
    Heights h;
    for (HWND w : Descendants(frame))
      if (GetDlgCtrlID(w) == IDW_FUNCTION_KEY_BAR) h.keys = Height(WindowRect(w));
    h.status = Height(WindowRect(parts.statusBar));
    h.row = RowHeight();
    return h;
  }

  static int Height(const RECT& r) { return r.bottom - r.top; }

  // Every control of the dialog apart from the others; a screenshot when they are asked for.
  void CheckDialog(HWND dialog, const std::wstring& shot) {
    ASSERT_NE(dialog, nullptr);
    SaveScreenshotOncePainted(shot.c_str(), {frame, dialog});
    const std::vector<std::string> overlaps = Overlaps(dialog);
    EXPECT_TRUE(overlaps.empty()) << WindowTextSjis(dialog) << ": controls " << overlaps.front()
                                  << " overlap";
  }

  void CheckWindowsAt(int dpi) {
    const std::wstring at = std::to_wstring(dpi);
    SaveScreenshotOncePainted((L"main-" + at + L".bmp").c_str(), {frame});
    PostMessageW(frame, WM_COMMAND, ID_VIEW_USER_LIST, 0);
    HWND users = WaitForDialog(tarvo, Captioned(Sj("ﾕｰｻﾞｰﾘｽﾄ")));
    CheckDialog(users, L"users-" + at + L".bmp");
    PostMessageW(users, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(users); }));

    // The other list windows, each open alone.
    const struct {
      UINT command;
      const char* caption;
      const wchar_t* shot;
    } lists[] = {{ID_VIEW_HANDLE_LIST, "ﾊﾝﾄﾞﾙﾘｽﾄ", L"handles-"},
                 {ID_VIEW_PAGE_LIST, "PAGEﾘｽﾄ", L"pages-"},
                 {ID_VIEW_SEND_LIST, "SENDﾘｽﾄ", L"sends-"}};
    for (const auto& list : lists) {
      PostMessageW(frame, WM_COMMAND, list.command, 0);
      HWND window = WaitForDialog(tarvo, Captioned(Sj(list.caption)));
      CheckDialog(window, list.shot + at + L".bmp");
      PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(window); }));
    }

    // The upload dialog stays while the chat does not echo the line sent.
    peer.SetEcho(false);
    const std::wstring file = folder.File(L"upload.txt");
    ASSERT_TRUE(WriteFileBytes(file, Sj("一行目\r\n二行目\r\n")));
    ASSERT_TRUE(UploadThroughOpenDialog(file));
    HWND upload = WaitForUploadDialog();
    CheckDialog(upload, L"upload-" + at + L".bmp");
    PostMessageW(upload, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(upload); }));

    PostMessageW(frame, WM_COMMAND, ID_SETTINGS_OPTIONS, 0);
    HWND sheet = WaitForDialog(tarvo, Captioned(Sj("ｵﾌﾟｼｮﾝ")));
    ASSERT_NE(sheet, nullptr);
    HWND tabs = FindDescendant(sheet, WC_TABCONTROLW);
    const int pages = tabs ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
    EXPECT_GT(pages, 0);
    for (int page = 0; page < pages; ++page) {
      SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
      HWND shown = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
      CheckDialog(shown, L"options-" + at + L"-" + std::to_wstring(page) + L".bmp");
    }
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
  }
};

TEST_F(Scaling, BarsAndRowsGrowWithTheScreenDpiAndDialogsStayInOrder) {
  ScreenDpi restore;
  Heights at96;
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    ScreenDpi::Set(dpi);
    StartShowingARow();
    ASSERT_FALSE(HasFatalFailure());
    const Heights h = Measure();
    ASSERT_GT(h.keys, 0);
    ASSERT_GT(h.row, 0);
    if (dpi == 96) {
      at96 = h;
    } else {
      ExpectScaled(h.keys, at96.keys, dpi, "the function key bar");
      ExpectScaled(h.row, at96.row, dpi, "a chat row");
      ExpectScaled(h.status, at96.status, dpi, "the status bar");
    }
    CheckWindowsAt(dpi);
    ASSERT_TRUE(CloseTarvo());
    peer = PeerProcess{};
  }
}

// Windows tells a window moved to a display of another scaling with WM_DPICHANGED: the window
// takes the rectangle suggested, and its fonts and bars are made again at the new size.
TEST_F(Scaling, MovedToADisplayOfTwiceTheScalingTheWindowFollows) {
  ScreenDpi restore;
  ScreenDpi::Set(96);
  StartShowingARow();
  ASSERT_FALSE(HasFatalFailure());
  const Heights before = Measure();
  RECT suggested{20, 10, 1220, 1000};
  // The rectangle is lent in the program's memory, as Windows hands it over there.
  ASSERT_TRUE(RemoteCall(frame, WM_DPICHANGED, MAKEWPARAM(192, 192), sizeof(suggested), nullptr,
                         &suggested));
  EXPECT_EQ(WindowRect(frame).left, 20);
  EXPECT_EQ(WindowRect(frame).bottom, 1000);
  // Repainted at the new size; the talk line still shows as the last row.
  ASSERT_TRUE(RoundTrip(frame));
  const Heights after = Measure();
  ExpectScaled(after.keys, before.keys, 192, "the function key bar");
  ExpectScaled(after.row, before.row, 192, "a chat row");
  ExpectScaled(after.status, before.status, 192, "the status bar");
  SaveScreenshotOncePainted(L"moved-192.bmp", {frame});
  ASSERT_TRUE(CloseTarvo());
}

// The chat font is made again for a new scaling and the old one deleted. A list window or the
// sentence window open at the time takes the new font first: else its rows are drawn in a font
// that is gone (the system's, at the old size), and stay so until it is opened again.
TEST_F(Scaling, WindowsOpenWhenTheScalingChangesTakeTheNewChatFont) {
  ScreenDpi restore;
  ScreenDpi::Set(96);
  ASSERT_TRUE(WriteFileBytes(folder.File(L"Sentence.txt"), Sj("短文の一行目\r\n二行目\r\n")));
  StartShowingARow();
  ASSERT_FALSE(HasFatalFailure());
  // A user for the user list to show in a row.
  ASSERT_EQ(peer.Deliver("  12    3  ABC12345 " + Sj("さくら") + "\r\n"), 1);
  // The height of a list box's rows, or of the first row of a list view (0 without one).
  auto rowHeight = [](HWND list) {
    if (ClassNameOf(list) != WC_LISTVIEWW)
      return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    LRESULT ok = 0;
    const auto got = RemoteCall(list, LVM_GETITEMRECT, 0, sizeof(r), &ok, &r);
    if (!got || !ok) return 0;
    std::memcpy(&r, got->data(), sizeof(r));
    return static_cast<int>(r.bottom - r.top);
  };
  const struct {
    UINT command;
    const char* caption;
    int list;
    const wchar_t* shot;
  } windows[] = {{ID_VIEW_HANDLE_LIST, "ﾊﾝﾄﾞﾙﾘｽﾄ", IDC_HANDLE_LIST, L"handles"},
                 {ID_VIEW_USER_LIST, "ﾕｰｻﾞｰﾘｽﾄ", IDC_USER_LIST, L"users"},
                 {ID_EDIT_SENTENCE, "短文", IDC_SENTENCE_LIST, L"sentences"}};
  int dpi = 96;
  for (const auto& w : windows) {
    SCOPED_TRACE(w.caption);
    auto open = [&] {
      PostMessageW(frame, WM_COMMAND, w.command, 0);
      return WaitForDialog(tarvo, Captioned(Sj(w.caption)));
    };
    auto close = [&](HWND window) {
      PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      return WaitFor([&] { return !IsWindow(window); });
    };
    HWND window = open();
    ASSERT_NE(window, nullptr);
    const int before = rowHeight(GetDlgItem(window, w.list));
    ASSERT_GT(before, 0);
    // Each window sees the scaling go the other way: up to 192 DPI, back to 96, up again.
    const int next = dpi == 96 ? 192 : 96;
    RECT suggested = WindowRect(frame);
    ASSERT_TRUE(RemoteCall(frame, WM_DPICHANGED, MAKEWPARAM(next, next), sizeof(suggested), nullptr,
                           &suggested));
    // The rows show the font taken (the font handles themselves do not cross over to another
    // process): as high as in the window opened again after the change.
    const int after = rowHeight(GetDlgItem(window, w.list));
    EXPECT_NE(after, before) << "the rows kept the height of the font of before";
    SaveScreenshotOncePainted(
        (std::wstring(w.shot) + L"-moved-" + std::to_wstring(next) + L".bmp").c_str(),
        {frame, window});
    ASSERT_TRUE(close(window));
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rowHeight(GetDlgItem(window, w.list)), after)
        << "the window opened before the change differs from one opened after it";
    ASSERT_TRUE(close(window));
    dpi = next;
  }
  ASSERT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
