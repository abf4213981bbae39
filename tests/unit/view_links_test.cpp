// Links as a chat pane shows and takes them: the cells a painted row draws as links (a wrapped
// link on both rows, beside a selection), the character under the pointer, and how a click
// opens a link.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/view/chat_view_model.h"
#include "core/view/link_settings.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

class PurpleLinks : public NoLineKinds {
 public:
  std::uint32_t LinkColor() const override { return Rgb(128, 0, 128); }
};

// Cells 6 pixels wide and lines 14 high, the margin 8 pixels.
class ViewLinks : public ::testing::Test {
 protected:
  void Open(std::vector<std::string> r) {
    rows.rows = std::move(r);
    view.SetAutoFollow(false);
    view.OnInitialUpdate();
    view.OnSize(600, 300);
  }
  ViewPoint Cell(int column, int screenRow, int dx) const {
    return {view.LeftMargin() + column * 6 + dx, view.TopOffset() + screenRow * 14 + 3};
  }

  FakeRows rows;
  PurpleLinks kinds;
  FixedWidthMeasure measure{6, 14};
  ChatViewModel view{rows, kinds, measure};
};

TEST_F(ViewLinks, PaintedRowsCarryTheirLinkCellsInTheLinkColour) {
  // 見て https://a.j | p/x を, then a row with two links and a tab before them.
  Open({Sj("見て https://a.j"), Sj("p/x を\r\n"), "\thttp://b.jp, www.c.jp\r\n"});
  const int x0 = view.LeftMargin();
  const RowPaint first = view.DescribeRow(0);
  EXPECT_EQ(first.linkColor, Rgb(128, 0, 128));
  EXPECT_EQ(first.links, (std::vector<LinkCells>{{5, 16, x0 + 5 * 6, x0 + 16 * 6}}));
  EXPECT_EQ(view.DescribeRow(1).links, (std::vector<LinkCells>{{0, 3, x0, x0 + 3 * 6}}));
  // A tab is as wide as it is drawn: the cells follow it.
  EXPECT_EQ(view.DescribeRow(2).links,
            (std::vector<LinkCells>{{1, 12, x0 + 8 * 6, x0 + 19 * 6},
                                    {14, 22, x0 + 21 * 6, x0 + 29 * 6}}));
  // Rows past the end draw none.
  EXPECT_TRUE(view.DescribeRow(5).links.empty());
}

TEST_F(ViewLinks, TheCharacterUnderThePointerNotTheNearestCaretPlace) {
  Open({Sj("aあb") + "\r\n", "x\r\n"});
  struct Case {
    ViewPoint p;
    std::optional<TextPos> at;
  } cases[] = {
      {Cell(0, 0, 1), TextPos{0, 0}},
      {Cell(0, 0, 5), TextPos{0, 0}},   // the right half of a character is still that character
      {Cell(1, 0, 11), TextPos{1, 0}},  // both cells of a double-byte character are its own
      {Cell(3, 0, 5), TextPos{3, 0}},
      {Cell(4, 0, 1), std::nullopt},  // the line end's blank is no character
      {Cell(0, 1, 2), TextPos{0, 1}},
      {Cell(0, 2, 2), std::nullopt},  // below the last row
      {{view.LeftMargin() - 1, 3}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(view.CharAt(c.p), c.at) << c.p.x << "," << c.p.y;
}

TEST(LinkSettings, StoredChoiceRoundTripsAndOddValuesGiveBoth) {
  MemoryProfile profile;
  EXPECT_EQ(LinkSettings::Load(profile).open, LinkOpen::kBoth);
  for (LinkOpen how : {LinkOpen::kCtrlClick, LinkOpen::kDoubleClick, LinkOpen::kBoth}) {
    LinkSettings{how}.Save(profile);
    EXPECT_EQ(profile.GetInt("Display", "Link Open", -1), static_cast<int>(how));
    EXPECT_EQ(LinkSettings::Load(profile).open, how);
  }
  for (int odd : {-1, 3, 99}) {
    profile.WriteInt("Display", "Link Open", odd);
    EXPECT_EQ(LinkSettings::Load(profile).open, LinkOpen::kBoth) << odd;
  }
}

TEST(LinkSettings, WhichClicksOpenALink) {
  struct Case {
    LinkOpen how;
    bool plain, ctrl, dbl, ctrlDbl;
  } cases[] = {
      {LinkOpen::kCtrlClick, false, true, false, true},
      {LinkOpen::kDoubleClick, false, false, true, true},
      {LinkOpen::kBoth, false, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpensLink(c.how, false, false), c.plain);
    EXPECT_EQ(OpensLink(c.how, true, false), c.ctrl);
    EXPECT_EQ(OpensLink(c.how, false, true), c.dbl);
    EXPECT_EQ(OpensLink(c.how, true, true), c.ctrlDbl);
  }
}

}  // namespace
}  // namespace tarvo
