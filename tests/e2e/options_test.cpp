// The options sheet as the user meets it: each page's change shows in what the program does at
// once and is in the profile after exit; Cancel changes nothing; the colours, the font, and a
// log-off while the sheet is open.
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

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
    HWND found = nullptr;
    WaitFor([&] {
      for (HWND w : Descendants(sheet))
        if (IsWindowVisible(w) && GetDlgCtrlID(w) == id) found = w;
      return found != nullptr;
    });
    return found;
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
    if (const wchar_t* dir = _wgetenv(L"TARVO_SCREENSHOTS"))
      SaveScreen(std::wstring(dir) + L"\\" + name);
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
  EXPECT_EQ(ListFiles(newLogs, L"*.log").size(), 1u);
  ASSERT_FALSE(peer.SentTexts().empty());
  EXPECT_EQ(peer.SentTexts().back(), "bye now\r");
  EXPECT_EQ(profile::ReadString(L"Begin & Exit", L"Exit Send Text"), "bye now\\r");
  EXPECT_EQ(profile::ReadString(L"Log File", L"Folder"), SjisFromWide(newLogs) + "\\");
  EXPECT_EQ(profile::ReadString(L"No View", L"Handle0"), "bob");
  EXPECT_EQ(profile::ReadInt(L"Send Settings", L"Shift Send"), 1u);
  EXPECT_EQ(profile::ReadString(L"Helper", L"Format0"), "/HELP %j");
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
  EXPECT_NE(profile::ReadInt(L"Color", L"Default Back"), 0u);
}

TEST_F(Options, ALargerFontMakesTheInputLineAndTheRowsTaller) {
  const int before = WindowRect(parts.inputCombo).bottom - WindowRect(parts.inputCombo).top;
  PostMessageW(frame, WM_COMMAND, ID_SETTINGS_FONT, 0);
  HWND dialog =
      WaitForDialog(tarvo, [](HWND d) { return GetDlgItem(d, cmb3) != nullptr; });  // the size box
  ASSERT_TRUE(dialog);
  Screenshot(L"options_font.bmp");
  ASSERT_TRUE(RoundTrip(dialog));
  // The largest size offered.
  HWND sizes = GetDlgItem(dialog, cmb3);
  const LRESULT count = SendMessageW(sizes, CB_GETCOUNT, 0, 0);
  ASSERT_GT(count, 0);
  SendMessageW(sizes, CB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(sizes));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitFor([&] {
    return WindowRect(parts.inputCombo).bottom - WindowRect(parts.inputCombo).top > before;
  })) << before;
  ASSERT_TRUE(CloseTarvo());
  EXPECT_NE(profile::ReadInt(L"Font", L"Size").value_or(0), 0u);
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
  EXPECT_NE(profile::ReadString(L"Begin & Exit", L"Exit Send Text"), "typed only\\r");
}

}  // namespace
}  // namespace tarvo::e2e
