// The line input bar as the user types into it: lines reaching the terminal, the history in its
// drop-down list, and the temporary second line behind the Insert key with its indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class InputLine : public RunningTarvoTest {
 protected:
  void SetUp() override {
    RunningTarvoTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }))
        << "the input line does not have the focus at start";
    sentAtStart = peer.SentTexts().size();  // the start-up text
  }

  std::string Line() const { return WindowTextSjis(parts.inputEdit); }
  // The texts sent since start, after waiting for `n` of them.
  std::vector<std::string> Sent(std::size_t n) const {
    WaitFor([&] { return peer.SentTexts().size() >= sentAtStart + n; });
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
  }
  void TypeAndEnter(std::string_view utf8) {
    TypeText(utf8);
    PressKey(VK_RETURN);
  }
  bool Dropped() const { return SendMessageW(parts.inputCombo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

  // The temporary-input indicator draws its label in the window-text colour while it is on and
  // in the button-shadow colour while it is off.
  bool IndicatorOn() const {
    const auto rect = StatusPaneRect(parts.statusBar, kPaneTemporary);
    if (!rect) return false;
    return Contains(ScreenShot(*rect).Pixels(), GetSysColor(COLOR_WINDOWTEXT));
  }
  bool IndicatorOff() const {
    const auto rect = StatusPaneRect(parts.statusBar, kPaneTemporary);
    if (!rect) return false;
    const auto pixels = ScreenShot(*rect).Pixels();
    return !Contains(pixels, GetSysColor(COLOR_WINDOWTEXT)) &&
           Contains(pixels, GetSysColor(COLOR_BTNSHADOW));
  }

  std::size_t sentAtStart = 0;
};

TEST_F(InputLine, TypedLinesGoOutAsTheirBytesAndACarriageReturn) {
  struct Case {
    const char* typed;  // UTF-8, as the user types it
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"hello", {"hello\r"}},
      {"こんにちは、ﾊﾝﾄﾞﾙさん", {Sj("こんにちは、ﾊﾝﾄﾞﾙさん\r")}},
      // Two chat lines in one: the escape's CR and the final one.
      {"/U\\rこんばんは", {Sj("/U\rこんばんは\r")}},
      {"tab\\there \\\\ back\\ slash\\N", {"tab\there \\ back slash\n\r"}},
      // An unknown escape and a backslash at the end are dropped.
      {"drop\\q this\\", {"drop this\r"}},
      // A backslash never starts an escape inside a double-byte character (0x5C trail byte).
      {"表示\\r", {Sj("表示\r\r")}},
      // An empty line sends nothing.
      {"", {}},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndEnter(c.typed);
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(Sent(expected.size()), expected);
    EXPECT_TRUE(WaitFor([&] { return Line().empty(); })) << "still in the input line: " << Line();
  }
  // Nothing further arrives late, the empty line included: a line typed after them is the next
  // text to go out.
  TypeAndEnter("marker");
  expected.push_back("marker\r");
  EXPECT_EQ(Sent(expected.size()), expected);
}

TEST_F(InputLine, HistoryHoldsTheNewest40DistinctLinesNewestFirst) {
  for (std::size_t i = 1; i <= 41; ++i) {
    TypeAndEnter("line " + std::to_string(i));
    ASSERT_EQ(Sent(i).size(), i);
  }
  std::vector<std::string> expected;
  for (int i = 41; i >= 2; --i) expected.push_back("line " + std::to_string(i));
  // The terminal may have the line a moment before the history has it.
  EXPECT_TRUE(WaitFor([&] { return ComboItems(parts.inputCombo) == expected; }))
      << "the 41st line pushes out the oldest";

  // A line sent again moves to the top instead of being listed twice.
  TypeAndEnter("line 20");
  ASSERT_EQ(Sent(42).back(), "line 20\r");
  expected.erase(std::find(expected.begin(), expected.end(), "line 20"));
  expected.insert(expected.begin(), "line 20");
  EXPECT_TRUE(WaitFor([&] { return ComboItems(parts.inputCombo) == expected; }));
}

TEST_F(InputLine, EnterInTheOpenHistoryOnlyClosesItAndASecondEnterSends) {
  TypeAndEnter("older");
  TypeAndEnter("newer");
  ASSERT_EQ(Sent(2).size(), 2u);
  // The Down arrow opens the list; in the list it moves to the next entry.
  PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return Dropped(); })) << "the history did not open";
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return Line() == "older"; })) << Line();
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return !Dropped(); })) << "Enter did not close the history";
  EXPECT_EQ(Line(), "older") << "the chosen entry stays in the input line";
  PressKey(VK_RETURN);
  EXPECT_EQ(Sent(3).back(), "older\r");
  EXPECT_TRUE(WaitFor([&] {
    return ComboItems(parts.inputCombo) == std::vector<std::string>{"older", "newer"};
  }));
  // A line typed after them is the next text to go out: the Enter in the open list sent nothing.
  TypeAndEnter("marker");
  EXPECT_EQ(Sent(4), (std::vector<std::string>{"older\r", "newer\r", "older\r", "marker\r"}))
      << "Enter in the open list sent the line";
}

TEST_F(InputLine, InsertSwapsWithTheTemporaryLineAndTheIndicatorShowsIt) {
  ASSERT_TRUE(WaitFor([&] { return IndicatorOff(); })) << "the indicator is not grey at start";
  TypeText("half-written line");
  // Five characters selected backwards from before the last one.
  PressKey(VK_LEFT);
  for (int i = 0; i < 5; ++i) PressKey(VK_LEFT, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return EditSelection(parts.inputEdit) == std::pair(11, 16); }));

  // Insert with any of its modifiers toggles, and twice returns to the line exactly as it was.
  for (WORD modifier : {WORD{0}, WORD{VK_SHIFT}, WORD{VK_CONTROL}}) {
    SCOPED_TRACE(modifier);
    if (modifier)
      PressKey(VK_INSERT, {modifier});
    else
      PressKey(VK_INSERT);
    EXPECT_TRUE(WaitFor([&] { return Line().empty(); })) << Line();
    EXPECT_TRUE(WaitFor([&] { return IndicatorOn(); })) << "the indicator did not light up";
    if (modifier)
      PressKey(VK_INSERT, {modifier});
    else
      PressKey(VK_INSERT);
    EXPECT_TRUE(WaitFor([&] { return Line() == "half-written line"; })) << Line();
    EXPECT_EQ(EditSelection(parts.inputEdit), std::pair(11, 16));
    EXPECT_TRUE(WaitFor([&] { return IndicatorOff(); })) << "the indicator stayed on";
  }

  // A quick reply in the temporary line: sent, and the put-aside line comes back. It is the first
  // text to go out: nothing of the edit's own copy and paste happened on the way.
  PressKey(VK_INSERT);
  ASSERT_TRUE(WaitFor([&] { return IndicatorOn(); }));
  TypeAndEnter("quick reply");
  EXPECT_EQ(Sent(1), std::vector<std::string>{"quick reply\r"});
  EXPECT_TRUE(WaitFor([&] { return Line() == "half-written line"; })) << Line();
  EXPECT_EQ(EditSelection(parts.inputEdit), std::pair(11, 16));
  EXPECT_TRUE(WaitFor([&] { return IndicatorOff(); })) << "the indicator stayed on after sending";
}

TEST_F(InputLine, BackFromTheBackScrollPaneTheCaretAndSelectionAreAsLeft) {
  TypeText("abcdef");
  PressKey(VK_HOME);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT, {VK_SHIFT});
  PressKey(VK_RIGHT, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return EditSelection(parts.inputEdit) == std::pair(2, 4); }));
  // The back-scroll pane opens with the focus and closes handing it back.
  PostMessageW(frame, WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.backPane; }));
  PostMessageW(frame, WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
  EXPECT_EQ(EditSelection(parts.inputEdit), std::pair(2, 4)) << "instead of everything selected";
  EXPECT_EQ(Line(), "abcdef");
}

}  // namespace
}  // namespace tarvo::e2e
