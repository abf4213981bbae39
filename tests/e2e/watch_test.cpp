// The watch as the user meets it: a word set on its page by keyboard marks the lines that hold
// it, a line come while another program is in front counts in the title until the user comes
// back, Ctrl+Shift+N selects the line in the back-scroll pane, and the word stays after a
// restart. A word with a character Shift-JIS lacks is refused; a line come while another window
// of the program is in front waits for Ctrl+Shift+N too.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

constexpr COLORREF kWatchBack = RGB(255, 255, 192);
constexpr int kWatchPane = 6;

class Watch : public ChatWindowTest {
 protected:
  // Opens the options and goes to the watch page with Ctrl+Tab; returns its word list.
  HWND OpenWatchPage() {
    PostMessageW(frame, WM_COMMAND, ID_SETTINGS_OPTIONS, 0);
    sheet = WaitForDialog(tarvo, Captioned(Sj("ｵﾌﾟｼｮﾝ")));
    if (!sheet) return nullptr;
    for (int page = 0; page < 9; ++page) {
      const auto current = [&] {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
      };
      const HWND before = current();
      PressKey(VK_TAB, {VK_CONTROL});
      if (!WaitFor([&] { return current() != before; })) return nullptr;
    }
    HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return GetDlgItem(page, IDC_WATCH_WORDS);
  }
  // The text of a control of the program, as it holds it.
  static std::wstring WideText(HWND control) {
    wchar_t buffer[256] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer),
                             SMTO_NORMAL, 5000, &copied))
      return {};
    return std::wstring(buffer, copied < 256 ? copied : 255);
  }
  bool TitleIs(const std::string& title) const {
    return WaitFor([&] { return WindowTextSjis(frame) == title; });
  }

  HWND sheet = nullptr;
};

TEST_F(Watch, AWordMarksItsLineTellsWhileAwayAndIsGoneToWithCtrlShiftN) {
  // The word typed into the entry dialog, reached with the page's mnemonic.
  HWND words = OpenWatchPage();
  ASSERT_TRUE(words) << "the watch page was not reached with Ctrl+Tab";
  PressKey('A', {VK_MENU});
  HWND entry = WaitForDialog(tarvo, Captioned(Sj("注目する言葉の追加")));
  ASSERT_TRUE(entry);
  TypeText("taro");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(entry); }));
  ASSERT_TRUE(WaitFor([&] { return ListBoxItems(words) == std::vector<std::string>{"taro"}; }));
  SaveScreenshotOncePainted(L"watch_page.bmp", {frame, sheet});
  PressKey(VK_RETURN);  // OK
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));

  // Another program in front: a line naming the word counts in the title.
  ASSERT_TRUE(MakeForeground(peer.Frame()));
  DeliverLines({"(1,jiro)hello TARO", "(2,aki)nothing here",
                Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"), Sj("お元気ですか？")});
  EXPECT_TRUE(TitleIs("(2) Tarvo95")) << WindowTextSjis(frame);
  const PaneRows rows = PaneRows::Of(parts.livePane);
  auto marked = [&](int row) { return Contains(ScreenShot(rows.Band(row)).Pixels(), kWatchBack); };
  EXPECT_TRUE(WaitFor([&] { return marked(0) && marked(2) && marked(3); }));
  EXPECT_FALSE(marked(1));
  SaveScreenshotOncePainted(L"watch_chat.bmp", {frame});

  // Coming back clears the title; the lines stay to be gone to.
  ASSERT_TRUE(MakeForeground(frame));
  EXPECT_TRUE(TitleIs("Tarvo95")) << WindowTextSjis(frame);
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(parts.statusBar, kWatchPane) == Sj("注目 2"); }))
      << StatusPaneText(parts.statusBar, kWatchPane);

  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
  PressKey('N', {VK_CONTROL, VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.backPane; }))
      << "the back-scroll pane did not open";
  Settle();
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == "(1,jiro)hello TARO"; }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(parts.statusBar, kWatchPane) == Sj("注目 1"); }))
      << StatusPaneText(parts.statusBar, kWatchPane);

  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Watch", L"Word0"), "taro");
  EXPECT_EQ(profile::ReadInt(L"Watch", L"Page Send"), 1u);

  ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
  words = OpenWatchPage();
  ASSERT_TRUE(words);
  EXPECT_EQ(ListBoxItems(words), std::vector<std::string>{"taro"});
  PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
}

TEST_F(Watch, AWordWithACharacterShiftJisLacksIsRefusedAndNothingOfItIsAdded) {
  HWND words = OpenWatchPage();
  ASSERT_TRUE(words) << "the watch page was not reached with Ctrl+Tab";
  PressKey('A', {VK_MENU});
  HWND entry = WaitForDialog(tarvo, Captioned(Sj("注目する言葉の追加")));
  ASSERT_TRUE(entry);
  HWND edit = GetDlgItem(entry, IDC_ADD_WATCH_WORD_TEXT);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(entry) == edit; }));
  // Typed as characters, as an input method or a paste would put them in. Each refused word is
  // left selected, so the next one typed replaces it.
  for (const char* word : {"taro한", "😀", "à"}) {
    TypeText(word);
    ASSERT_TRUE(WaitFor([&] { return WideText(edit) == WideFromUtf8(word); })) << word;
    PressKey(VK_RETURN);
    HWND error = WaitForDialog(tarvo, [&](HWND d) { return d != sheet && d != entry; });
    ASSERT_TRUE(error) << word << " was not refused";
    EXPECT_EQ(WindowTextSjis(error), "Tarvo95");
    EXPECT_EQ(WindowTextSjis(GetDlgItem(error, 0xFFFF)),
              Sj("Shift-JIS で表せない文字が含まれているため、注目する言葉にできません。"));
    if (word[0] == 't') SaveScreenshotOncePainted(L"watch_word_refused.bmp", {sheet, entry, error});
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(error); }));
    ASSERT_TRUE(IsWindow(entry));
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(entry) == edit; }));
  }
  TypeText("taro");
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(edit) == "taro"; })) << WindowTextSjis(edit);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(entry); }));
  // The refused words would have come first.
  EXPECT_TRUE(WaitFor([&] { return ListBoxItems(words) == std::vector<std::string>{"taro"}; }));
  PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
}

TEST_F(Watch, ALineComeWhileTheLogSearchIsInFrontWaitsForCtrlShiftN) {
  // A received PAGE is watched from the start, with no word set.
  const std::string header = Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－");
  PressKey('G', {VK_CONTROL, VK_SHIFT});
  HWND search = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
  ASSERT_TRUE(search);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == search; }));
  DeliverLines({"(1,jiro)hello", header, Sj("お元気ですか？")});
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(parts.statusBar, kWatchPane) == Sj("注目 1"); }))
      << StatusPaneText(parts.statusBar, kWatchPane);
  // The user is at the program: the title and the taskbar tell nothing.
  EXPECT_EQ(WindowTextSjis(frame), "Tarvo95");

  PostMessageW(search, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(search); }));
  ASSERT_TRUE(MakeForeground(frame));
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
  PressKey('N', {VK_CONTROL, VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.backPane; }))
      << "the back-scroll pane did not open";
  Settle();
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == header; }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  EXPECT_TRUE(WaitFor([&] { return StatusPaneText(parts.statusBar, kWatchPane).empty(); }))
      << StatusPaneText(parts.statusBar, kWatchPane);
}

}  // namespace
}  // namespace tarvo::e2e
