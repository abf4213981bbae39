// Chat view model: layout, positions, update hints, focus and what painting is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view/chat_view_model.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

class FakeRows : public IChatRows {
 public:
  std::vector<std::string> rows;
  int GetRowCount() const override { return static_cast<int>(rows.size()); }
  std::string_view GetRow(int i) const override {
    return i >= 0 && i < GetRowCount() ? std::string_view(rows[i]) : std::string_view();
  }
  std::string GetLogicalLine(int i, int* first) const override {
    *first = 0;
    if (i < 0 || i >= GetRowCount()) return {};
    int f = i;
    while (f > 0 && !rows[f - 1].ends_with('\n')) --f;
    *first = f;
    std::string out;
    for (int r = f; r < GetRowCount() && !out.ends_with('\n'); ++r) out += rows[r];
    return out;
  }
};

// Kinds by a two-letter prefix; colours that tell the kinds apart.
class FakeKinds : public ILineKinds {
 public:
  LineKind ClassifyLine(std::string_view line) override {
    if (line.starts_with("T:")) return LineKind::Talk;
    if (line.starts_with("U:")) return LineKind::User;
    return ClassifyPrivateLine(line);
  }
  LineKind ClassifyPrivateLine(std::string_view line) override {
    if (line.starts_with("SP")) return LineKind::SentPage;
    if (line.starts_with("RP")) return LineKind::ReceivedPage;
    if (line.starts_with("SS")) return LineKind::SentSend;
    if (line.starts_with("RS")) return LineKind::ReceivedSend;
    return LineKind::Other;
  }
  LineColors ColorsOf(LineKind kind) const override {
    auto k = static_cast<std::uint32_t>(kind);
    return {k + 1, 100 + k};
  }
};

class ViewLayout : public ::testing::Test {
 protected:
  // Cells 6 pixels wide, lines 14 high.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) rows.rows.push_back("row" + std::to_string(i) + "\r\n");
  }
  void Open(int width = 600, int height = 300) {
    view.OnInitialUpdate();
    view.OnSize(width, height);
  }
  ViewActions Append(const std::string& row) {
    rows.rows.push_back(row);
    return view.OnUpdate(1);
  }
  ViewActions DropFirst() {
    rows.rows.erase(rows.rows.begin());
    return view.OnUpdate(2);
  }

  FakeRows rows;
  FakeKinds kinds;
  FixedWidthMeasure measure{6, 14};
  ChatViewModel view{rows, kinds, measure};
};

TEST_F(ViewLayout, PageAndTopStripFromClientHeight) {
  struct Case {
    int height, page, strip;
  } cases[] = {
      {300, 21, 6}, {14, 1, 0}, {13, 0, 13}, {0, 0, 0}, {28, 2, 0}, {29, 2, 1},
  };
  for (const auto& c : cases) {
    ChatViewModel v{rows, kinds, measure};
    v.OnInitialUpdate();
    v.OnSize(400, c.height);
    EXPECT_EQ(v.VisibleRowCount(), c.page) << c.height;
    EXPECT_EQ(v.TopOffset(), c.strip) << c.height;
    EXPECT_EQ(v.TopStrip(), (ViewRect{0, 0, 400, c.strip}));
  }
}

TEST_F(ViewLayout, NewestRowsEndAtTheBottomAndFewRowsStartAtTheTop) {
  Fill(100);
  Open();  // created 0 high, then sized, as the splitter does
  EXPECT_EQ(view.Top(), 79);
  EXPECT_EQ(view.Scroll(), (ScrollState{0, 99, 21, 79}));
  EXPECT_EQ(view.PosToPoint({0, 99}).y, 6 + 20 * 14);  // last screen row ends at the bottom

  ChatViewModel few{rows, kinds, measure};
  rows.rows.resize(5);
  few.OnInitialUpdate();
  few.OnSize(600, 300);
  EXPECT_EQ(few.Top(), 0);
  few.OnSize(600, 600);  // enlarging keeps the text at the top
  EXPECT_EQ(few.Top(), 0);
  EXPECT_EQ(few.DescribeRow(0).band, (ViewRect{8, 12, 600, 26}));  // 600 % 14 = 12
}

TEST_F(ViewLayout, ResizingKeepsTheCaretRowShown) {
  Fill(100);
  Open();
  view.OnVScroll(ScrollRequest::ThumbTrack, 40);  // caret row follows to 40 + 20
  ASSERT_EQ(view.Caret().row, 60);
  view.OnSize(600, 140);  // 10 rows: the caret row 60 would fall off, so it becomes the top
  EXPECT_EQ(view.Top(), 60);
  view.OnSize(600, 1400);  // 100 rows fit: everything from row 0
  EXPECT_EQ(view.Top(), 0);
  view.OnSize(600, 300);  // shrinking again: the caret row is put on top
  EXPECT_EQ(view.Top(), 60);
}

TEST_F(ViewLayout, TopRowForAndNormalizePos) {
  Fill(50);
  rows.rows[12] = Sj("aあい") + "\r\n";  // double-byte characters at 1 and 3
  Open();
  view.OnVScroll(ScrollRequest::ThumbTrack, 10);  // rows 10 .. 30 shown
  ASSERT_EQ(view.Top(), 10);
  EXPECT_EQ(view.TopRowFor(-5), 0);
  EXPECT_EQ(view.TopRowFor(15), 15);
  EXPECT_EQ(view.TopRowFor(40), 29);  // last - page + 1
  // clang-format off
  struct Case { TextPos in, out; } cases[] = {
      {{2, 12}, {1, 12}},   // trail byte of あ -> its lead byte
      {{3, 12}, {3, 12}},   // start of い
      {{4, 12}, {3, 12}},
      {{9, 12}, {5, 12}},   // beyond the end (line end not counted)
      {{-3, 12}, {0, 12}},
      {{1, 5}, {1, 10}},    // above the view -> top row
      {{1, 35}, {1, 30}},   // below the view -> bottom row
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(view.NormalizePos(c.in), c.out) << c.in.column << "," << c.in.row;
  }
  FakeRows none;
  ChatViewModel empty{none, kinds, measure};
  empty.OnInitialUpdate();
  empty.OnSize(600, 300);
  EXPECT_EQ(empty.EndOfText(), (TextPos{0, 0}));
  EXPECT_EQ(empty.NormalizePos({5, 5}), (TextPos{0, 0}));
}

TEST_F(ViewLayout, FollowingViewKeepsTheNewestRowOnTheBottom) {
  Fill(30);
  Open();
  ASSERT_EQ(view.Top(), 9);
  ViewActions a = Append("new\r\n");
  EXPECT_EQ(view.Top(), 10);
  EXPECT_EQ(view.Caret(), (TextPos{3, 30}));
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(a.scrollBar, (ScrollState{0, 30, 21, 10}));

  // With the caret away from the last row, new rows only extend the range.
  view.OnKeyDown(ViewKey::Up, false);
  a = Append("more\r\n");
  EXPECT_EQ(view.Top(), 10);
  EXPECT_EQ(view.Caret().row, 29);
  EXPECT_EQ(a.scrollBar, (ScrollState{0, 31, 21, 10}));

  // The back-scroll pane never follows.
  ChatViewModel back{rows, kinds, measure};
  back.SetAutoFollow(false);
  back.OnInitialUpdate();
  back.OnSize(600, 300);
  int top = back.Top();
  rows.rows.push_back("x\r\n");
  back.OnUpdate(1);
  EXPECT_EQ(back.Top(), top);
  EXPECT_EQ(back.Last(), 32);
}

TEST_F(ViewLayout, FollowingDropsTheSelection) {
  Fill(30);
  Open();
  view.OnLButtonDown(view.PosToPoint({0, 29}));
  view.OnMouseMove(view.PosToPoint({3, 29}));
  view.OnLButtonUp();
  ASSERT_TRUE(view.HasSelection());
  Append("new\r\n");
  EXPECT_FALSE(view.HasSelection());
}

TEST_F(ViewLayout, FirstRowRemoved) {
  Fill(40);
  Open();
  view.OnVScroll(ScrollRequest::ThumbTrack, 10);
  ViewActions a = DropFirst();
  // Scrolled away from the top: the shown rows stay where they are, nothing is repainted.
  EXPECT_EQ(view.Top(), 9);
  EXPECT_FALSE(a.invalidateAll);
  EXPECT_TRUE(a.invalidate.empty());
  EXPECT_EQ(a.scrollBar, (ScrollState{0, 38, 21, 9}));

  view.OnVScroll(ScrollRequest::ThumbTrack, 0);
  a = DropFirst();
  EXPECT_EQ(view.Top(), 0);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(view.Last(), 37);  // the range shrinks at the top too

  // A full store gets hint 1 and hint 2 for every row: the live pane stays at the end.
  ChatViewModel live{rows, kinds, measure};
  live.SetSelectable(false);
  live.SetScrollBar(false);
  live.OnInitialUpdate();
  live.OnSize(600, 300);
  for (int i = 0; i < 5; ++i) {
    rows.rows.push_back("n\r\n");
    EXPECT_FALSE(live.OnUpdate(1).scrollBar.has_value());
    rows.rows.erase(rows.rows.begin());
    live.OnUpdate(2);
    EXPECT_EQ(live.Top(), 37 - 21 + 1);
    EXPECT_EQ(live.Caret(), (TextPos{1, 37}));
  }
}

TEST_F(ViewLayout, RemovingTheFirstRowKeepsSelectionAndCaretOnTheirText) {
  Fill(40);
  Open();
  view.OnVScroll(ScrollRequest::ThumbTrack, 5);
  view.OnLButtonDown(view.PosToPoint({1, 5}));  // anchor on the top row
  view.OnMouseMove(view.PosToPoint({2, 8}));
  view.OnLButtonUp();
  view.OnVScroll(ScrollRequest::ThumbTrack, 15);  // the anchor is now off screen
  const std::string before = view.GetSelectedText(false);
  const TextPos caret = view.Caret();
  DropFirst();
  EXPECT_EQ(view.GetSelectedText(false), before);
  EXPECT_EQ(view.Anchor(), (TextPos{1, 4}));
  EXPECT_EQ(view.Caret(), (TextPos{caret.column, caret.row - 1}));

  // A position on the removed row goes to the start of the text.
  view.OnVScroll(ScrollRequest::ThumbTrack, 0);
  view.OnLButtonDown(view.PosToPoint({2, 0}));
  view.OnMouseMove(view.PosToPoint({2, 1}));
  DropFirst();
  EXPECT_EQ(view.Anchor(), (TextPos{0, 0}));
  EXPECT_EQ(view.End(), (TextPos{2, 0}));
}

TEST_F(ViewLayout, OtherHints) {
  Fill(3);
  Open();
  ViewActions a = view.OnUpdate(3);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_TRUE(a.erase);
  for (int hint : {0, 4, -1}) {
    a = view.OnUpdate(hint);
    EXPECT_FALSE(a.invalidateAll);
    EXPECT_FALSE(a.scrollBar.has_value());
  }
}

TEST_F(ViewLayout, FocusAndFont) {
  Fill(3);
  Open();
  ViewActions a = view.OnSetFocus();
  EXPECT_TRUE(view.HasCaret());
  EXPECT_EQ(a.createCaret, (ViewPoint{2, 14}));
  EXPECT_EQ(a.moveCaret, (ViewPoint{8 + 4 * 6, 6 + 2 * 14}));  // end of "row2"
  EXPECT_TRUE(a.showCaret);
  EXPECT_FALSE(a.focusToInputLine);

  FixedWidthMeasure bigger{10, 20};
  ChatViewModel v{rows, kinds, bigger};
  v.OnInitialUpdate();
  v.OnSize(600, 300);
  v.OnSetFocus();
  a = v.OnFontChanged(true);  // the measure already measures the new font
  EXPECT_TRUE(a.hideCaret && a.destroyCaret && a.showCaret);
  EXPECT_EQ(a.createCaret, (ViewPoint{2, 20}));
  EXPECT_TRUE(a.invalidateAll && a.erase);
  EXPECT_EQ(v.VisibleRowCount(), 15);

  a = view.OnKillFocus();
  EXPECT_TRUE(a.hideCaret && a.destroyCaret);
  EXPECT_FALSE(view.HasCaret());
  EXPECT_FALSE(view.OnKillFocus().hideCaret);

  // The live pane and a view still 0 high hand the focus on to the input line.
  ChatViewModel live{rows, kinds, measure};
  live.SetSelectable(false);
  live.OnInitialUpdate();
  live.OnSize(600, 300);
  a = live.OnSetFocus();
  EXPECT_TRUE(a.focusToInputLine);
  EXPECT_FALSE(live.HasCaret());
  ChatViewModel closed{rows, kinds, measure};
  closed.OnInitialUpdate();
  closed.OnSize(600, 0);
  EXPECT_TRUE(closed.OnSetFocus().focusToInputLine);
}

TEST_F(ViewLayout, CaretScrollsRowsLeftByWholeBytes) {
  rows.rows = {std::string(60, 'x') + "\r\n", "short\r\n"};
  view.OnInitialUpdate();
  view.OnSize(200, 300);  // right edge 200: the caret must stay at or left of 192
  view.OnSetFocus();
  view.OnKeyDown(ViewKey::Up, false);
  ViewActions a = view.OnKeyDown(ViewKey::End, false);
  // 8 + (60 - h) * 6 <= 192  ->  h = 30
  EXPECT_EQ(view.HScroll(), 30);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(a.moveCaret, (ViewPoint{8 + 30 * 6, 6}));
  // A short row moves by its own bytes, the blank of its line end among them.
  EXPECT_EQ(view.DescribeRow(1).textX, 8 - 6 * 6);
  a = view.OnKeyDown(ViewKey::Home, false);
  EXPECT_EQ(view.HScroll(), 0);
  EXPECT_TRUE(a.invalidateAll);

  // Too narrow for the caret ever to fit: the search stops at the caret's column.
  ChatViewModel narrow{rows, kinds, measure};
  narrow.OnInitialUpdate();
  narrow.OnSize(10, 300);
  narrow.OnSetFocus();
  narrow.OnKeyDown(ViewKey::Up, false);
  narrow.OnKeyDown(ViewKey::End, false);
  EXPECT_EQ(narrow.HScroll(), 60);
}

TEST_F(ViewLayout, LineKindLooksBackOnceForPrivateMessagesOnly) {
  rows.rows = {
      "T:wrapped ",     "talk ",    "line\r\n",  // 0-2: one logical line over three rows
      "RP header\r\n",                           // 3
      "message ",       "text\r\n",              // 4-5: follows a received PAGE header
      "again\r\n",                               // 6: two lines after the header
      "U:user\r\n",                              // 7
      "after user\r\n",                          // 8: no look-back for user lines
      "SS cmd\r\n",     "msg",                   // 9-10: the unfinished line after a sent SEND
  };
  struct Case {
    int row;
    LineKind kind;
  } cases[] = {
      {0, LineKind::Talk},         {1, LineKind::Talk},         {2, LineKind::Talk},
      {3, LineKind::ReceivedPage}, {4, LineKind::ReceivedPage}, {5, LineKind::ReceivedPage},
      {6, LineKind::Other},        {7, LineKind::User},         {8, LineKind::Other},
      {10, LineKind::SentSend},    {11, LineKind::Other},       {-1, LineKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(view.RowLineKind(c.row), c.kind) << c.row;
  EXPECT_EQ(view.RowColors(4), kinds.ColorsOf(LineKind::ReceivedPage));
  EXPECT_EQ(view.DefaultBack(), kinds.ColorsOf(LineKind::Other).back);
}

TEST_F(ViewLayout, RowPaintShowsTheSelectionAndLineEnds) {
  rows.rows = {"abc\r\n", "defg\n", "hij", "klm\r\n"};
  Open();
  view.OnLButtonDown(view.PosToPoint({1, 0}));
  view.OnMouseMove(view.PosToPoint({2, 2}));
  RowPaint r0 = view.DescribeRow(0);
  EXPECT_EQ(r0.text, "abc ");  // the line end is one blank cell, and it is selected
  EXPECT_EQ(r0.selBegin, 1u);
  EXPECT_EQ(r0.selEnd, 4u);
  EXPECT_EQ(r0.textX, 8);
  EXPECT_EQ(r0.selBeginX, 14);
  EXPECT_EQ(r0.selEndX, 32);
  EXPECT_EQ(r0.endX, 32);
  RowPaint r1 = view.DescribeRow(1);
  EXPECT_EQ(r1.text, "defg ");
  EXPECT_EQ(r1.selBegin, 0u);
  EXPECT_EQ(r1.selEnd, 5u);
  RowPaint r2 = view.DescribeRow(2);
  EXPECT_EQ(r2.text, "hij");  // no line end: no blank
  EXPECT_EQ(r2.selBegin, 0u);
  EXPECT_EQ(r2.selEnd, 2u);
  RowPaint r3 = view.DescribeRow(3);
  EXPECT_EQ(r3.selBegin, r3.selEnd);
  EXPECT_EQ(r3.band, (ViewRect{8, 6 + 3 * 14, 600, 6 + 4 * 14}));
  RowPaint beyond = view.DescribeRow(10);
  EXPECT_EQ(beyond.text, "");
  EXPECT_EQ(beyond.endX, 8);

  // Anchor and end on one row: only between the two columns.
  view.OnLButtonDown(view.PosToPoint({3, 1}));
  view.OnMouseMove(view.PosToPoint({1, 1}));
  r1 = view.DescribeRow(1);
  EXPECT_EQ(r1.selBegin, 1u);
  EXPECT_EQ(r1.selEnd, 3u);
  EXPECT_EQ(view.DescribeRow(0).selBegin, view.DescribeRow(0).selEnd);
}

TEST_F(ViewLayout, TabsAreMeasuredWhereTheyStand) {
  rows.rows = {"ab\tc\r\n"};
  Open();
  // The tab runs from cell 2 to cell 8, so c starts at 8 + 8 * 6.
  EXPECT_EQ(view.PosToPoint({3, 0}).x, 56);
  EXPECT_EQ(view.HitTest({56 + 1, 6}), (TextPos{3, 0}));
  EXPECT_EQ(view.HitTest({8 + 2 * 6 + 17, 6}), (TextPos{2, 0}));  // left half of the tab
  EXPECT_EQ(view.HitTest({8 + 2 * 6 + 19, 6}), (TextPos{3, 0}));  // right half
  view.OnLButtonDown(view.PosToPoint({0, 0}));
  view.OnMouseMove(view.PosToPoint({3, 0}));
  RowPaint r = view.DescribeRow(0);
  EXPECT_EQ(r.selEndX, 56);
  EXPECT_EQ(r.endX, 56 + 2 * 6);
}

}  // namespace
}  // namespace tarvo
