// Tab in the input line completes a handle heard in the chat: the most recent speaker first, Tab
// on to the next and Shift+Tab back, one undoable edit, and Tab with nothing to complete leaves
// the line as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class TabCompletion : public RunningTarvoTest {
 protected:
  void SetUp() override {
    RunningTarvoTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }))
        << "the input line does not have the focus at start";
    // Spoken in this order: たまき last, so first offered.
    ASSERT_EQ(peer.Deliver(Sj("(1,たろう)おはよう\r\n(2,たけし)やあ\r\n(3,たまき)こんにちは\r\n")),
              1);
    sentAtStart = peer.SentTexts().size();
  }

  std::string Line() const { return WindowTextSjis(parts.inputEdit); }
  std::string LineUtf8() const { return Utf8FromWide(WideFromSjis(Line())); }
  // Waits for the input line to read `utf8`.
  ::testing::AssertionResult LineIs(std::string_view utf8) const {
    const std::string want = Sj(utf8);
    if (WaitFor([&] { return Line() == want; }, 5000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the input line reads " << LineUtf8();
  }
  std::string Message() const { return StatusPaneText(parts.statusBar, 0); }

  std::size_t sentAtStart = 0;
};

TEST_F(TabCompletion, TabCyclesTheHandlesMostRecentFirstShiftTabGoesBackAndEnterSendsIt) {
  TypeText("了解、た");
  ASSERT_TRUE(LineIs("了解、た"));
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("了解、たまき"));
  EXPECT_TRUE(WaitFor([&] { return Message().find("1/3") != std::string::npos; }))
      << Utf8FromWide(WideFromSjis(Message()));
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("了解、たけし"));
  EXPECT_TRUE(WaitFor([&] { return Message().find("2/3") != std::string::npos; }))
      << Utf8FromWide(WideFromSjis(Message()));
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("了解、たろう"));
  // Round the end and back again.
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("了解、たまき"));
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_TRUE(LineIs("了解、たろう"));
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_TRUE(LineIs("了解、たけし"));
  // The caret stands after the handle: typing goes on there and ends the cycle, so the next Tab
  // has no word to complete and leaves the line.
  TypeText("!");
  EXPECT_TRUE(LineIs("了解、たけし!"));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return peer.SentTexts().size() > sentAtStart; }));
  EXPECT_EQ(peer.SentTexts().back(), Sj("了解、たけし!") + "\r");
  EXPECT_TRUE(LineIs(""));
}

TEST_F(TabCompletion, AtTheStartOfTheLineABlankFollowsAndUndoGivesBackWhatWasTyped) {
  TypeText("た");
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たまき "));
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たけし "));
  // Ctrl alone keeps the cycle; Ctrl+Z undoes the whole completion, not only its last step.
  PressKey('Z', {VK_CONTROL});
  EXPECT_TRUE(LineIs("た"));
  // The edit selects what its undo put back.
  PressKey(VK_END);
  TypeText("け");
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たけし "));
  TypeText("x");
  EXPECT_TRUE(LineIs("たけし x"));
}

TEST_F(TabCompletion, TabWithNothingToCompleteLeavesTheLineAndTheFocus) {
  TypeText("zz");
  ASSERT_TRUE(LineIs("zz"));
  PressKey(VK_TAB);
  // Keys are taken in order: once the next one shows, Tab has been handled.
  TypeText("y");
  EXPECT_TRUE(LineIs("zzy"));
  EXPECT_EQ(FocusOfThread(frame), parts.inputEdit);
  // Nor does a selection get completed: Tab leaves it for the user.
  TypeText(" た");
  PressKey(VK_LEFT, {VK_SHIFT});
  PressKey(VK_TAB);
  TypeText("Q");
  EXPECT_TRUE(LineIs("zzy Q"));
}

}  // namespace
}  // namespace tarvo::e2e
