// What a screen reader reads of the windows Tarvo95 draws itself, asked from this process as a
// reader asks: the user and PAGE lists' rows named by their texts and described by their marks,
// the status bar's panes (the indicators drawn by the bar too) and the function keys as buttons
// named by their captions.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/accessible_client.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

namespace role = tarvo::win::access_role;
namespace state = tarvo::win::access_state;

std::string UserLine(int job, int channel, const std::string& id, const std::string& utf8) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d %4d  ", job, channel);
  return head + id + " " + Sj(utf8);
}

long Remote(HWND window, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(window, msg, wp, lp, SMTO_NORMAL, 5000, &r);
  return static_cast<long>(r);
}

class ListAccess : public ChatWindowTest {
 protected:
  void SetUp() override {
    ChatWindowTest::SetUp();
    ASSERT_TRUE(com.Started());
  }
  HWND OpenList(WORD key, const char* caption, int listId) {
    PressKey(key, {VK_CONTROL});
    HWND dialog = WaitForDialog(tarvo, Captioned(Sj(caption)));
    if (!dialog) return nullptr;
    HWND list = GetDlgItem(dialog, listId);
    return WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000) ? list : nullptr;
  }
  long SelectedRow(HWND list) const {
    return Remote(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  }
  HWND FunctionKeyBar() const {
    for (HWND w : Descendants(frame))
      if (GetDlgCtrlID(w) == IDW_FUNCTION_KEY_BAR) return w;
    return nullptr;
  }

  ComThread com;
};

TEST_F(ListAccess, EachRowOfTheUserAndPageListsIsNamedByItsTexts) {
  ASSERT_EQ(peer.Deliver(UserLine(12, 3, "ABC12345", "さくら") + "\r\n" +
                         UserLine(5, 1, "DEF67890", "たけし") + "\r\n" +
                         UserLine(30, 2, "XYZ11111", "あい") + "\r\n"),
            1);
  ASSERT_TRUE(RoundTrip(frame));
  HWND list = OpenList('U', "ﾕｰｻﾞｰﾘｽﾄ", IDC_USER_LIST);
  ASSERT_TRUE(list);
  {
    AccessibleView users(list);
    ASSERT_TRUE(users) << std::hex << users.result;
    EXPECT_EQ(users.Role(), role::kList);
    // The rows in the order shown (by channel at first), each named by its columns' texts as
    // they read across.
    ASSERT_EQ(users.Count(), 3);
    const std::vector<std::string> rows = {"5 1 DEF67890 たけし", "30 2 XYZ11111 あい",
                                           "12 3 ABC12345 さくら"};
    for (long i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(users.Name(i), rows[static_cast<std::size_t>(i - 1)]);
      EXPECT_EQ(users.Role(i), role::kListItem);
    }
    // The selected row is the selected and focused child, and stands where the list shows it.
    const long selected = SelectedRow(list) + 1;
    ASSERT_GE(selected, 1);
    EXPECT_EQ(users.Selection(), selected);
    EXPECT_EQ(users.Focus(), selected);
    EXPECT_EQ(users.State(selected) & (state::kSelected | state::kFocused),
              state::kSelected | state::kFocused);
    RECT shown{};
    GetWindowRect(list, &shown);
    const RECT row = users.Location(selected);
    EXPECT_TRUE(row.top >= shown.top && row.bottom <= shown.bottom && row.bottom > row.top)
        << row.top << ".." << row.bottom << " in " << shown.top << ".." << shown.bottom;

    // The selection moved by a key: readers are told of the row that took the focus, and read it
    // through the same object.
    {
      WinEventRecorder events(tarvo.Id(), EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
      ASSERT_TRUE(events);
      PressKey(selected == 1 ? VK_DOWN : VK_UP);
      ASSERT_TRUE(WaitFor([&] { return SelectedRow(list) + 1 != selected; }));
      const long now = SelectedRow(list) + 1;
      EXPECT_TRUE(events.Heard(EVENT_OBJECT_FOCUS, list, now));
      EXPECT_EQ(users.Selection(), now);
      EXPECT_EQ(users.Focus(), now);
      EXPECT_EQ(users.State(selected) & state::kSelected, 0);
    }

    // たけし becomes a PAGE partner: the row's mark is told in words beside its texts.
    EXPECT_EQ(users.Description(1), "(none)");
    PressKey(VK_HOME);
    ASSERT_TRUE(WaitFor([&] { return SelectedRow(list) == 0; }));
    PressKey('P');
    EXPECT_TRUE(WaitFor([&] { return users.Description(1) == "PAGE の相手"; }))
        << users.Description(1);
    EXPECT_EQ(users.Description(2), "(none)");
  }
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(list); }));

  HWND pages = OpenList('P', "PAGEﾘｽﾄ", IDC_PAGE_LIST);
  ASSERT_TRUE(pages);
  AccessibleView partners(pages);
  ASSERT_TRUE(partners) << std::hex << partners.result;
  ASSERT_EQ(partners.Count(), 1);
  EXPECT_EQ(partners.Name(1), "5 DEF67890 たけし");

  // A reader that keeps the object after the window closed is told it is gone, and the program
  // goes on answering.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(pages); }));
  EXPECT_EQ(partners.Count(), -1);
  EXPECT_EQ(partners.Name(1), "(none)");
  EXPECT_TRUE(RoundTrip(frame));
  EXPECT_EQ(AccessibleView(parts.statusBar).Count(), 7);
}

TEST_F(ListAccess, StatusPanesAreReadAndAnIndicatorOffIsUnavailable) {
  const HWND bar = parts.statusBar;
  constexpr long kTemporaryChild = kPaneTemporary + 1;
  AccessibleView status(bar);
  ASSERT_TRUE(status) << std::hex << status.result;
  EXPECT_EQ(status.Role(), role::kStatusBar);
  EXPECT_EQ(status.Count(), 7);
  // The message pane and a clock, as the control holds them.
  EXPECT_EQ(status.Name(1), Utf8FromWide(WideFromSjis(StatusPaneText(bar, 0))));
  EXPECT_TRUE(WaitFor([&] {
    return status.Name(kPaneElapsed + 1) ==
           Utf8FromWide(WideFromSjis(StatusPaneText(bar, kPaneElapsed)));
  }));

  // The temporary-input indicator, drawn by the bar: grey and unavailable while off, its text
  // given to a reader only while it is on.
  EXPECT_EQ(status.Name(kTemporaryChild), "一時入力");
  EXPECT_NE(status.State(kTemporaryChild) & state::kUnavailable, 0);
  EXPECT_EQ(StatusPaneText(bar, kPaneTemporary), "");
  PressKey(VK_INSERT);
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(bar, kPaneTemporary) == Sj("一時入力"); }))
      << StatusPaneText(bar, kPaneTemporary);
  EXPECT_TRUE(WaitFor([&] { return (status.State(kTemporaryChild) & state::kUnavailable) == 0; }));
  EXPECT_EQ(status.Name(kTemporaryChild), "一時入力");
  // The packed answer: the length and how the pane is drawn, never "drawn by its owner".
  const long packed = Remote(bar, SB_GETTEXTLENGTHW, kPaneTemporary);
  EXPECT_EQ(LOWORD(packed), 4);
  EXPECT_EQ(HIWORD(packed) & (SBT_OWNERDRAW >> 16), 0);
  PressKey(VK_INSERT);
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(bar, kPaneTemporary).empty(); }));
}

TEST_F(ListAccess, FunctionKeysAreButtonsNamedByTheirCaptionsThatAReaderCanPress) {
  ASSERT_TRUE(CloseTarvo());
  profile::WriteString(L"Function Key", L"Caption F3", WideFromUtf8("挨拶"));
  profile::WriteString(L"Function Key", L"Text F3", WideFromUtf8("こんにちは\\r"));
  ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
  sentAtStart = peer.SentTexts().size();
  const HWND bar = FunctionKeyBar();
  ASSERT_TRUE(bar);

  AccessibleView keys(bar);
  ASSERT_TRUE(keys) << std::hex << keys.result;
  EXPECT_EQ(keys.Role(), role::kToolBar);
  EXPECT_EQ(keys.Name(), "ﾌｧﾝｸｼｮﾝｷｰ");
  ASSERT_EQ(keys.Count(), 12);
  EXPECT_EQ(keys.Role(3), role::kPushButton);
  EXPECT_EQ(keys.Name(3), "挨拶");
  EXPECT_EQ(keys.Shortcut(3), "F3");
  EXPECT_EQ(keys.Shortcut(12), "F12");
  EXPECT_EQ(keys.Action(3), "押す");
  RECT shown{};
  GetWindowRect(bar, &shown);
  const RECT third = keys.Location(3), fourth = keys.Location(4);
  EXPECT_TRUE(third.left >= shown.left && third.right <= fourth.left &&
              fourth.right <= shown.right);

  // Pressed by a reader, the key sends its text as a click does.
  EXPECT_EQ(keys.DoAction(3), S_OK);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }));
  EXPECT_EQ(SentSinceStart()[0], Sj("こんにちは") + "\r");
}

}  // namespace
}  // namespace tarvo::e2e
