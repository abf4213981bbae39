// Chat view model: layout, positions, update hints, focus and what painting is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view/chat_view_model.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

// Kinds by a two-letter prefix; colours that tell the kinds apart.
class FakeKinds : public ILineKinds {
 public:
  LineKind ClassifyLine(std::string_view line) const override {
    if (line.starts_with("T:")) return LineKind::Talk;
    if (line.starts_with("U:")) return LineKind::User;
    return ClassifyPrivateLine(line);
  }
  LineKind ClassifyPrivateLine(std::string_view line) const override {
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
  EXPECT_EQ(a.scrollRows, 1);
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
  view.OnLButtonUp(view.PosToPoint({3, 29}));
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
  EXPECT_EQ(a.scrollRows, 1);  // the shown text moves up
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
  view.OnLButtonUp(view.PosToPoint({2, 8}));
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

TEST_F(ViewLayout, ClosedPaneSetsItsScrollBarOnlyWhenItGetsHeight) {
  view.SetAutoFollow(false);  // the back-scroll pane, closed: no height
  Fill(30);
  Open(600, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Append("new\r\n").scrollBar.has_value());
    EXPECT_FALSE(DropFirst().scrollBar.has_value());
  }
  Append("last\r\n");
  EXPECT_TRUE(view.ScrollBarStale());

  // Opened, the bar shows every row appended meanwhile.
  ViewActions a = view.OnSize(600, 300);
  ASSERT_TRUE(a.scrollBar.has_value());
  EXPECT_EQ(*a.scrollBar, view.Scroll());
  EXPECT_EQ(a.scrollBar->max, 30);
  EXPECT_EQ(a.scrollBar->page, 21);
  EXPECT_FALSE(view.ScrollBarStale());
  // While open, each change reaches the bar at once.
  EXPECT_EQ(Append("open\r\n").scrollBar->max, 31);

  // Closed again, nothing more until it opens.
  EXPECT_FALSE(view.OnSize(600, 0).scrollBar.has_value());
  EXPECT_FALSE(Append("closed\r\n").scrollBar.has_value());
  a = view.OnSize(600, 140);
  ASSERT_TRUE(a.scrollBar.has_value());
  EXPECT_EQ(a.scrollBar->max, 32);
  EXPECT_EQ(a.scrollBar->page, 10);
}

TEST_F(ViewLayout, OtherHints) {
  Fill(3);
  Open();
  ViewActions a = view.OnUpdate(3);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_TRUE(a.erase);
  for (int hint : {0, 99, -1}) {  // no hint the document sends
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

  // On a display at 200 % (its font twice as large already), the margin and the caret are too:
  // the caret sits at the same place in the text, hit testing agrees with the painting.
  a = v.OnDpiChanged(192, true);
  EXPECT_EQ(a.createCaret, (ViewPoint{4, 20}));
  EXPECT_EQ(v.LeftMargin(), 16);
  EXPECT_EQ(v.MarginStrip().right, 16);
  EXPECT_EQ(v.HitTest({16 + 10 * 2 + 1, v.TopOffset() + 1}).column, 2);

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

// The screen rows that the actions' bands repaint; bands must keep out of the top strip.
std::vector<int> RepaintedRows(const ChatViewModel& v, const ViewActions& a) {
  std::vector<int> out;
  for (const ViewRect& b : a.invalidate) {
    EXPECT_GE(b.top, v.TopOffset());
    EXPECT_EQ(b.left, v.LeftMargin());
  }
  for (int r = 0; r < v.VisibleRowCount(); ++r) {
    const int y0 = v.TopOffset() + r * v.LineHeight(), y1 = y0 + v.LineHeight();
    for (const ViewRect& b : a.invalidate) {
      if (b.top < y1 && b.bottom > y0 && b.right > b.left) {
        out.push_back(r);
        break;
      }
    }
  }
  return out;
}

std::vector<int> Span(int first, int last) {
  std::vector<int> out;
  for (int r = first; r <= last; ++r) out.push_back(r);
  return out;
}

TEST_F(ViewLayout, AppendedRowsMoveThePixelsUpAndRepaintOnlyWhatChanged) {
  // 21 rows of 14 pixels under a top strip of 6; the store is changed as the document changes
  // it before telling: `drop` rows of the unfinished line go without a hint, one row comes.
  struct Case {
    const char* what;
    int base;
    std::vector<std::string> tail;
    int drop;
    std::string appended;
    bool follow;
    int scrollRows;
    bool all;
    std::vector<int> repainted;
  };
  // clang-format off
  const Case cases[] = {
      {"a line after a complete line", 27, {"a\r\n", "b\r\n", "c\r\n"}, 0, "new\r\n", true, 1,
       false, {19, 20}},
      {"the unfinished row replaced", 27, {"a\r\n", "b\r\n", "unf"}, 1, "unfinished\r\n", true, 0,
       false, {20}},
      {"a wrapped line grows: its earlier rows may change colour", 27, {"T:a ", "b ", "c "}, 0,
       "d\r\n", true, 1, false, Span(17, 20)},
      {"two unfinished rows become one: the text moves down", 27, {"a\r\n", "xx", "yy"}, 2,
       "xxyy\r\n", true, 0, true, {}},
      {"fewer rows than fit", 3, {}, 0, "new\r\n", true, 0, false, {2, 3}},
      {"a replaced row leaves an empty place", 3, {"xx", "yy"}, 2, "xxyy\r\n", true, 0, false,
       {3, 4}},
      {"not following: the last row still shown", 27, {"a\r\n", "b\r\n", "c\r\n"}, 0, "new\r\n",
       false, 0, false, {20}},
  };
  // clang-format on
  for (const auto& c : cases) {
    rows.rows.clear();
    Fill(c.base);
    for (const auto& t : c.tail) rows.rows.push_back(t);
    ChatViewModel v{rows, kinds, measure};
    v.SetAutoFollow(c.follow);
    v.OnInitialUpdate();
    v.OnSize(600, 300);
    rows.rows.resize(rows.rows.size() - c.drop);
    rows.rows.push_back(c.appended);
    const ViewActions a = v.OnUpdate(1);
    EXPECT_EQ(a.scrollRows, c.scrollRows) << c.what;
    EXPECT_EQ(a.invalidateAll, c.all) << c.what;
    EXPECT_EQ(RepaintedRows(v, a), c.repainted) << c.what;
    if (a.scrollRows) {
      EXPECT_EQ(a.scrollArea, (ViewRect{8, 6, 600, 300})) << c.what;
    }
  }

  // Scrolled away from the end, a pane that does not follow has nothing to repaint.
  ChatViewModel back{rows, kinds, measure};
  back.SetAutoFollow(false);
  back.OnInitialUpdate();
  back.OnSize(600, 300);
  back.OnVScroll(ScrollRequest::ThumbTrack, 0);
  rows.rows.push_back("more\r\n");
  const ViewActions a = back.OnUpdate(1);
  EXPECT_EQ(a.scrollRows, 0);
  EXPECT_FALSE(a.invalidateAll);
  EXPECT_TRUE(a.invalidate.empty());
}

TEST_F(ViewLayout, FollowingWithCaretSelectionOrAOneRowPane) {
  Fill(30);
  Open();
  view.OnSetFocus();
  ViewActions a = Append("new\r\n");
  EXPECT_EQ(a.scrollRows, 1);
  EXPECT_EQ(RepaintedRows(view, a), (std::vector<int>{19, 20}));
  EXPECT_EQ(a.moveCaret, (ViewPoint{8 + 3 * 6, 6 + 20 * 14}));  // after the move

  // The old selection may be anywhere on screen: all of it is repainted.
  view.OnLButtonDown(view.PosToPoint({0, 30}));
  view.OnMouseMove(view.PosToPoint({2, 30}));
  view.OnLButtonUp(view.PosToPoint({2, 30}));
  a = Append("again\r\n");
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(a.scrollRows, 0);
  EXPECT_TRUE(a.invalidate.empty());

  // Moving by as many rows as are shown saves nothing.
  ChatViewModel tiny{rows, kinds, measure};
  tiny.OnInitialUpdate();
  tiny.OnSize(600, 20);
  ASSERT_EQ(tiny.VisibleRowCount(), 1);
  rows.rows.push_back("x\r\n");
  a = tiny.OnUpdate(1);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(a.scrollRows, 0);
}

TEST_F(ViewLayout, FirstRowRemovedAtTheTopMovesThePixelsUp) {
  // The cut line and the line after it, which looks back at it for its colours, are repainted
  // with the row moved in at the bottom; whether the pane follows makes no difference here.
  for (bool follow : {true, false}) {
    rows.rows = {"T:a ", "b ", "c\r\n", "RP x\r\n", "msg\r\n"};
    Fill(5);
    ChatViewModel v{rows, kinds, measure};
    v.SetAutoFollow(follow);
    v.OnInitialUpdate();
    v.OnSize(600, 300);
    ASSERT_EQ(v.Top(), 0);
    rows.rows.erase(rows.rows.begin());
    ViewActions a = v.OnUpdate(2);
    EXPECT_EQ(a.scrollRows, 1) << follow;
    EXPECT_EQ(a.scrollArea, (ViewRect{8, 6, 600, 300})) << follow;
    EXPECT_EQ(RepaintedRows(v, a), (std::vector<int>{0, 1, 2, 20})) << follow;
  }

  // A full store: each appended row moves the live pane up one row, and the removal of the first
  // row that follows changes nothing on screen.
  rows.rows.clear();
  Fill(40);
  ChatViewModel live{rows, kinds, measure};
  live.SetSelectable(false);
  live.SetScrollBar(false);
  live.OnInitialUpdate();
  live.OnSize(600, 300);
  rows.rows.push_back("n\r\n");
  EXPECT_EQ(live.OnUpdate(1).scrollRows, 1);
  rows.rows.erase(rows.rows.begin());
  ViewActions a = live.OnUpdate(2);
  EXPECT_EQ(a.scrollRows, 0);
  EXPECT_FALSE(a.invalidateAll);
  EXPECT_TRUE(a.invalidate.empty());
}

TEST_F(ViewLayout, PaintDrawsOnlyTheRowsMeetingTheUpdateRegion) {
  Fill(30);
  Open();  // top strip 6, rows 14 high, 21 rows
  struct Case {
    int y0, y1, first, end;
  };
  // clang-format off
  const Case cases[] = {
      {0, 300, 0, 21}, {0, 6, 0, 0}, {6, 20, 0, 1}, {19, 21, 0, 2},
      {286, 300, 20, 21}, {272, 1000, 19, 21}, {-50, 3, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(view.ScreenRowsBetween(c.y0, c.y1), std::make_pair(c.first, c.end))
        << c.y0 << ".." << c.y1;
  }
}

}  // namespace
}  // namespace tarvo
