// A chat pane as a screen reader meets it: which lines are its children, their names, kinds and
// marks, the focused and selected lines and the value, and the pane's text as lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/view/accessible_chat.h"
#include "core/view/doc_chat_source.h"
#include "core/watch/line_watch.h"
#include "tests/unit/chat_doc_fixture.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

// Eight rows: a line of one row, one wrapped over three, one of one row, one over two, and an
// unfinished last line.
std::vector<std::string> WrappedRows() {
  return {"one\r\n", "two-a", "two-b", "two-c\r\n", "three\r\n", "four-a", "four-b\r\n", "five"};
}

// A pane four rows high (lines 14 pixels high) over the rows.
struct Pane {
  explicit Pane(std::vector<std::string> text, bool live = false) {
    rows.rows = std::move(text);
    view.SetSelectable(!live);
    view.SetScrollBar(!live);
    view.SetAutoFollow(live);
    view.OnInitialUpdate();
    view.OnSize(600, 4 * 14);
  }
  FakeRows rows;
  NoLineKinds kinds;
  FixedWidthMeasure measure{6, 14};
  ChatViewModel view{rows, kinds, measure};
  AccessibleChat access{view, rows, kinds};
};

TEST(AccessibleChat, OneChildForEachLineInViewWrappedOrPartlyShown) {
  struct Case {
    const char* what;
    std::optional<int> top;  // scrolled there; none: as the pane opens, at the end
    std::vector<LineRows> children;
  };
  const Case cases[] = {
      {"at the end", std::nullopt, {{4, 4, 4, 4}, {5, 6, 5, 6}, {7, 7, 7, 7}}},
      {"at the top", 0, {{0, 0, 0, 0}, {1, 3, 1, 3}}},
      {"a line begun above the view and one going on below it",
       2,
       {{1, 3, 2, 3}, {4, 4, 4, 4}, {5, 6, 5, 5}}},
      {"the middle of one wrapped line", 3, {{1, 3, 3, 3}, {4, 4, 4, 4}, {5, 6, 5, 6}}},
  };
  for (const Case& c : cases) {
    Pane pane(WrappedRows());
    if (c.top) pane.view.OnVScroll(ScrollRequest::ThumbTrack, *c.top);
    EXPECT_EQ(pane.access.Children(), c.children) << c.what;
  }

  Pane pane(WrappedRows());
  pane.view.OnVScroll(ScrollRequest::ThumbTrack, 2);
  EXPECT_EQ(pane.access.ChildName(0), "two-atwo-btwo-c") << "the whole line, rows out of view too";
  EXPECT_EQ(pane.access.ChildName(2), "four-afour-b");
  EXPECT_EQ(pane.access.ChildName(3), "") << "no such child";
  EXPECT_EQ(pane.access.ChildRows(3), std::nullopt);
  EXPECT_EQ(pane.access.ChildAtRow(3), 0);
  EXPECT_EQ(pane.access.ChildAtRow(5), 2);
  EXPECT_EQ(pane.access.ChildAtRow(6), std::nullopt) << "below the view";

  Pane atEnd(WrappedRows());
  EXPECT_EQ(atEnd.access.ChildName(2), "five") << "the unfinished line";

  // A closed pane (the back-scroll pane has no height then) and an empty chat have no children.
  Pane closed(WrappedRows());
  closed.view.OnSize(600, 0);
  EXPECT_EQ(closed.access.ChildCount(), 0);
  Pane empty({});
  EXPECT_EQ(empty.access.ChildCount(), 0);
  EXPECT_EQ(empty.access.FocusedChild(), std::nullopt);
}

// The reader hears of a move once, and not of a scroll that only renumbers the lines in view.
TEST(AccessibleChat, TheReaderIsToldOfTheCaretsLineAndTheSelectionOnlyWhenTheyMove) {
  Pane pane(WrappedRows());
  pane.view.OnVScroll(ScrollRequest::ThumbTrack, 2);  // rows 2 to 5 in view
  LineMoveWatch watch;
  pane.view.SelectRange({3, 2}, {2, 3});  // in the wrapped line, the first child
  EXPECT_EQ(watch.Next(pane.access, true), (LineMoveNews{0, true, 0}));
  EXPECT_EQ(watch.Next(pane.access, true), LineMoveNews{}) << "nothing moved";
  // Scrolled down a row: the same line is now child 1 and the rest of it, no news.
  pane.view.OnVScroll(ScrollRequest::ThumbTrack, 1);
  EXPECT_EQ(watch.Next(pane.access, true), LineMoveNews{});
  // Several lines selected: a change within the pane, with no one line; the caret went with the
  // selection's end to another line.
  pane.view.SelectRange({0, 3}, {2, 5});
  ASSERT_TRUE(pane.access.FocusedChild());
  EXPECT_EQ(watch.Next(pane.access, true),
            (LineMoveNews{pane.access.FocusedChild(), true, std::nullopt}));
  // Without the focus the caret's line is nobody's; getting it back tells it again.
  EXPECT_EQ(watch.Next(pane.access, false), LineMoveNews{});
  EXPECT_EQ(watch.Next(pane.access, true).focusedChild, pane.access.FocusedChild());
}

TEST(AccessibleChat, TheFocusedChildHoldsTheCaretAndTheSelectedOnesTheSelection) {
  Pane pane(WrappedRows());
  pane.view.OnVScroll(ScrollRequest::ThumbTrack, 2);  // rows 2 to 5 in view
  EXPECT_EQ(pane.access.SelectedChildren(), std::nullopt);
  EXPECT_EQ(pane.access.Value(), "");

  // A match found across the rows of the wrapped line.
  pane.view.SelectRange({3, 2}, {2, 3});
  EXPECT_EQ(pane.access.FocusedChild(), 0);
  EXPECT_EQ(pane.access.SelectedChildren(), (ChildRange{0, 0}));
  EXPECT_EQ(pane.access.Value(), "-btw");

  // Lines three and four selected whole, ending at the start of the row after them: that row
  // holds nothing of the selection.
  pane.view.SelectRange({0, 4}, {0, 5});
  EXPECT_EQ(pane.access.SelectedChildren(), (ChildRange{1, 1}));
  EXPECT_EQ(pane.access.Value(), "three\r\n");
  pane.view.SelectRange({0, 3}, {2, 5});
  EXPECT_EQ(pane.access.SelectedChildren(), (ChildRange{0, 2}));

  // A selection reaching above the view gives the lines of it in view.
  pane.view.SelectRange({0, 0}, {1, 4});
  EXPECT_EQ(pane.access.SelectedChildren(), (ChildRange{0, 1}));

  // The live pane has no caret and never holds the focus.
  Pane live(WrappedRows(), true);
  EXPECT_EQ(live.access.FocusedChild(), std::nullopt);
}

TEST(AccessibleChat, ChildrenAreNamedByTheirTextAndDescribedByTheirKind) {
  DocFixture f;
  auto doc = f.MakeDoc();
  LineWatch watch(doc->Recognizer(), f.clock);
  doc->Connect({.judge = &watch});
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.SetSelectable(false);
  view.SetScrollBar(false);
  view.OnInitialUpdate();
  view.OnSize(600, 20 * 14);
  AccessibleChat access(view, source, source);

  const std::string talk = "(1,abc)" + Sj("こんにちは。") + std::string(90, 't');  // two rows
  const std::string lines[] = {
      talk,
      Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"),
      Sj("[PAGE,ﾊﾝﾄﾞﾙ] 会議は三時から"),
      Sj("－DEF67890　のユーザーからのメッセージです－"),
      Sj("[SEND,ﾊﾝﾄﾞﾙ] 了解"),
      "/PAGE 123",
      Sj("三時に"),  // the message after the user's PAGE command
      Sj("ふつうの行"),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  doc->ReceiveText(text);

  struct Expected {
    const char* kind;
    bool marked;
  };
  const Expected expected[] = {
      {"通常のﾒｯｾｰｼﾞ", false}, {"受信PAGE", true},  {"受信PAGE", true},  {"受信SEND", true},
      {"受信SEND", true},      {"送信PAGE", false}, {"送信PAGE", false}, {"その他のﾒｯｾｰｼﾞ", false},
  };
  ASSERT_EQ(access.ChildCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(access.ChildName(i), lines[i]) << testing::Utf8(lines[i]);
    EXPECT_EQ(access.ChildDescription(i),
              Sj(expected[i].kind) + (expected[i].marked ? Sj("、注目") : ""))
        << i;
    EXPECT_EQ(access.ChildMarked(i), expected[i].marked) << i;
  }
  EXPECT_EQ(access.ChildRows(0), (LineRows{0, 1, 0, 1}));

  // The back-scroll pane opens with its caret on the empty row after the last line, which is no
  // line; a step up puts it on the last line.
  ChatViewModel back(source, source, measure);
  back.SetAutoFollow(false);
  back.OnInitialUpdate();
  back.OnSize(600, 20 * 14);
  back.ScrollToEnd();
  AccessibleChat backAccess(back, source, source);
  EXPECT_EQ(backAccess.FocusedChild(), std::nullopt);
  back.OnKeyDown(ViewKey::Up, false);
  EXPECT_EQ(backAccess.FocusedChild(), 7);
  EXPECT_EQ(LineKindText(LineKind::User), Sj("ﾕｰｻﾞｰ一覧"));
  EXPECT_EQ(LineKindText(LineKind::SentSend), Sj("送信SEND"));
}

TEST(AccessibleChat, ThePanesTextByLine) {
  FakeRows rows;
  EXPECT_EQ(TextLineCount(rows), 0);
  EXPECT_EQ(TextLineAt(rows, 0), std::nullopt);
  EXPECT_EQ(TextLineOfRow(rows, 0), std::nullopt);

  rows.rows = WrappedRows();
  EXPECT_EQ(TextLineCount(rows), 5);
  EXPECT_EQ(TextLineAt(rows, 0), (TextLine{"one", 0, 0}));
  EXPECT_EQ(TextLineAt(rows, 1), (TextLine{"two-atwo-btwo-c", 1, 3}));
  EXPECT_EQ(TextLineAt(rows, 4), (TextLine{"five", 7, 7}));
  EXPECT_EQ(TextLineAt(rows, 5), std::nullopt);
  EXPECT_EQ(TextLineAt(rows, -1), std::nullopt);
  const int lineOfRow[] = {0, 1, 1, 1, 2, 3, 3, 4};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(TextLineOfRow(rows, row), lineOfRow[row]) << row;
  EXPECT_EQ(TextLineOfRow(rows, 8), std::nullopt);

  // An empty line is a line; the empty row after the last line, where the next one will begin,
  // is none.
  rows.rows = {"only\n", "\r\n", ""};
  EXPECT_EQ(TextLineCount(rows), 2);
  EXPECT_EQ(TextLineAt(rows, 1), (TextLine{"", 1, 1}));
  EXPECT_EQ(TextLineAt(rows, 2), std::nullopt);
  EXPECT_EQ(TextLineOfRow(rows, 2), std::nullopt);
}

}  // namespace
}  // namespace tarvo
