// Tarvo95 started in an English locale, where the default GUI font has no Japanese characters,
// still draws Japanese as glyphs rather than boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// The suite runs in an English locale: its ctest entry sets LANG and LC_ALL, because wine takes
// a program's locale from the environment its process starts with.
using EnglishLocale = ChatWindowTest;

// Rows of pixels of a shot, each a whole row across the pane.
using Rows = std::vector<std::vector<COLORREF>>;

Rows RowsOf(const ScreenShot& shot, const RECT& r) {
  Rows rows;
  for (int y = r.top; y < r.bottom; ++y) rows.push_back(shot.In(RECT{r.left, y, r.right, y + 1}));
  return rows;
}

bool Blank(const std::vector<COLORREF>& row, COLORREF background) {
  for (COLORREF p : row) {
    if (p != background) return false;
  }
  return true;
}

// The lines `a` rows apart, each `n` rows long, are alike.
bool Alike(const Rows& rows, int a, int b, int n) {
  if (b + n > static_cast<int>(rows.size())) return false;
  for (int i = 0; i < n; ++i) {
    if (rows[a + i] != rows[b + i]) return false;
  }
  return true;
}

TEST_F(EnglishLocale, JapaneseRowsAreDrawnAsGlyphsNotBoxes) {
  // A character the font lacks is drawn as one box whatever it is, so two rows of different
  // Japanese characters, as many on each, look the same. The first two rows are the same text:
  // the distance at which the second repeats the first is the row height, found without knowing
  // the font. The short third row keeps its ink low, clear of the fourth's top.
  // The program started from this test shares its locale; in a Japanese one this proves nothing.
  ASSERT_NE(GetACP(), 932u) << "the suite does not run in an English locale";
  const std::string first = Sj("漢字の表示を確かめる"), other = Sj("国語で書いた文を読む");
  DeliverLines({first, first, ".", other});
  const RECT pane = PaneRows::Of(parts.livePane).client;
  std::optional<ScreenShot> shot;
  int top = -1, height = 0;
  Rows rows;
  // Taken again until the rows show, or the wait is over.
  const bool found = WaitFor([&] {
    shot.emplace(pane);
    rows = RowsOf(*shot, pane);
    if (rows.empty() || rows.front().empty()) return false;
    // The top left corner is within the blank margin.
    const COLORREF background = rows.front().front();
    top = -1;
    for (int y = 0; y < static_cast<int>(rows.size()) && top < 0; ++y) {
      if (!Blank(rows[y], background)) top = y;
    }
    if (top < 0) return false;
    for (height = 4; height < 200; ++height) {
      if (Alike(rows, top, top + height, height)) return true;
    }
    return false;
  });
  if (!found) SaveScreen(folder.File(L"screen.bmp"));
  ASSERT_TRUE(found) << "no row repeats the first one";
  EXPECT_FALSE(Alike(rows, top, top + 3 * height, height))
      << "two rows of different Japanese characters look the same: boxes";
  if (HasFailure()) SaveScreen(folder.File(L"screen.bmp"));
}

}  // namespace
}  // namespace tarvo::e2e
