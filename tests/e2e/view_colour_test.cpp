// The colours of the line kinds as they reach the screen, read back from the live pane's rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class LineColours : public ChatWindowTest {};

TEST_F(LineColours, EachLineKindIsDrawnInItsDefaultTextColour) {
  const COLORREF talk = GetSysColor(COLOR_WINDOWTEXT), user = RGB(0, 128, 0);
  const COLORREF page = RGB(255, 0, 0), other = GetSysColor(COLOR_GRAYTEXT);
  struct Row {
    const char* kind;
    std::string line;
    COLORREF colour;
  };
  const std::vector<Row> table = {
      {"talk", Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは、みなさん"), talk},
      // The header as the service sends it: a blank after HANDLE, which the format needs.
      {"user list header", Sj(" JOB   CH  ID       HANDLE "), user},
      {"user list line", Sj(" 123    1  ABC12345 ﾊﾝﾄﾞﾙ"), user},
      {"received PAGE", Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"), page},
      {"message after the PAGE", Sj("お元気ですか？"), page},
      {"other", Sj("チャンネル 1 に入りました。"), other},
      // A long talk line wraps; every row of it has the talk colours.
      {"talk, first row", Sj("(1,ﾊﾝﾄﾞﾙ)") + std::string(60, 'x') + Sj("長い行の折り返し部分です"),
       talk},
      {"talk, second row", "", talk},
      {"other again", "the end", other},
  };
  std::vector<std::string> lines;
  for (const auto& r : table) {
    if (!r.line.empty()) lines.push_back(r.line);
  }
  DeliverLines(lines);
  const PaneRows rows = PaneRows::Of(parts.livePane);
  ASSERT_GT(rows.visible, static_cast<int>(table.size()));
  // Taken again until every row shows its colour, or the wait is over.
  std::optional<ScreenShot> taken;
  WaitFor([&] {
    taken.emplace(rows.client);
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (Darkest(taken->In(rows.Band(static_cast<int>(i)))) != table[i].colour) return false;
    }
    return true;
  });
  const ScreenShot& shot = *taken;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].kind);
    const auto pixels = shot.In(rows.Band(static_cast<int>(i)));
    EXPECT_EQ(ColorName(Darkest(pixels)), ColorName(table[i].colour));
    if (Darkest(pixels) != table[i].colour) SaveScreen(folder.File(L"screen.bmp"));
  }
  // Nothing is drawn below the last row: the rest of the pane is the default background.
  const RECT below{rows.client.left, rows.Band(static_cast<int>(table.size())).top,
                   rows.client.right, rows.client.bottom};
  EXPECT_EQ(ColorName(Darkest(shot.In(below))), ColorName(GetSysColor(COLOR_WINDOW)));
}

}  // namespace
}  // namespace tarvo::e2e
