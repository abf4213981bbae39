// The function key bar as the user meets it: F1 to F12 with Shift and Ctrl insert or send their
// texts or run their macros, the keys can be clicked, and the sheet of the Settings menu changes
// them for good. Also the idle watchdog and the periodic senders, which send texts on their own.
#include "core/input/function_keys.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class FunctionKeys : public ChatWindowTest {
 protected:
  // Settings written to the profile between an end and a new start: the program writes its own
  // back when it ends, so they go in after that, and are read at the start.
  void Restart(const std::function<void()>& configure = {}) {
    ASSERT_TRUE(CloseTarvo());
    if (configure) configure();
    ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
    ASSERT_TRUE(MakeForeground(frame));
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
    sentAtStart = peer.SentTexts().size();
  }
  void SetText(const wchar_t* key, std::string_view utf8) {
    profile::WriteString(L"Function Key", key, WideFromUtf8(utf8));
  }

  HWND Bar() const {
    for (HWND w : Descendants(frame))
      if (GetDlgCtrlID(w) == IDW_FUNCTION_KEY_BAR) return w;
    return nullptr;
  }
  // Key `key`'s rectangle on the screen, laid out as the bar lays it out.
  RECT KeyOnScreen(int key, int keyMode = 2) const {
    RECT client{};
    GetClientRect(Bar(), &client);
    const int keyHeight = client.bottom - 2 - 2;  // the top border and the gaps around the keys
    const KeyLayout layout = LayoutKeys(client.right, keyHeight, keyMode);
    const Rect& r = layout.rects[static_cast<std::size_t>(key)];
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(Bar(), nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }

  std::string InputLine() const { return WindowTextSjis(parts.inputEdit); }
  // Nothing went to the terminal before a marker line typed now into the emptied input line;
  // false when the marker is not the next text sent.
  bool NothingSentBeforeMarker(std::size_t alreadySent) {
    SendMessageW(parts.inputEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    TypeText("marker");
    PressKey(VK_RETURN);
    if (!WaitFor([&] { return SentSinceStart().size() > alreadySent; })) return false;
    return SentSinceStart().size() == alreadySent + 1 && SentSinceStart().back() == "marker\r";
  }
};

TEST_F(FunctionKeys, BanksInsertOrSendTheirTextsAndMacrosRunTheirCommands) {
  ASSERT_NO_FATAL_FAILURE(Restart([&] {
    SetText(L"Text F2", "/U\\r");
    SetText(L"Text B10", "#BackScroll");
  }));
  ASSERT_TRUE(Bar());

  // F1 and Shift+F1 put their texts into the input line.
  PressKey(VK_F1);
  EXPECT_TRUE(WaitFor([&] { return InputLine() == "(^_^)"; })) << InputLine();
  PressKey(VK_F1, {VK_SHIFT});
  EXPECT_TRUE(WaitFor([&] { return InputLine() == "(^_^)(;_;)"; })) << InputLine();
  EXPECT_TRUE(NothingSentBeforeMarker(0));
  EXPECT_TRUE(WaitFor([&] { return InputLine().empty(); }));

  // A text ending in backslash and r goes out at once, as its bytes.
  PressKey(VK_F2);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 2; }));
  EXPECT_EQ(SentSinceStart()[1], "/U\r");

  // Shift+F10, a system key for the platform, runs its macro: the back-scroll pane opens.
  PressKey(VK_F10, {VK_SHIFT});
  EXPECT_TRUE(WaitFor([&] {
    RECT r{};
    GetClientRect(parts.backPane, &r);
    return r.bottom > 0;
  }));
}

TEST_F(FunctionKeys, HiddenKeysStillActAndF10IsTheBarsWhileAltF4StillCloses) {
  ASSERT_NO_FATAL_FAILURE(Restart([&] {
    profile::WriteInt(L"Function Key", L"Keys", 0);  // 8 keys shown
    SetText(L"Text F9", "nine\\r");
    SetText(L"Text F10", "ten\\r");
  }));
  PressKey(VK_F9);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }));
  EXPECT_EQ(SentSinceStart()[0], "nine\r");
  // F10 sends its text; the menu bar does not take the keys that follow.
  PressKey(VK_F10);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 2; }));
  EXPECT_EQ(SentSinceStart()[1], "ten\r");
  EXPECT_TRUE(NothingSentBeforeMarker(2));

  PressKey(VK_F4, {VK_MENU});
  DWORD code = 0;
  EXPECT_TRUE(tarvo.WaitExit(20000, &code)) << "Alt+F4 did not close the window";
}

TEST_F(FunctionKeys, AClickSendsOnlyWhenReleasedOnTheKey) {
  ASSERT_NO_FATAL_FAILURE(Restart([&] { SetText(L"Text F3", "three\\r"); }));
  const RECT key = KeyOnScreen(2);
  const POINT centre{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
  HWND bar = Bar();

  // Pressed, dragged off and let go there: nothing.
  MouseTo(centre);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == bar; }))
      << "key at " << key.left << "," << key.top << "-" << key.right << "," << key.bottom
      << "; under the point: " << Utf8FromWide(ClassNameOf(WindowFromPoint(centre))) << "; capture "
      << CaptureOfThread(frame) << " bar " << bar;
  MouseTo(POINT{centre.x, key.bottom + 80});
  MouseButton(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == nullptr; }));
  EXPECT_TRUE(NothingSentBeforeMarker(0));

  // Pressed and let go on the key: sent. This second press comes soon after the first, at the
  // same place: a double click for the platform, which is a press like any.
  MouseTo(centre);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == bar; }));
  MouseButton(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 2; }));
  EXPECT_EQ(SentSinceStart()[1], "three\r");
}

TEST_F(FunctionKeys, TheSheetChangesAKeyAtOnceAndForGood) {
  const RECT key = KeyOnScreen(0);
  const ScreenShot before(key);
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_FUNCTION_KEYS, 0);
  HWND sheet = WaitForDialog(tarvo, Captioned(Sj("ﾌｧﾝｸｼｮﾝｷｰ")));
  ASSERT_TRUE(sheet);
  HWND caption = nullptr, text = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND w : Descendants(sheet)) {
      if (!IsWindowVisible(w)) continue;
      if (GetDlgCtrlID(w) == IDC_FKEY_CAPTION1) caption = w;
      if (GetDlgCtrlID(w) == IDC_FKEY_TEXT1) text = w;
    }
    return caption && text;
  }));
  // Apply wakes with the first change, not with the page filling its boxes.
  HWND apply = GetDlgItem(sheet, 0x3021);
  EXPECT_FALSE(IsWindowEnabled(apply));
  SendMessageW(caption, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"HI"));
  EXPECT_TRUE(IsWindowEnabled(apply));
  SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello\\r"));
  // Apply: the bar shows the new caption while the sheet is still open.
  SendMessageW(sheet, PSM_APPLY, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !(ScreenShot(key) == before); }))
      << "the key still shows its old caption";
  // Cancel after Apply keeps what was applied.
  PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));

  PressKey(VK_F1);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }));
  EXPECT_EQ(SentSinceStart()[0], "hello\r");

  // Kept in the profile at exit, and there again after a restart.
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(profile::ReadString(L"Function Key", L"Caption F1"), "HI");
  EXPECT_EQ(profile::ReadString(L"Function Key", L"Text F1"), "hello\\r");
  PressKey(VK_F1);
  ASSERT_TRUE(WaitFor([&] { return SentSinceStart().size() == 1; }));
  EXPECT_EQ(SentSinceStart()[0], "hello\r");
}

TEST_F(FunctionKeys, EightKeysAppliedShowAtOnceAndStay) {
  // Where the twelfth key is drawn now: with eight keys the bar draws something else there.
  const ScreenShot twelfth(KeyOnScreen(11));
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_FUNCTION_KEYS, 0);
  HWND sheet = WaitForDialog(tarvo, Captioned(Sj("ﾌｧﾝｸｼｮﾝｷｰ")));
  ASSERT_TRUE(sheet);
  SendMessageW(sheet, PSM_SETCURSEL, 4, 0);  // 表示
  HWND eight = WaitForVisibleControl(sheet, IDC_FKEY_COUNT8);
  ASSERT_TRUE(eight);
  SendMessageW(eight, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, 0x3021))) << "the choice did not wake Apply";
  SendMessageW(sheet, PSM_APPLY, 0, 0);
  // At once, with the sheet still open.
  EXPECT_TRUE(WaitFor([&] { return !(ScreenShot(KeyOnScreen(11)) == twelfth); }))
      << "the bar still shows twelve keys";
  PostMessageW(sheet, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Function Key", L"Keys"), std::optional<DWORD>(0));
}

TEST_F(FunctionKeys, CancelLeavesTheKeysAsTheyWere) {
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_FUNCTION_KEYS, 0);
  HWND sheet = WaitForDialog(tarvo);
  ASSERT_TRUE(sheet);
  HWND text = WaitForVisibleControl(sheet, IDC_FKEY_TEXT1);
  ASSERT_TRUE(text);
  SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed\\r"));
  PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
  PressKey(VK_F1);
  EXPECT_TRUE(WaitFor([&] { return InputLine() == "(^_^)"; })) << InputLine();
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Function Key", L"Text F1"), "(^_^)");
}

// A suite of its own, for its minute and a quarter: the watchdog at one minute, delayed by a key
// in the main window and by a key in a modal dialog, and sender 1 at one minute regardless. That
// both repeat every period is shown by the timers' unit tests.
class IdleTimers : public FunctionKeys {};

TEST_F(IdleTimers, TimersSendOnTheirOwnAndKeysDelayTheWatchdog) {
  ASSERT_NO_FATAL_FAILURE(Restart([] {
    profile::WriteInt(L"Timer", L"Watch Dog Time", 1);
    profile::WriteInt(L"Timer", L"Watch Dog Timer Enable", 1);
    profile::WriteString(L"Timer", L"Watch Dog Text", L"/OFF\\r");
  }));
  // Sender 1 is set on the timer page of the options sheet: it counts from when it is applied.
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_OPTIONS, 0);
  HWND sheet = WaitForDialog(tarvo, Captioned(Sj("ｵﾌﾟｼｮﾝ")));
  ASSERT_TRUE(sheet);
  SendMessageW(sheet, PSM_SETCURSEL, 8, 0);
  HWND enable = nullptr, minutes = nullptr, text = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND w : Descendants(sheet)) {
      if (!IsWindowVisible(w)) continue;
      if (GetDlgCtrlID(w) == IDC_PERIODIC1_ENABLE) enable = w;
      if (GetDlgCtrlID(w) == IDC_PERIODIC1_MINUTES) minutes = w;
      if (GetDlgCtrlID(w) == IDC_PERIODIC1_TEXT) text = w;
    }
    return enable && minutes && text;
  }));
  SendMessageW(enable, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(GetParent(enable), WM_COMMAND, MAKEWPARAM(IDC_PERIODIC1_ENABLE, BN_CLICKED),
               reinterpret_cast<LPARAM>(enable));
  SendMessageW(minutes, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
  SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"/U\\r"));
  const ULONGLONG applied = GetTickCount64();
  PostMessageW(sheet, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));

  const ULONGLONG start = GetTickCount64();
  auto at = [&](ULONGLONG ms) { WaitFor([&] { return GetTickCount64() >= start + ms; }, 200000); };
  auto sent = [&](const char* what) {
    for (const auto& s : SentSinceStart())
      if (s == what) return true;
    return false;
  };
  at(5000);
  PressKey(VK_SHIFT);  // a key in the main window
  at(15000);
  PressKey('H', {VK_CONTROL});
  HWND dialog = WaitForDialog(tarvo);
  ASSERT_TRUE(dialog);
  const ULONGLONG lastKey = GetTickCount64();
  PressKey(VK_DOWN);  // a key in the handle list, a modal dialog
  ASSERT_TRUE(PostedMessagesHandled());
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // Sender 1 goes a minute after it was applied, keys or not.
  ASSERT_TRUE(WaitFor([&] { return sent("/U\r"); }, 120000));
  EXPECT_GE(GetTickCount64() + 1000, applied + 60000) << "the sender came before its minute";
  // The watchdog's text comes a minute after the last key, not a minute after the start. Its
  // notice shows from when it fired for a few seconds; the text may reach the terminal at any
  // time in them (later when the terminal is slow to answer), so the pane is watched all along
  // rather than read once the text is there.
  const std::string notice = Sj("無操作監視ﾀｲﾏがﾀｲﾑｱｯﾌﾟしました。");
  ULONGLONG fired = 0;
  bool noticed = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        noticed = noticed || StatusText() == notice;
        const bool there = sent("/OFF\r");
        if ((noticed || there) && fired == 0) fired = GetTickCount64();
        return noticed && there;
      },
      120000))
      << (noticed ? "the watchdog's text never came" : "the watchdog's notice never showed");
  EXPECT_GE(fired + 1000, lastKey + 60000) << "the watchdog came before a minute had passed";
  EXPECT_TRUE(WaitForStatus(Sj("ﾚﾃﾞｨ"), 8000));
  const std::vector<std::string> all = SentSinceStart();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], "/U\r");
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Timer", L"Periodic Timer1 Enable"), 1u);
  EXPECT_EQ(profile::ReadString(L"Timer", L"Periodic Text1"), "/U\\r");
}

}  // namespace
}  // namespace tarvo::e2e
