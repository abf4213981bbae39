// The handle list window as the user meets it: opened with Ctrl+H over the handles heard in the
// chat, picked into the input line with Enter, and edited with its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class HandleListWindow : public RunningTarvoTest {
 protected:
  // Ctrl+H, then waits until the window shows with its list box focused, ready for keys.
  bool Open() {
    PressKey('H', {VK_CONTROL});
    dialog = WaitForDialog(tarvo);
    if (!dialog) return false;
    list = GetDlgItem(dialog, IDC_HANDLE_LIST);
    return list && WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000);
  }
  bool WaitClosed() {
    return WaitFor([&] { return !IsWindow(dialog); });
  }

  LRESULT Ask(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
    DWORD_PTR r = 0;
    SendMessageTimeoutW(list, msg, wp, lp, SMTO_NORMAL, 5000, &r);
    return static_cast<LRESULT>(r);
  }
  std::vector<std::string> Lines() const { return ListBoxItems(list); }
  int Selection() const { return static_cast<int>(Ask(LB_GETCURSEL)); }
  // Waits for the box to show these lines with this line selected.
  bool Shows(const std::vector<std::string>& lines, int selection) const {
    return WaitFor([&] { return Lines() == lines && Selection() == selection; }, 5000);
  }
  std::string InputLine() const { return WindowTextSjis(parts.inputEdit); }

  HWND dialog = nullptr;
  HWND list = nullptr;
};

TEST_F(HandleListWindow, TheDefaultsShowTheFixedHandleAndEnterInsertsItWithThePrefix) {
  const std::size_t sentAtStart = peer.SentTexts().size();
  ASSERT_TRUE(Open());
  EXPECT_EQ(WindowTextSjis(dialog), Sj("ﾊﾝﾄﾞﾙﾘｽﾄ"));
  EXPECT_TRUE(Shows({Sj("ＡＬＬ")}, 0)) << Lines().size() << " lines, selection " << Selection();
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return InputLine() == Sj("＞ＡＬＬ"); })) << InputLine();
  EXPECT_EQ(FocusOfThread(frame), parts.inputEdit);
  // Inserted, not sent.
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(peer.SentTexts().size(), sentAtStart);
}

TEST_F(HandleListWindow, AHandleSpokenTwiceIsListedOnceInThePlaceOfItsLastWords) {
  ASSERT_EQ(peer.Deliver(Sj("(1,aki)hello\r\n(2,ﾊﾝﾄﾞﾙ)hi\r\n(1,aki)again\r\n")), 1);
  ASSERT_TRUE(Open());
  // The most recent speaker is selected.
  EXPECT_TRUE(Shows({Sj("ﾊﾝﾄﾞﾙ"), "aki", Sj("ＡＬＬ")}, 1)) << Lines().size();
  PressKey(VK_UP);
  ASSERT_TRUE(WaitFor([&] { return Selection() == 0; }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return InputLine() == Sj("＞ﾊﾝﾄﾞﾙ"); })) << InputLine();
}

TEST_F(HandleListWindow, DeleteTakesTheSelectedHandleButNeverTheFixedOne) {
  ASSERT_EQ(peer.Deliver("(1,dan)hello\r\n(1,aki)hi\r\n"), 1);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Shows({"dan", "aki", Sj("ＡＬＬ")}, 1));

  PressKey(VK_END);
  ASSERT_TRUE(WaitFor([&] { return Selection() == 2; }));
  PressKey(VK_DELETE);
  // Keys are taken in order: once the next one has moved the selection, Delete has been handled.
  PressKey(VK_UP);
  EXPECT_TRUE(WaitFor([&] { return Selection() == 1 || Lines().size() != 3; }));
  EXPECT_EQ(Lines().size(), 3u) << "the fixed handle went";

  // D deletes too, and acts on the selected line, not on one its letter would search out.
  ASSERT_EQ(Selection(), 1);
  PressKey('D');
  EXPECT_TRUE(Shows({"dan", Sj("ＡＬＬ")}, 1)) << Lines().size() << " lines";

  // Escape inserts nothing; the deletion stays.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(InputLine(), "");
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Shows({"dan", Sj("ＡＬＬ")}, 0));

  // R clears every handle; the fixed one stays, selected.
  PressKey('R');
  EXPECT_TRUE(Shows({Sj("ＡＬＬ")}, 0)) << Lines().size() << " lines";
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed());
}

}  // namespace
}  // namespace tarvo::e2e
