// The options sheet as the user meets it: each page's change shows in what the program does at
// once and is in the profile after exit; Cancel changes nothing; the colours, the font, and a
// log-off while the sheet is open.
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class Options : public ChatWindowTest {
 protected:
  void OpenSheet() {
    PostMessageW(frame, WM_COMMAND, ID_SETTINGS_OPTIONS, 0);
    sheet = WaitForDialog(tarvo, Captioned(Sj("ｵﾌﾟｼｮﾝ")));
    ASSERT_TRUE(sheet);
  }
  // Makes page `index` current and returns its control `id`.
  HWND Control(int index, int id) {
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return WaitForVisibleControl(sheet, id);
  }
  static void SetText(HWND w, const std::string& sjis) {
    const std::wstring text = WideFromSjis(sjis);
    SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static void Click(HWND control) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
  }
  void Apply() { SendMessageW(sheet, PSM_APPLY, 0, 0); }
  void Close(UINT button) {
    PostMessageW(sheet, WM_COMMAND, button, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
  }
  void Screenshot(const wchar_t* name) {
    SaveScreenshotOncePainted(name, {frame, sheet, FindDialog(tarvo)});
  }
  double BlackShare(HWND pane) const {
    const ScreenShot shot(WindowRect(pane));
    std::size_t black = 0;
    for (COLORREF p : shot.Pixels()) black += p == RGB(0, 0, 0);
    return shot.Pixels().empty() ? 0 : static_cast<double>(black) / shot.Pixels().size();
  }
  std::vector<std::string> SentSinceStart() const {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
  }

  // The distance between the tops of the last two rows of text painted in a pane (the newest
  // rows are at its bottom): its row height as the screen shows it; 0 with fewer than two rows.
  static int RowPitch(HWND pane) {
    RECT r;
    GetClientRect(pane, &r);
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const ScreenShot shot(r);
    const int width = r.right - r.left;
    const auto& px = shot.Pixels();
    if (width <= 0 || px.empty()) return 0;
    const COLORREF back = px.back();  // the bottom right corner holds no text
    std::vector<int> starts;
    bool inkAbove = false;
    for (std::size_t y = 0; y * width < px.size(); ++y) {
      bool ink = false;
      for (int x = 0; x < width && !ink; ++x) ink = px[y * width + x] != back;
      if (ink && !inkAbove) starts.push_back(static_cast<int>(y));
      inkAbove = ink;
    }
    return starts.size() < 2 ? 0 : starts[starts.size() - 1] - starts[starts.size() - 2];
  }

  HWND sheet = nullptr;
};

TEST_F(Options, EveryPageLooksFinishedAndTheTimerMinutesStayWithinOneToSixty) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  const int pages[] = {IDC_BEGIN_SEND_TEXT, IDC_LOG_FILE_NAME,  IDC_HIDDEN_HANDLES,
                       IDC_HIDDEN_IDS,      IDC_TOP_SPACE_SEND, IDC_TOP_SPACE_SEND,
                       IDC_HELPER_FORMAT0,  IDC_COLOR_SAMPLE,   IDC_WATCHDOG_TEXT};
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(Control(i, pages[i])) << "page " << i;
    ASSERT_TRUE(RoundTrip(sheet));
    Screenshot((L"options_page" + std::to_wstring(i) + L".bmp").c_str());
  }
  HWND minutes = Control(8, IDC_WATCHDOG_MINUTES);
  for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
           {"99999", "60"}, {"0", "1"}, {"", "1"}, {"75", "60"}, {"7", "7"}}) {
    SetText(minutes, typed);
    EXPECT_EQ(WindowTextSjis(minutes), shown) << typed;
  }
  HWND enable = Control(8, IDC_PERIODIC1_ENABLE);
  SendMessageW(enable, BM_SETCHECK, BST_CHECKED, 0);
  Click(enable);
  EXPECT_TRUE(IsWindowEnabled(Control(8, IDC_PERIODIC1_MINUTES)));
  SetText(Control(8, IDC_PERIODIC1_MINUTES), "0");
  SetText(Control(8, IDC_PERIODIC1_TEXT), "tick\\r");
  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Timer", L"Watch Dog Time"), 7u);
  EXPECT_EQ(profile::ReadInt(L"Timer", L"Periodic Time1").value_or(0), 1u);
}

TEST_F(Options, AppliedChangesActAtOnceAndStayAfterExit) {
  ASSERT_EQ(peer.Deliver("(1,aki)hello\r\n"), 1);
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  // The exit text, sent when the program ends.
  SetText(Control(0, IDC_EXIT_SEND_TEXT), "bye now\\r");
  // A log folder typed without its separator: the next log starts there.
  const std::wstring newLogs = folder.MakeFolder(L"newlogs");
  SetText(Control(1, IDC_LOG_FOLDER), SjisFromWide(newLogs));
  // Each line logged from now on begins with its time.
  HWND times = Control(1, IDC_LOG_LINE_TIMES);
  EXPECT_EQ(SendMessageW(times, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "off unless chosen";
  SendMessageW(times, BM_CLICK, 0, 0);
  // A hidden handle added with the entry dialog.
  PostMessageW(GetParent(Control(2, IDC_ADD)), WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(2, IDC_ADD)));
  HWND entry = WaitForDialog(tarvo, Captioned(Sj("表示しないﾊﾝﾄﾞﾙの追加")));
  ASSERT_TRUE(entry);
  Screenshot(L"options_add_handle.bmp");
  SetText(GetDlgItem(entry, IDC_ADD_HANDLE_TEXT), "bob");
  PostMessageW(entry, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(entry); }));
  EXPECT_EQ(SendMessageW(Control(2, IDC_HIDDEN_HANDLES), LB_GETCOUNT, 0, 0), 1);
  // Shift+Enter makes a SEND; the PAGE page then cannot take it.
  HWND shift = Control(5, IDC_SHIFT_SEND);
  SendMessageW(shift, BM_SETCHECK, BST_CHECKED, 0);
  Click(shift);
  EXPECT_FALSE(IsWindowEnabled(Control(4, IDC_SHIFT_SEND)));
  SetText(Control(6, IDC_HELPER_FORMAT0), "/HELP %j");
  Apply();
  ASSERT_NO_FATAL_FAILURE(Close(IDCANCEL));  // Cancel after Apply keeps what was applied

  // The hidden handle feeds the handle list no more.
  ASSERT_EQ(peer.Deliver("(1,bob)hi\r\n(2,cat)hey\r\n"), 1);
  ASSERT_TRUE(RoundTrip(frame));
  PostMessageW(frame, WM_COMMAND, ID_VIEW_HANDLE_LIST, 0);
  HWND handles = WaitForDialog(tarvo, Captioned(Sj("ﾊﾝﾄﾞﾙﾘｽﾄ")));
  ASSERT_TRUE(handles);
  // aki, cat and the fixed handle; no bob.
  EXPECT_EQ(SendMessageW(GetDlgItem(handles, IDC_HANDLE_LIST), LB_GETCOUNT, 0, 0), 3);
  PostMessageW(handles, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(handles); }));

  // Shift+Enter now opens the SEND list.
  ASSERT_TRUE(MakeForeground(frame));
  SetText(parts.inputEdit, "to send");
  PressKey(VK_RETURN, {VK_SHIFT});
  HWND sends = WaitForDialog(tarvo, Captioned(Sj("SENDﾘｽﾄ")));
  ASSERT_TRUE(sends);
  PostMessageW(sends, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(sends); }));

  // The log switched off and on starts its next file in the new folder.
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG, 0);
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG, 0);
  ASSERT_TRUE(PostedMessagesHandled());
  ASSERT_EQ(peer.Deliver("(2,cat)logged\r\n"), 1);
  ASSERT_TRUE(RoundTrip(frame));
  ASSERT_TRUE(CloseTarvo());
  const std::vector<std::wstring> newFiles = ListFiles(newLogs, L"*.log");
  ASSERT_EQ(newFiles.size(), 1u);
  const std::string logged = ReadFileBytes(newFiles[0]).value_or("");
  const std::size_t line = logged.find("\r\n") + 2;  // after the start line
  ASSERT_GT(logged.size(), line + 9) << logged;
  EXPECT_EQ(logged[line + 2], ':') << logged;
  EXPECT_EQ(logged.substr(line + 8, 16), "\t(2,cat)logged\r\n") << logged;
  ASSERT_FALSE(peer.SentTexts().empty());
  EXPECT_EQ(peer.SentTexts().back(), "bye now\r");
  EXPECT_EQ(profile::ReadString(L"Begin & Exit", L"Exit Send Text"), "bye now\\r");
  EXPECT_EQ(profile::ReadString(L"Log File", L"Folder"), SjisFromWide(newLogs) + "\\");
  EXPECT_EQ(profile::ReadInt(L"Log File", L"Line Times"), 1u);
  EXPECT_EQ(profile::ReadString(L"No View", L"Handle0"), "bob");
  EXPECT_EQ(profile::ReadInt(L"Send Settings", L"Shift Send"), 1u);
  EXPECT_EQ(profile::ReadString(L"Helper", L"Format0"), "/HELP %j");
}

// Apply wakes when the user changes a control that holds a setting, on every page, and not when
// the pages fill their controls as they are shown.
TEST_F(Options, EveryControlThatHoldsASettingEnablesApply) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  HWND apply = GetDlgItem(sheet, 0x3021);  // the sheet's Apply button
  ASSERT_TRUE(apply);
  for (int page = 0; page < 11; ++page) {
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
    ASSERT_TRUE(RoundTrip(sheet));
  }
  EXPECT_FALSE(IsWindowEnabled(apply)) << "showing the pages changed something";

  enum How { kType, kClick, kChoose };
  const struct {
    int page;
    int id;
    How how;
  } controls[] = {
      {0, IDC_BEGIN_SEND_TEXT, kType},
      {0, IDC_EXIT_SEND_TEXT, kType},
      {1, IDC_LOG_FILE_NAME, kType},
      {1, IDC_LOG_FILE_EXT, kType},
      {1, IDC_LOG_FOLDER, kType},
      {1, IDC_LOG_BACKLOG_LINES, kType},
      {1, IDC_LOG_LINE_TIMES, kClick},
      {2, IDC_PREFIX, kType},
      {2, IDC_SUFFIX, kType},
      {2, IDC_FIXED_HANDLE, kType},
      {2, IDC_COMPLETION_SUFFIX, kType},
      {4, IDC_TOP_SPACE_SEND, kClick},
      {4, IDC_AUTO_SETTING, kClick},
      {4, IDC_SUFFIX, kType},
      {5, IDC_CTRL_SEND, kClick},
      {5, IDC_PREFIX, kType},
      {6, IDC_HELPER_FORMAT0, kType},
      {6, IDC_HELPER_FORMAT0 + 6, kType},
      {8, IDC_WATCHDOG_MINUTES, kType},
      {8, IDC_PERIODIC2_ENABLE, kClick},
      {8, IDC_PERIODIC1_TEXT, kType},
      {9, IDC_WATCH_PRIVATE, kClick},
      {9, IDC_WATCH_TASKBAR, kClick},
      {9, IDC_WATCH_SOUND, kClick},
      {9, IDC_WATCH_SOUND_FILE, kType},
      {10, IDC_DISPLAY_LINK_OPEN, kChoose},
      {10, IDC_DISPLAY_LINE_TIME, kChoose},
      {10, IDC_DISPLAY_ANNOUNCE, kChoose},
  };
  HWND marked = nullptr;  // the page the last control marked
  for (const auto& c : controls) {
    SCOPED_TRACE("page " + std::to_string(c.page) + ", control " + std::to_string(c.id));
    HWND control = Control(c.page, c.id);
    ASSERT_TRUE(control);
    // Back to nothing changed, so that each control shows its own mark.
    if (marked) SendMessageW(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(marked), 0);
    marked = GetParent(control);
    ASSERT_FALSE(IsWindowEnabled(apply));
    if (c.how == kType) {
      // A text other than the one there, which every box takes (leaving the page checks it).
      SetText(control, WindowTextSjis(control) == "1" ? "2" : "1");
    } else if (c.how == kClick) {
      SendMessageW(control, BM_CLICK, 0, 0);
    } else {
      // Another entry, chosen as the user's choice tells the page.
      const LRESULT chosen = SendMessageW(control, CB_GETCURSEL, 0, 0);
      SendMessageW(control, CB_SETCURSEL, chosen == 0 ? 1 : 0, 0);
      SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(c.id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
    }
    EXPECT_TRUE(IsWindowEnabled(apply));
  }
  Screenshot(L"options_display.bmp");
  ASSERT_NO_FATAL_FAILURE(Close(IDCANCEL));
}

// A page changed by the keyboard takes the focus out of the page it hides, where typing would go
// on unseen: the tabs hold it, as after a click on one.
TEST_F(Options, CtrlTabLeavesTheFocusOnTheTabsNotInTheHiddenPage) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  HWND tabs = FindDescendant(sheet, WC_TABCONTROLW);
  ASSERT_TRUE(tabs);
  auto page = [&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0); };
  HWND begin = Control(0, IDC_BEGIN_SEND_TEXT);
  ASSERT_TRUE(begin);
  const std::string text = WindowTextSjis(begin);
  ClickWindow(begin);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(sheet) == begin; }));

  PressKey(VK_TAB, {VK_CONTROL});
  ASSERT_TRUE(WaitFor([&] { return page() == 1; }));
  EXPECT_TRUE(WaitFor([&] { return FocusOfThread(sheet) == tabs; }))
      << "the focus is on control " << GetDlgCtrlID(FocusOfThread(sheet));
  Screenshot(L"options_ctrl_tab.bmp");
  // A digit is nobody's mnemonic. Going back to the first page shows it handled.
  TypeText("7");
  PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return page() == 0; }));
  EXPECT_EQ(WindowTextSjis(begin), text) << "the typing went into the hidden page";
  EXPECT_EQ(FocusOfThread(sheet), tabs);
  ASSERT_NO_FATAL_FAILURE(Close(IDCANCEL));
}

TEST_F(Options, TheExtensionTakesThreeBytesAsTypedAndTheFolderChooserOpensAndCancels) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  HWND ext = Control(1, IDC_LOG_FILE_EXT);
  auto type = [&](const std::wstring& text) {
    SetText(ext, "");
    for (wchar_t c : text) SendMessageW(ext, WM_CHAR, c, 1);
    return WindowTextSjis(ext);
  };
  EXPECT_EQ(type(L"htmlx"), "htm");
  EXPECT_EQ(type(WideFromUtf8("拡張子")), Sj("拡")) << "a second kanji would make four bytes";
  EXPECT_EQ(type(L"htmlx"), "htm");

  // The folder chooser opens from its button; Cancel leaves the folder and comes back to it.
  HWND folderEdit = Control(1, IDC_LOG_FOLDER);
  const std::string folderBefore = WindowTextSjis(folderEdit);
  HWND browse = Control(1, IDC_LOG_FOLDER_BROWSE);
  PostMessageW(GetParent(browse), WM_COMMAND, MAKEWPARAM(IDC_LOG_FOLDER_BROWSE, BN_CLICKED),
               reinterpret_cast<LPARAM>(browse));
  HWND chooser = WaitForDialog(tarvo, [&](HWND d) { return d != sheet && IsWindowVisible(d); });
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(RoundTrip(chooser));
  Screenshot(L"options_folder_chooser.bmp");
  PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(chooser); }));
  EXPECT_TRUE(WaitFor([&] { return FocusOfThread(sheet) == folderEdit; }));
  EXPECT_EQ(WindowTextSjis(folderEdit), folderBefore);
  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Log File", L"File Ext"), "htm");
}

TEST_F(Options, HiddenIdsAreCheckedAndUpperCasedAndBothHiddenListsDelete) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  // The handle page: Delete with no selection changes nothing but enables Apply.
  HWND handles = Control(2, IDC_HIDDEN_HANDLES);
  HWND applyButton = GetDlgItem(sheet, 0x3021);  // the sheet's Apply button
  ASSERT_FALSE(IsWindowEnabled(applyButton)) << "nothing changed yet";
  Click(Control(2, IDC_DELETE));
  EXPECT_TRUE(ListBoxItems(handles).empty());
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(applyButton) != FALSE; }));

  auto addId = [&](const std::wstring& typed) -> HWND {
    HWND add = Control(3, IDC_ADD);
    PostMessageW(GetParent(add), WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
                 reinterpret_cast<LPARAM>(add));
    HWND entry = WaitForDialog(tarvo, Captioned(Sj("表示しないIDの追加")));
    if (!entry) return nullptr;
    HWND edit = GetDlgItem(entry, IDC_ADD_ID_TEXT);
    for (wchar_t c : typed) SendMessageW(edit, WM_CHAR, c, 1);
    PostMessageW(entry, WM_COMMAND, IDOK, 0);
    return entry;
  };
  // A digit among the letters: refused in a box captioned with the program's name, and the
  // entry stays open.
  HWND entry = addId(L"ab123456");
  ASSERT_TRUE(entry);
  HWND error = WaitForDialog(tarvo, [&](HWND d) { return d != sheet && d != entry; });
  ASSERT_TRUE(error);
  EXPECT_EQ(WindowTextSjis(error), "Tarvo95");
  EXPECT_EQ(WindowTextSjis(GetDlgItem(error, 0xFFFF)).substr(0, 20), Sj("IDの入力エラーです。"));
  PostMessageW(error, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(error); }));
  ASSERT_TRUE(IsWindow(entry));
  PostMessageW(entry, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(entry); }));
  // Typed in lower case, kept in upper case, sorted.
  for (const wchar_t* id : {L"xyz12345", L"abc00001", L"mno55555"}) {
    entry = addId(id);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(entry); })) << SjisFromWide(id);
  }
  HWND ids = Control(3, IDC_HIDDEN_IDS);
  EXPECT_EQ(ListBoxItems(ids), (std::vector<std::string>{"ABC00001", "MNO55555", "XYZ12345"}));
  // Delete on the last item selects the new last one.
  SendMessageW(ids, LB_SETCURSEL, 2, 0);
  SendMessageW(GetParent(ids), WM_COMMAND, MAKEWPARAM(IDC_HIDDEN_IDS, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(ids));
  Click(Control(3, IDC_DELETE));
  EXPECT_EQ(ListBoxItems(ids), (std::vector<std::string>{"ABC00001", "MNO55555"}));
  EXPECT_EQ(SendMessageW(ids, LB_GETCURSEL, 0, 0), 1);

  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"No View", L"ID0"), "ABC00001");
  EXPECT_EQ(profile::ReadString(L"No View", L"ID1"), "MNO55555");
  EXPECT_EQ(profile::ReadString(L"No View", L"ID2"), std::nullopt);
}

TEST_F(Options, ALogFolderThatDoesNotExistIsTakenAndTheLogSaysWhereItCannotWrite) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  const std::wstring missing = folder.File(L"no such folder");
  SetText(Control(1, IDC_LOG_FOLDER), SjisFromWide(missing));
  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  // The log switched off and on starts its next file there, and cannot.
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG, 0);
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG, 0);
  ASSERT_TRUE(PostedMessagesHandled());
  ASSERT_EQ(peer.Deliver("(2,cat)lost?\r\n"), 1);
  const std::string report = Sj("ﾛｸﾞﾌｧｲﾙ ") + SjisFromWide(missing) + "\\RT";
  EXPECT_TRUE(WaitFor([&] { return StatusText().rfind(report, 0) == 0; }, 15000)) << StatusText();
  EXPECT_NE(StatusText().find(Sj("に書き込めません")), std::string::npos) << StatusText();
}

TEST_F(Options, CancelLeavesBehaviourAndProfileAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  SetText(Control(0, IDC_EXIT_SEND_TEXT), "changed\\r");
  HWND shift = Control(4, IDC_SHIFT_SEND);
  SendMessageW(shift, BM_SETCHECK, BST_CHECKED, 0);
  Click(shift);
  ASSERT_NO_FATAL_FAILURE(Close(IDCANCEL));
  ASSERT_TRUE(MakeForeground(frame));
  SetText(parts.inputEdit, "plain");
  PressKey(VK_RETURN, {VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return !SentSinceStart().empty(); }));
  EXPECT_EQ(SentSinceStart()[0], "plain\r");
  ASSERT_TRUE(CloseTarvo());
  EXPECT_NE(profile::ReadString(L"Begin & Exit", L"Exit Send Text"), "changed\\r");
  EXPECT_EQ(profile::ReadInt(L"Page Settings", L"Shift Send"), 0u);
}

TEST_F(Options, BlackBackgroundsRepaintBothPanesAndResetBringsTheDefaultsBack) {
  ASSERT_EQ(peer.Deliver("(1,aki)hello\r\n"), 1);
  Settle();
  const double before = BlackShare(parts.livePane);
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  HWND categories = Control(7, IDC_COLOR_CATEGORY);
  SendMessageW(categories, LB_SETCURSEL, 14, 0);
  Click(Control(7, IDC_COLOR_BUTTON0));
  ASSERT_TRUE(RoundTrip(sheet));
  Screenshot(L"options_colour_black.bmp");
  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  EXPECT_TRUE(WaitFor([&] { return BlackShare(parts.livePane) > 0.8; }))
      << BlackShare(parts.livePane) << " was " << before;
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  Click(Control(7, IDC_COLOR_DEFAULT));
  ASSERT_NO_FATAL_FAILURE(Close(IDOK));
  EXPECT_TRUE(WaitFor([&] { return BlackShare(parts.livePane) < 0.5; }));
  ASSERT_TRUE(CloseTarvo());
  // The default background again (black is 0), as the colour the system gives windows.
  EXPECT_EQ(profile::ReadInt(L"Color", L"Default Back"),
            std::optional<DWORD>(GetSysColor(COLOR_WINDOW)));
}

TEST_F(Options, ALargerFontMakesTheInputLineAndTheRowsTaller) {
  const std::vector<std::string> lines = {"(1,aki)HHHH", "(2,bob)HHHH", "(3,cat)HHHH"};
  DeliverLines(lines);
  // The program has painted; the display shows it once wine's drawing has reached the X server,
  // which a loaded machine may take a moment longer to do.
  int rowBefore = 0;
  ASSERT_TRUE(WaitFor([&] { return (rowBefore = RowPitch(parts.livePane)) > 0; }));
  const int before = WindowRect(parts.inputCombo).bottom - WindowRect(parts.inputCombo).top;
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_FONT, 0);
  HWND dialog =
      WaitForDialog(tarvo, [](HWND d) { return GetDlgItem(d, cmb3) != nullptr; });  // the size box
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(RoundTrip(dialog));
  Screenshot(L"options_font.bmp");
  // 20 points: rows clearly taller, and several of them still fit in the pane.
  HWND sizes = GetDlgItem(dialog, cmb3);
  const LRESULT chosen = SendMessageW(sizes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(L"20"));
  ASSERT_NE(chosen, CB_ERR);
  SendMessageW(sizes, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(sizes));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitFor([&] {
    return WindowRect(parts.inputCombo).bottom - WindowRect(parts.inputCombo).top > before;
  })) << before;
  // The chat rows on the screen: the rows painted in the new font stand further apart.
  DeliverLines(lines);
  EXPECT_TRUE(WaitFor([&] { return RowPitch(parts.livePane) > rowBefore; }))
      << RowPitch(parts.livePane) << " was " << rowBefore;
  ASSERT_TRUE(CloseTarvo());
  // The size kept is the chosen one, as the font's character height.
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(20, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  const auto size = profile::ReadInt(L"Font", L"Size");
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(static_cast<int>(*size), height);
  EXPECT_TRUE(profile::ReadString(L"Font", L"Face Name").has_value());
}

// Log-off while the sheet is open: what was applied is saved, what was only typed is not.
TEST_F(Options, ALogOffWhileTheSheetIsOpenSavesWhatWasAppliedOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  SetText(Control(0, IDC_BEGIN_SEND_TEXT), "applied\\r");
  Apply();
  SetText(Control(0, IDC_EXIT_SEND_TEXT), "typed only\\r");
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(frame, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                  10000, &answer));
  SendMessageTimeoutW(frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 15000, &answer);
  ASSERT_TRUE(tarvo.WaitExit(20000));
  EXPECT_EQ(profile::ReadString(L"Begin & Exit", L"Begin Send Text"), "applied\\r");
  // Only typed: the exit text stays the default.
  EXPECT_EQ(profile::ReadString(L"Begin & Exit", L"Exit Send Text"), "/E\\r");
}

}  // namespace
}  // namespace tarvo::e2e
