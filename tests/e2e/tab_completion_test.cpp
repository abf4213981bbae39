// Tab in the input line completes a handle heard in the chat: the most recent speaker first, Tab
// on to the next and Shift+Tab back, one undoable edit, the suffix the user set after a handle at
// the start of the line, and Tab with nothing to complete, or while the input method composes,
// leaves the line as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class TabCompletion : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    BeforeStart();
    if (HasFatalFailure()) return;
    StartPeer();
    StartTarvoInFront();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }))
        << "the input line does not have the focus at start";
    // Spoken in this order: たまき last, so first offered.
    ASSERT_EQ(peer.Deliver(Sj("(1,たろう)おはよう\r\n(2,たけし)やあ\r\n(3,たまき)こんにちは\r\n")),
              1);
    sentAtStart = peer.SentTexts().size();
  }

  virtual void BeforeStart() {}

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

class TabCompletionWithSuffix : public TabCompletion {
 protected:
  void BeforeStart() override {
    profile::WriteString(L"Handle Settings", L"Completion Suffix", L"さん");
  }
};

TEST_F(TabCompletionWithSuffix, AHandleAtTheStartOfTheLineGetsTheSuffixAndABlankElsewhereNeither) {
  TypeText("た");
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たまきさん "));
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たけしさん "));
  TypeText("ね、たろ");
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("たけしさん ね、たろう"));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return peer.SentTexts().size() > sentAtStart; }));
  EXPECT_EQ(peer.SentTexts().back(), Sj("たけしさん ね、たろう") + "\r");
}

// Run on the program's test build, whose hidden window gives the focus window a composition as
// the input method would (no other process can reach the input context).
class TabWhileComposing : public TabCompletion {
 protected:
  void BeforeStart() override {
    ASSERT_TRUE(folder.UseTestBuild()) << "no test build of the program";
  }
  HWND Composer() const {
    return FindWindowExW(HWND_MESSAGE, nullptr, L"Tarvo95TestComposition", nullptr);
  }
  bool Compose(const std::wstring& text) const {
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.data());
    return SendMessageW(Composer(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 0;
  }
  LRESULT CompositionLength() const { return SendMessageW(Composer(), WM_APP, 0, 0); }
};

TEST_F(TabWhileComposing, TabWhileComposingLeavesTheComposition) {
  ASSERT_NE(Composer(), nullptr) << "the test build's composition window is missing";
  TypeText("了解、た");
  ASSERT_TRUE(LineIs("了解、た"));
  // "け" being composed after it: Tab would complete the typed "た", but while the input method
  // composes its keys are its own.
  ASSERT_TRUE(Compose(L"け")) << "the input method took no composition";
  ASSERT_EQ(CompositionLength(), 1);
  PressKey(VK_TAB);
  PressKey(VK_TAB, {VK_SHIFT});
  // Nor does a Tab the input method passes on to the line (posted, it meets no input method).
  PostMessageW(parts.inputEdit, WM_KEYDOWN, VK_TAB, 0x000F0001);
  PostMessageW(parts.inputEdit, WM_KEYUP, VK_TAB, 0xC00F0001);
  // Keys are taken in order, and posted messages before typed ones: once a later key shows,
  // every Tab has been handled.
  TypeText("x");
  EXPECT_TRUE(LineIs("了解、たx"));
  EXPECT_EQ(CompositionLength(), 1);
  EXPECT_EQ(FocusOfThread(frame), parts.inputEdit);
  // Once the composition is gone, the same Tab completes the typed word.
  SendMessageW(Composer(), WM_APP + 1, 0, 0);
  ASSERT_EQ(CompositionLength(), 0);
  PressKey(VK_BACK);
  PressKey(VK_TAB);
  EXPECT_TRUE(LineIs("了解、たまき"));
}

}  // namespace
}  // namespace tarvo::e2e
