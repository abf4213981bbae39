// Chat view model: keys, mouse, scroll-bar requests and the selected text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view/chat_view_model.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

// A back-scroll pane with the focus: cells 6 pixels wide, lines 14 high, 21 rows and a 6-pixel
// strip at the top.
class ViewInput : public ::testing::Test {
 protected:
  void Open(std::vector<std::string> r) {
    rows.rows = std::move(r);
    view.SetAutoFollow(false);
    view.OnInitialUpdate();
    view.OnSize(600, 300);
    view.OnSetFocus();
  }
  void Numbered(int n) {
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i) r.push_back("row" + std::to_string(i) + "\r\n");
    Open(std::move(r));
  }
  // A point inside the left half of the character at pos.
  ViewPoint At(TextPos pos) {
    ViewPoint p = view.PosToPoint(pos);
    return {p.x + 1, p.y + 1};
  }
  void Select(TextPos from, TextPos to) {
    view.OnLButtonDown(At(from));
    view.OnMouseMove(At(to));
    view.OnLButtonUp(At(to));
  }
  // Caret as drawn: the stored column may be a remembered one.
  TextPos Shown() { return view.NormalizePos(view.Caret()); }

  FakeRows rows;
  NoLineKinds kinds;
  FixedWidthMeasure measure{6, 14};
  ChatViewModel view{rows, kinds, measure};
};

TEST_F(ViewInput, LeftAndRightKeepDoubleByteCharactersWhole) {
  Open({Sj("aあb") + "\r\n", Sj("い") + "\r\n"});
  view.OnLButtonDown(At({0, 0}));
  view.OnLButtonUp(At({0, 0}));
  struct Step {
    ViewKey key;
    TextPos after;
  } steps[] = {
      {ViewKey::Right, {1, 0}}, {ViewKey::Right, {3, 0}}, {ViewKey::Right, {4, 0}},
      {ViewKey::Right, {0, 1}}, {ViewKey::Right, {2, 1}}, {ViewKey::Right, {2, 1}},
      {ViewKey::Left, {0, 1}},  {ViewKey::Left, {4, 0}},  {ViewKey::Left, {3, 0}},
      {ViewKey::Left, {1, 0}},  {ViewKey::Left, {0, 0}},  {ViewKey::Left, {0, 0}},
      {ViewKey::End, {4, 0}},   {ViewKey::Home, {0, 0}},
  };
  for (const auto& s : steps) {
    view.OnKeyDown(s.key, false);
    EXPECT_EQ(Shown(), s.after) << static_cast<int>(s.key);
  }
}

TEST_F(ViewInput, UpAndDownRememberTheColumn) {
  Open({std::string(40, 'x') + "\r\n", std::string(10, 'y') + "\r\n", std::string(40, 'z')});
  view.OnLButtonDown(At({30, 0}));
  view.OnLButtonUp(At({30, 0}));
  ViewActions a = view.OnKeyDown(ViewKey::Down, false);
  EXPECT_EQ(Shown(), (TextPos{10, 1}));
  EXPECT_EQ(a.moveCaret, (ViewPoint{8 + 10 * 6, 6 + 14}));
  view.OnKeyDown(ViewKey::Down, false);
  EXPECT_EQ(Shown(), (TextPos{30, 2}));
  view.OnKeyDown(ViewKey::Up, false);
  view.OnKeyDown(ViewKey::Left, false);  // a sideways key forgets the remembered column
  view.OnKeyDown(ViewKey::Down, false);
  EXPECT_EQ(Shown(), (TextPos{9, 2}));
}

TEST_F(ViewInput, KeysThatDoNothing) {
  Numbered(30);  // caret at the end of row 29, the last row
  ViewActions a = view.OnKeyDown(ViewKey::PageDown, false);
  EXPECT_TRUE(a.toggleBackScroll);  // Page Down on the last row hides the pane
  EXPECT_EQ(view.Caret(), (TextPos{5, 29}));
  for (ViewKey k : {ViewKey::Down, ViewKey::End}) {
    a = view.OnKeyDown(k, true);
    EXPECT_FALSE(a.moveCaret.has_value());
    EXPECT_FALSE(a.toggleBackScroll);
    EXPECT_FALSE(view.HasSelection());
  }
  view.OnVScroll(ScrollRequest::ThumbTrack, 0);
  view.OnLButtonDown(At({0, 0}));
  view.OnLButtonUp(At({0, 0}));
  for (ViewKey k : {ViewKey::PageUp, ViewKey::Up, ViewKey::Home}) {
    a = view.OnKeyDown(k, true);
    EXPECT_FALSE(a.moveCaret.has_value());
    EXPECT_EQ(view.Caret(), (TextPos{0, 0}));
  }
}

TEST_F(ViewInput, KeysAreIgnoredWhileDraggingAndInTheLivePane) {
  Numbered(30);
  view.OnLButtonDown(At({2, 20}));
  EXPECT_FALSE(view.OnKeyDown(ViewKey::Up, false).moveCaret.has_value());
  EXPECT_EQ(view.Caret(), (TextPos{2, 20}));
  view.OnLButtonUp(At({2, 20}));
  EXPECT_TRUE(view.OnKeyDown(ViewKey::Up, false).moveCaret.has_value());

  ChatViewModel live{rows, kinds, measure};
  live.SetSelectable(false);
  live.OnInitialUpdate();
  live.OnSize(600, 300);
  const TextPos caret = live.Caret();
  EXPECT_FALSE(live.OnKeyDown(ViewKey::Up, false).moveCaret.has_value());
  EXPECT_FALSE(live.OnLButtonDown({20, 20}).captureMouse);
  EXPECT_EQ(live.Caret(), caret);
  EXPECT_FALSE(live.HasSelection());
}

// What a pane hands on to the input line of what is typed in it: text goes, whatever its script;
// the characters of Tab, Enter, Esc, Backspace and Ctrl with a letter would send, move or delete
// something there unseen and are dropped.
TEST(ViewTypedText, TextGoesToTheInputLineAndControlCharactersDoNot) {
  const struct {
    std::uint32_t ch;
    bool text;
  } cases[] = {
      {'a', true},    {' ', true},    {'~', true},    {0xA0, true},  {0x3042, true},  // あ
      {0xFF71, true}, {0xD83D, true}, {0xDE00, true}, {0x08, false}, {0x09, false},
      {0x0D, false},  {0x0A, false},  {0x1B, false},  {0x03, false}, {0x01, false},
      {0x7F, false},  {0x85, false},  {0x00, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTypedText(c.ch), c.text) << std::hex << c.ch;
}

TEST_F(ViewInput, PagingScrollsTheCaretIntoView) {
  Numbered(100);  // rows 79 .. 99 shown, caret on 99
  view.OnKeyDown(ViewKey::PageUp, false);
  EXPECT_EQ(view.Caret().row, 89);
  EXPECT_EQ(view.Top(), 79);
  view.OnKeyDown(ViewKey::PageUp, false);
  ViewActions a = view.OnKeyDown(ViewKey::PageUp, false);
  EXPECT_EQ(view.Caret().row, 69);
  EXPECT_EQ(view.Top(), 69);  // the caret row comes in at the top
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_EQ(a.scrollBar, (ScrollState{0, 99, 21, 69}));
  for (int i = 0; i < 3; ++i) view.OnKeyDown(ViewKey::PageDown, false);
  EXPECT_EQ(view.Caret().row, 99);
  EXPECT_EQ(view.Top(), 79);  // and at the bottom going down
  for (int i = 0; i < 10; ++i) view.OnKeyDown(ViewKey::PageUp, false);
  EXPECT_EQ(view.Caret().row, 0);
  EXPECT_EQ(view.Top(), 0);
}

TEST_F(ViewInput, ShiftExtendsAndAPlainKeyDropsTheSelection) {
  Numbered(30);
  view.OnKeyDown(ViewKey::Left, true);
  ViewActions a = view.OnKeyDown(ViewKey::Up, true);
  EXPECT_EQ(view.Anchor(), (TextPos{5, 29}));
  EXPECT_EQ(view.End(), (TextPos{4, 28}));
  EXPECT_EQ(view.GetSelectedText(false), "8\r\nrow29");
  EXPECT_FALSE(a.invalidateAll);  // only the rows between the old and the new end
  ASSERT_EQ(a.invalidate.size(), 1u);
  EXPECT_EQ(a.invalidate[0], (ViewRect{8, 6 + 19 * 14, 600, 6 + 21 * 14}));
  a = view.OnKeyDown(ViewKey::Right, false);
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_FALSE(view.HasSelection());
  EXPECT_EQ(view.Anchor(), (TextPos{5, 28}));
}

TEST_F(ViewInput, ClickingPutsTheCaretByCharacterHalves) {
  Open({Sj("aあb") + "\r\n"});
  const int y = 6 + 3;
  struct Case {
    int x;
    int column;
  } cases[] = {
      {0, 0},                      // left of the margin
      {8, 0},  {10, 0}, {11, 1},   // a: 8 .. 14, halves at 11
      {14, 1}, {19, 1}, {20, 3},   // あ: 14 .. 26, halves at 20
      {28, 3}, {29, 4}, {300, 4},  // b, then past the end
  };
  for (const auto& c : cases) {
    view.OnLButtonDown({c.x, y});
    view.OnLButtonUp({c.x, y});
    EXPECT_EQ(view.Caret(), (TextPos{c.column, 0})) << c.x;
    EXPECT_FALSE(view.HasSelection());
  }
  EXPECT_EQ(view.HitTest({7, y}).column, -1);
  EXPECT_EQ(view.HitTest({8, 2}).row, -1);  // inside the top strip
}

TEST_F(ViewInput, DraggingSelectsAndAClickStartsAfresh) {
  Numbered(30);
  ViewActions a = view.OnLButtonDown(At({1, 20}));
  EXPECT_TRUE(a.captureMouse);
  EXPECT_TRUE(a.invalidateAll);
  a = view.OnMouseMove(At({2, 22}));
  EXPECT_EQ(view.End(), (TextPos{2, 22}));
  EXPECT_EQ(a.invalidate, (std::vector<ViewRect>{view.RowBand(20, 22)}));
  EXPECT_TRUE(view.OnMouseMove(At({2, 22})).invalidate.empty());  // no change, no repaint
  EXPECT_TRUE(view.OnLButtonUp(At({2, 22})).releaseMouse);
  EXPECT_FALSE(view.OnMouseMove(At({0, 25})).moveCaret.has_value());  // not captured
  EXPECT_EQ(view.End(), (TextPos{2, 22}));
  view.OnLButtonDown(At({3, 24}));
  EXPECT_FALSE(view.HasSelection());
  view.OnCaptureLost();
  EXPECT_FALSE(view.HasCapture());
  EXPECT_FALSE(view.OnLButtonUp(At({3, 24})).releaseMouse);
}

TEST_F(ViewInput, TheDragEndsWhereTheButtonGoesUp) {
  Numbered(30);
  // The release comes in before the move that led to it.
  view.OnLButtonDown(At({1, 20}));
  ViewActions a = view.OnLButtonUp(At({3, 23}));
  EXPECT_TRUE(a.releaseMouse);
  EXPECT_EQ(view.End(), (TextPos{3, 23}));
  EXPECT_EQ(a.invalidate, (std::vector<ViewRect>{view.RowBand(20, 23)}));
  // Let go below the view: the drag ends where its moves left it, without a further step.
  const int top = view.Top();
  view.OnLButtonDown(At({1, 20}));
  view.OnMouseMove(At({2, 21}));
  EXPECT_TRUE(view.OnLButtonUp({20, 400}).releaseMouse);
  EXPECT_EQ(view.Top(), top);
  EXPECT_EQ(view.End(), (TextPos{2, 21}));
}

TEST_F(ViewInput, HoldingTheButtonAboveTheViewScrollsUpTwoRowsAStep) {
  Numbered(100);
  view.OnVScroll(ScrollRequest::ThumbTrack, 5);
  view.OnLButtonDown(At({1, 10}));
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) {
    ViewActions a = view.OnMouseMove({20, -30});
    tops.push_back(view.Top());
    EXPECT_EQ(view.End().row, view.Top());
  }
  EXPECT_EQ(tops, (std::vector<int>{3, 1, 0, 0}));
  EXPECT_EQ(view.End(), (TextPos{2, 0}));
  view.OnMouseMove({20, 400});  // below the view: down two rows a step
  EXPECT_EQ(view.Top(), 2);
  EXPECT_EQ(view.End().row, 22);
}

TEST_F(ViewInput, ScrollBarRequests) {
  Numbered(100);
  struct Case {
    ScrollRequest request;
    int thumb;
    int top;
    int caretRow;
  } cases[] = {
      {ScrollRequest::LineUp, 0, 38, 48},      {ScrollRequest::LineDown, 0, 42, 52},
      {ScrollRequest::PageUp, 0, 30, 40},      {ScrollRequest::PageDown, 0, 50, 60},
      {ScrollRequest::ThumbTrack, 70, 70, 80}, {ScrollRequest::ThumbTrack, 95, 79, 99},
      {ScrollRequest::Other, 0, 40, 50},
  };
  for (const auto& c : cases) {
    view.OnVScroll(ScrollRequest::ThumbTrack, 40);
    view.OnLButtonDown(At({0, 50}));
    view.OnLButtonUp(At({0, 50}));
    view.OnVScroll(c.request, c.thumb);
    EXPECT_EQ(view.Top(), c.top) << static_cast<int>(c.request);
    EXPECT_EQ(view.Caret().row, c.caretRow) << static_cast<int>(c.request);
  }
  // The scroll bar never shows in the live pane.
  ChatViewModel live{rows, kinds, measure};
  live.SetScrollBar(false);
  live.OnInitialUpdate();
  EXPECT_FALSE(live.OnSize(600, 300).scrollBar.has_value());
  EXPECT_FALSE(live.OnVScroll(ScrollRequest::LineUp).scrollBar.has_value());
}

TEST_F(ViewInput, ScrollingAtTheEndMovesOnlyTheCaret) {
  Numbered(100);
  view.OnKeyDown(ViewKey::PageUp, false);
  view.OnKeyDown(ViewKey::PageUp, false);  // caret row 79, the top row
  ViewActions a = view.OnVScroll(ScrollRequest::LineDown);
  EXPECT_EQ(view.Top(), 79);
  EXPECT_EQ(view.Caret().row, 81);
  EXPECT_FALSE(a.invalidateAll);
  // With a selection, scrolling drags its moving end along.
  view.OnKeyDown(ViewKey::Right, true);
  a = view.OnVScroll(ScrollRequest::LineUp);
  EXPECT_EQ(view.Top(), 77);
  EXPECT_EQ(view.End(), (TextPos{0, 80}));
  EXPECT_EQ(view.Anchor(), (TextPos{5, 81}));
  EXPECT_TRUE(a.invalidateAll);
}

TEST_F(ViewInput, SelectedText) {
  Open({"zero\r\n", "one wrapped ", "row\n", "three\r\n", "four\r\n", "five\r\n", "six"});
  EXPECT_EQ(view.GetSelectedText(false), "");
  Select({2, 3}, {2, 5});
  EXPECT_EQ(view.GetSelectedText(false), "ree\r\nfour\r\nfi");
  EXPECT_EQ(view.GetSelectedText(true), "ree\r\n");
  Select({0, 3}, {4, 1});  // backwards, over a wrapped line with an LF-only end
  EXPECT_EQ(view.GetSelectedText(false), "wrapped row\n");
  Select({3, 4}, {1, 4});
  EXPECT_EQ(view.GetSelectedText(false), "ou");
  Select({1, 6}, {3, 6});
  EXPECT_EQ(view.GetSelectedText(true), "ix");

  // Rows replaced under the selection give what is there now, never more.
  Select({0, 5}, {3, 6});
  rows.rows[6] = "s";
  EXPECT_EQ(view.GetSelectedText(false), "five\r\ns");
  rows.rows.pop_back();
  EXPECT_EQ(view.GetSelectedText(false), "five\r\n");
}

TEST_F(ViewInput, TakingTheSelectionClearsIt) {
  Open({"abc\r\n", "def\r\n"});
  ViewActions a;
  EXPECT_EQ(view.TakeSelection(false, &a), "");
  EXPECT_FALSE(a.invalidateAll);
  Select({1, 0}, {2, 1});
  EXPECT_EQ(view.TakeSelection(false, &a), "bc\r\nde");
  EXPECT_TRUE(a.invalidateAll);
  EXPECT_FALSE(view.HasSelection());
  EXPECT_EQ(view.Anchor(), (TextPos{2, 1}));
}

TEST(ViewSending, EachLineGoesOutWithOneCr) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one\r", "two\r"}},
      {"one\ntwo", {"one\r", "two"}},
      {"part", {"part"}},
      {"\r\n", {"\r"}},
      {"a\r\r\n", {"a\r\r"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ChatViewModel::SplitForSending(c.text), c.pieces) << c.text;
}

}  // namespace
}  // namespace tarvo
