// The find bar in the chat: Ctrl+Shift+F opens it above the input line, typing selects the newest
// match in the back-scroll pane (opened for it, the focus staying in the bar), Enter goes to
// older matches and Shift+Enter to newer ones, across the rows of a wrapped line too; the bar says
// how many lines match, and Esc closes it and gives the focus back to the input line. What the
// pane shows selected is read from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// A line wrapped at 80 bytes, "Word" running across its two rows.
const std::string kWrapped = std::string(77, 'x') + "Word and the rest";

class FindBar : public ChatWindowTest {
 protected:
  void SetUp() override {
    ChatWindowTest::SetUp();
    if (HasFatalFailure()) return;
    DeliverLines({"word at the start", "nothing here?", kWrapped,
                  // The second byte of ソ and of 表 is a backslash; one real one follows.
                  Sj("ソ表 and a \\ backslash"), "the word again, word", "last line"});
    rowTexts = {"word at the start",
                "nothing here?",
                kWrapped.substr(0, 80),
                kWrapped.substr(80),
                Sj("ソ表 and a \\ backslash"),
                "the word again, word",
                "last line"};
  }

  HWND Bar() const { return GetDlgItem(frame, IDW_FIND_BAR); }
  HWND Control(int id) const { return GetDlgItem(Bar(), id); }
  std::string CountText() const { return WindowTextSjis(Control(IDC_FIND_STATUS)); }
  bool BackScrollOpen() const {
    RECT r{};
    GetClientRect(parts.backPane, &r);
    return r.bottom > 0;
  }

  // Ctrl+Shift+F, and the bar shows with the focus in its text box.
  void OpenBar() {
    PressKey('F', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(WaitFor([&] { return Bar() && IsWindowVisible(Bar()); })) << "no find bar";
    ASSERT_TRUE(WaitFor([&] { return Focus() == Control(IDC_FIND_TEXT); }))
        << "the focus is not in the find bar's text box";
  }

  // The spans a selection from (beginColumn, beginRow) to (endColumn, endRow) covers on screen.
  std::vector<RowSpan> Spans(int beginColumn, int beginRow, int endColumn, int endRow) const {
    std::vector<RowSpan> out;
    for (int row = beginRow; row <= endRow; ++row) {
      const std::string& text = rowTexts[static_cast<std::size_t>(row)];
      const int from = row == beginRow ? beginColumn : 0;
      const int to = row == endRow ? endColumn : static_cast<int>(text.size());
      out.push_back({row, kLeftMargin + ChatTextWidth(text.substr(0, from)),
                     kLeftMargin + ChatTextWidth(text.substr(0, to))});
    }
    return out;
  }
  // Waits until the back-scroll pane shows just these spans selected.
  void ExpectSelected(const std::vector<RowSpan>& expected, const char* what) {
    ASSERT_TRUE(WaitFor([&] { return BackScrollOpen(); })) << what << ": no back-scroll pane";
    const PaneRows rows = PaneRows::Of(parts.backPane);
    ASSERT_GT(rows.visible, static_cast<int>(rowTexts.size())) << "every row should be in sight";
    std::vector<RowSpan> seen;
    EXPECT_TRUE(WaitFor([&] {
      seen = SelectionOnScreen(rows, static_cast<int>(rowTexts.size()) + 1);
      return seen == expected;
    })) << what
        << ": selected on screen " << Describe(seen) << ", expected " << Describe(expected);
  }
  static std::string Describe(const std::vector<RowSpan>& spans) {
    std::string s;
    for (const RowSpan& r : spans)
      s += "[row " + std::to_string(r.row) + ": " + std::to_string(r.left) + ".." +
           std::to_string(r.right) + ")";
    return s.empty() ? "nothing" : s;
  }
  void ExpectCount(const std::string& utf8) {
    EXPECT_TRUE(WaitFor([&] { return CountText() == Sj(utf8); }))
        << "the bar says " << CountText() << " instead of " << Sj(utf8);
  }

  std::vector<std::string> rowTexts;  // the document's rows, without line ends
};

TEST_F(FindBar, TypingEnterShiftEnterAndEscWalkTheMatchesAndGiveTheFocusBack) {
  ASSERT_FALSE(BackScrollOpen());
  OpenBar();
  ASSERT_FALSE(HasFatalFailure());
  const RECT bar = WindowRect(Bar()), input = WindowRect(parts.inputCombo);
  EXPECT_LE(bar.bottom, input.top) << "the bar should sit above the input line";

  TypeText("word");
  // The newest match, in the back-scroll pane opened for it; the typing stays in the bar.
  ExpectSelected(Spans(16, 5, 20, 5), "typed");
  ExpectCount("3 行が一致");
  EXPECT_TRUE(BackScrollOpen());
  EXPECT_EQ(Focus(), Control(IDC_FIND_TEXT));
  SaveScreenshotOncePainted(L"find-bar.bmp", {frame});

  PressKey(VK_RETURN);
  ExpectSelected(Spans(4, 5, 8, 5), "first Enter: the older match of the same line");
  PressKey(VK_RETURN);
  ExpectSelected(Spans(77, 2, 1, 3), "second Enter: across the rows of the wrapped line");
  PressKey(VK_RETURN, {VK_SHIFT});
  ExpectSelected(Spans(4, 5, 8, 5), "Shift+Enter: the newer match");

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }))
      << "Esc should give the focus back to the input line";
  // The program gives the focus away first and hides the bar after it, in the one keystroke:
  // seen from here the two may come apart.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(Bar()); }));
  ExpectSelected(Spans(4, 5, 8, 5), "after Esc");
  // The input line takes typing again.
  TypeText("ok");
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "ok"; }));
}

TEST_F(FindBar, ABackslashIsNoHalfOfACharacterCaseIsToldApartAndNewLinesAreCounted) {
  OpenBar();
  ASSERT_FALSE(HasFatalFailure());
  TypeText("\\");
  ExpectSelected(Spans(11, 4, 12, 4), "the one real backslash");
  ExpectCount("1 行が一致");

  // Tab reaches the case check box past the text box and the two buttons; Space checks it.
  for (int k = 0; k < 3; ++k) PressKey(VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return Focus() == Control(IDC_FIND_MATCH_CASE); }));
  PressKey(VK_SPACE);
  EXPECT_TRUE(WaitFor([&] {
    return SendMessageW(Control(IDC_FIND_MATCH_CASE), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }));
  // Alt+N goes back to the text box; Ctrl+A there selects its text, which typing replaces.
  PressKey('N', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return Focus() == Control(IDC_FIND_TEXT); }));
  PressKey('A', {VK_CONTROL});
  TypeText("Word");
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(Control(IDC_FIND_TEXT)) == "Word"; }))
      << WindowTextSjis(Control(IDC_FIND_TEXT));
  ExpectSelected(Spans(77, 2, 1, 3), "only the capital Word");
  ExpectCount("1 行が一致");

  // A new line is counted while the back-scroll pane stays on the match; Enter finds no older
  // match and comes round to the newest, which is the new line's.
  DeliverLines({"Word again"});
  rowTexts.push_back("Word again");
  ExpectCount("2 行が一致");
  ExpectSelected(Spans(77, 2, 1, 3), "after a new line");
  PressKey(VK_RETURN);
  ExpectSelected(Spans(0, 7, 4, 7), "round to the newest");
  ExpectCount("2 行が一致 (最新の行に戻りました)");

  // A character Shift-JIS lacks is in no line, though the chat holds the question mark that a
  // conversion would put in its place.
  PressKey('A', {VK_CONTROL});
  TypeText("한");
  ExpectCount("一致する行はありません");
  ExpectSelected(Spans(0, 7, 4, 7), "after a text that matches nothing");
}

// After a find, Ctrl+C copies the match found, as a browser does: from the find bar's text box
// and from the input line when they have nothing selected. A selection there is still what they
// copy.
TEST_F(FindBar, CtrlCCopiesTheMatchFoundUnlessTheTextBoxOrTheInputLineHasASelection) {
  auto copied = [&](const std::string& sjis, const char* what) {
    ASSERT_TRUE(SetClipboardBytes("sentinel"));
    PressKey('C', {VK_CONTROL});
    EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == sjis; }))
        << what << ": the clipboard holds " << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  };
  OpenBar();
  ASSERT_FALSE(HasFatalFailure());
  // Without the case checked, the capitals find the chat's small letters.
  TypeText("WORD");
  ExpectSelected(Spans(16, 5, 20, 5), "typed");
  copied("word", "the text box as typed");
  PressKey('A', {VK_CONTROL});
  copied("WORD", "the text box's text selected");

  // Found again; then the input line, empty, and with a text of its own.
  TypeText("WORD");
  ExpectSelected(Spans(16, 5, 20, 5), "typed again");
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
  TypeText("abc");
  PressKey('A', {VK_CONTROL});
  copied("abc", "the input line's text selected");
  PressKey(VK_END);
  copied("word", "the input line with nothing selected");
  EXPECT_EQ(WindowTextSjis(parts.inputEdit), "abc");
}

}  // namespace
}  // namespace tarvo::e2e
