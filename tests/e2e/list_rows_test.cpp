// The rows of the user list as they are painted on the screen: the list draws every row itself,
// so what the control hands back through its messages says nothing of what the user sees. Read
// from the screen: the mark in the image cell, the text colours of a selected and an unselected
// row, and a text too long for its cell cut to end in dots.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/quillon_peer.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// The picker keeps the first user only.
constexpr char kRecords[] =
    "CAPTIONS\tハンドル\t自己紹介\t住まい\tメモ3\tメモ4\tメモ5\tメモ6\n"
    "DEF67890\tﾀｹｼ様\t名古屋から参加\n";

std::string UserLine(int job, int channel, const std::string& id, const std::string& handle) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d %4d  ", job, channel);
  return head + id + " " + handle;
}

// A handle of capitals, far wider than its column: every letter reaches the top of the text,
// where the dots of a cut do not.
const std::string kLongHandle(40, 'W');

class ListRowsOnScreen : public TarvoTest {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(quillon.Start(folder, kRecords));
    StartPeer();
    ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 600, SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == InputEdit(); }));
  }

  // The screen rectangle of a row, and the left and right screen edges of each column.
  RECT RowOnScreen(int row) const {
    auto mem = RemoteCall(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), sizeof(RECT));
    RECT r{};
    if (mem) std::memcpy(&r, mem->data(), sizeof r);  // LVIR_BOUNDS is the zeroed left
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::vector<int> ColumnEdges(const RECT& row) const {
    std::vector<int> edges{row.left};
    for (int c = 0; c < 4; ++c)
      edges.push_back(edges.back() +
                      static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0)));
    return edges;
  }

  QuillonStandIn quillon;
  HWND dialog = nullptr;
  HWND list = nullptr;
};

// The pixels of a band, each either the background or not.
struct Ink {
  const ScreenShot& shot;
  COLORREF background;
  bool At(int x, int y) const { return shot.In({x, y, x + 1, y + 1}) != std::vector{background}; }
  // The rightmost column of the band holding ink, or band.left - 1.
  int LastColumn(const RECT& band) const {
    for (int x = band.right - 1; x >= band.left; --x)
      for (int y = band.top; y < band.bottom; ++y)
        if (At(x, y)) return x;
    return band.left - 1;
  }
  // The highest row of the band holding ink, or band.bottom.
  int TopRow(const RECT& band) const {
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x)
        if (At(x, y)) return y;
    return band.bottom;
  }
};

// The ink of a band as text, one line of '#' and '.' a row of pixels, to show what a check saw.
std::string Picture(const Ink& ink, const RECT& band) {
  std::string art = "\n";
  for (int y = band.top; y < band.bottom; ++y) {
    for (int x = band.left; x < band.right; ++x) art += ink.At(x, y) ? '#' : '.';
    art += '\n';
  }
  return art;
}

TEST_F(ListRowsOnScreen, MarksTextColoursAndCutTextsArePainted) {
  Start();
  // Sorted by channel: the picker's user, a user it does not know, and the long handle, listed
  // last and so selected.
  std::string block;
  for (const auto& l : {UserLine(5, 1, "DEF67890", Sj("たけし")), UserLine(30, 2, "XYZ11111", "ai"),
                        UserLine(40, 3, "QRS22222", kLongHandle)})
    block += l + "\r\n";
  ASSERT_EQ(peer.Deliver(block), 1);
  ASSERT_TRUE(RoundTrip(frame));
  PressKey('U', {VK_CONTROL});
  dialog = WaitForDialog(tarvo, Captioned(Sj("ﾕｰｻﾞｰﾘｽﾄ")));
  ASSERT_NE(dialog, nullptr);
  list = GetDlgItem(dialog, IDC_USER_LIST);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000));
  ASSERT_TRUE(WaitFor([&] {
    return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 2;
  }));
  // Nothing left to paint in the window, and nothing over the rows.
  ASSERT_TRUE(WaitFor([&] { return !PaintPending(dialog) && !PaintPending(list); }));
  ASSERT_TRUE(RoundTrip(list));

  const RECT rows[3] = {RowOnScreen(0), RowOnScreen(1), RowOnScreen(2)};
  for (const RECT& r : rows) {
    ASSERT_GT(r.bottom - r.top, 8);
    for (POINT p : {POINT{r.left + 1, r.top + 1}, POINT{r.right - 2, r.bottom - 2}})
      ASSERT_EQ(WindowFromPoint(p), list) << "the row is covered";
  }
  const std::vector<int> edges = ColumnEdges(rows[0]);
  const COLORREF window = GetSysColor(COLOR_WINDOW), windowText = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // Bands kept clear of the focus rectangle drawn round the selected row's edge.
  auto band = [&](int row, int left, int right) {
    return RECT{left, rows[row].top + 2, right, rows[row].bottom - 2};
  };
  auto imageCell = [&](int row) { return band(row, rows[row].left + 2, rows[row].left + 18); };
  auto cell = [&](int row, int column) {
    return band(row, column == 0 ? rows[row].left + 18 : edges[column], edges[column + 1]);
  };
  // What is painted reaches the screen a little later: taken again until the last row's text
  // and the selected row's background show, or the wait is over.
  std::optional<ScreenShot> taken;
  WaitFor([&] {
    taken.emplace(RECT{rows[0].left, rows[0].top, rows[2].right, rows[2].bottom});
    return Darkest(taken->In(cell(1, 3))) == windowText &&
           Contains(taken->In(cell(2, 3)), highlight);
  });
  const ScreenShot& shot = *taken;
  if (const wchar_t* dir = _wgetenv(L"TARVO_SCREENSHOTS"))
    SaveScreen(std::wstring(dir) + L"\\list-rows.bmp");

  // The image cell: the picker's mark on its user's row, nothing on the other's.
  const auto marked = shot.In(imageCell(0));
  EXPECT_NE(std::count(marked.begin(), marked.end(), window),
            static_cast<std::ptrdiff_t>(marked.size()))
      << "no mark drawn";
  EXPECT_EQ(ColorName(Darkest(marked)), ColorName(RGB(0, 0, 0))) << "the mark is black";
  for (COLORREF c : shot.In(imageCell(1))) ASSERT_EQ(ColorName(c), ColorName(window));

  // Unselected rows: the window's text colour on its background, in each cell with a text.
  for (int row : {0, 1}) {
    for (int column = 0; column < 4; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      const auto pixels = shot.In(cell(row, column));
      EXPECT_TRUE(Contains(pixels, window));
      EXPECT_EQ(ColorName(Darkest(pixels)), ColorName(windowText));
      EXPECT_FALSE(Contains(pixels, highlight));
    }
  }
  // The selected row: its text in the highlight's text colour on the highlight, image cell too.
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(testing::Message() << "selected, column " << column);
    const auto pixels = shot.In(cell(2, column));
    EXPECT_TRUE(Contains(pixels, highlight));
    EXPECT_TRUE(Contains(pixels, highlightText));
  }
  for (COLORREF c : shot.In(imageCell(2))) ASSERT_EQ(ColorName(c), ColorName(highlight));

  // The long handle is cut: its text ends before the cell does, in three dots on the baseline
  // after letters that reach the top.
  const Ink ink{shot, highlight};
  RECT handle = cell(2, 3);
  handle.right -= 2;  // clear of the focus rectangle's right edge
  const int last = ink.LastColumn(handle);
  ASSERT_GE(last, handle.left) << "no text in the cell";
  EXPECT_LT(last, handle.right - ChatTextWidth(" "))
      << "the text runs to the cell's edge" << Picture(ink, handle);
  // From the first dot to the last: two dots' advance and the last dot.
  const int dots = ChatTextWidth("..") + 1;
  const RECT dotBand{last - dots + 1, handle.top, last + 1, handle.bottom};
  const RECT letters{handle.left, handle.top, dotBand.left - 2, handle.bottom};
  const int lettersTop = ink.TopRow(letters);
  const int dotsTop = ink.TopRow(dotBand);
  ASSERT_LT(lettersTop, handle.bottom) << "no letters before the dots";
  EXPECT_GT(dotsTop, lettersTop + (handle.bottom - lettersTop) / 2)
      << "the text ends in a letter, not in dots" << Picture(ink, handle);
}

}  // namespace
}  // namespace tarvo::e2e
