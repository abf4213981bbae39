// Finding a word in the kept logs: Ctrl+Shift+G opens the search over three dated logs, one of
// them held open by another program; the found lines and the unreadable file are listed, and
// Enter opens a day's log in a log window at the line, the match selected, with the find bar
// filled in below it: Enter there walks to the day's other match, Esc gives the focus back to
// the log.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

std::string Period(const char* day, const char* start, const char* end, const std::string& body) {
  return std::string("==== Start Log [") + day + " " + start +
         "] ==============================\r\n" + body + "==== End Log   [" + day + " " + end +
         "] ==============================\r\n";
}

class LogSearch : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    const std::wstring dir = logFolder + L"\\";
    ASSERT_TRUE(WriteFileBytes(
        dir + L"RT240103.log",
        Period("2024/01/03", "09:00:00", "09:30:00", Sj("(1,aki)今日もガンバ\r\n(3,yui)bye\r\n"))));
    ASSERT_TRUE(WriteFileBytes(dir + L"RT240102.log",
                               Period("2024/01/02", "20:00:00", "21:00:00", Sj("ガンバ\r\n"))));
    ASSERT_TRUE(WriteFileBytes(dir + L"RT240101.log",
                               Period("2024/01/01", "10:00:00", "11:00:00",
                                      Sj("(3,yui)ｶﾞﾝﾊﾞ１\r\nfiller\r\n(2,ken)ｶﾞﾝﾊﾞって\r\n"))));
    // Not a name the log pattern makes: never searched.
    ASSERT_TRUE(WriteFileBytes(dir + L"notes.txt", Sj("ガンバ\r\n")));
    // Another program holds this day's log open and lets nobody read it.
    held = CreateFileW((dir + L"RT240102.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    StartPeer();
    StartTarvoInFront();
  }
  void TearDown() override {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  }

  std::vector<std::vector<std::string>> Results() const {
    std::vector<std::vector<std::string>> rows;
    const LRESULT n = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
      rows.push_back({ListViewText(list, static_cast<int>(i), 0),
                      ListViewText(list, static_cast<int>(i), 1),
                      ListViewText(list, static_cast<int>(i), 2)});
    return rows;
  }

  HANDLE held = INVALID_HANDLE_VALUE;
  HWND dialog = nullptr;
  HWND list = nullptr;
};

TEST_F(LogSearch, ListsTheLinesFoundAndTheUnreadableFileAndEnterOpensTheLogAtTheLine) {
  PressKey('G', {VK_CONTROL, VK_SHIFT});
  dialog = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
  ASSERT_TRUE(dialog);
  list = GetDlgItem(dialog, IDC_LOGSEARCH_RESULTS);
  HWND text = GetDlgItem(dialog, IDC_LOGSEARCH_TEXT);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  TypeText("ガンバ");
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(text) == Sj("ガンバ"); }));
  PressKey(VK_RETURN);

  const std::string done = Sj("3 件見つかりました（3 ファイル）、読めないファイル 1 件");
  HWND status = GetDlgItem(dialog, IDC_LOGSEARCH_STATUS);
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(status) == done; })) << WindowTextSjis(status);
  // Newest first; half-width forms match; the unreadable file in its day's place.
  const std::vector<std::vector<std::string>> expected = {
      {"2024/01/03", Sj("09:00:00～09:30:00"), Sj("(1,aki)今日もガンバ")},
      {"2024/01/02", "", Sj("読めないファイル: RT240102.log")},
      {"2024/01/01", Sj("10:00:00～11:00:00"), Sj("(3,yui)ｶﾞﾝﾊﾞ１")},
      {"2024/01/01", Sj("10:00:00～11:00:00"), Sj("(2,ken)ｶﾞﾝﾊﾞって")},
  };
  EXPECT_EQ(Results(), expected);
  SaveScreenshotOncePainted(L"log_search.bmp", {dialog});

  // Alt+R goes to the results; the last line found is opened.
  PressKey('R', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  for (int k = 0; k < 3; ++k) PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] {
    return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 3;
  }));
  PressKey(VK_RETURN);
  HWND logWindow = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (logWindow = FindWindowW(L"TarvoLogWindow", nullptr)); }));
  EXPECT_EQ(WindowTextSjis(logWindow), Sj("ログ - RT240101.log"));
  HWND view = GetDlgItem(logWindow, IDC_LOG_VIEW);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(logWindow) == view; }));
  SaveScreenshotOncePainted(L"log_window.bmp", {logWindow});

  // The match is selected, in the line found and not in the first line that matches.
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == Sj("ｶﾞﾝﾊﾞ"); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  // The caret stays at the end of the match: the rest of the line is selected from there.
  PressKey(VK_END, {VK_SHIFT});
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == Sj("って"); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");

  // The find bar is open below the log with what was searched for, counting the day's lines.
  HWND bar = GetDlgItem(logWindow, IDW_FIND_BAR);
  ASSERT_TRUE(bar);
  HWND findText = GetDlgItem(bar, IDC_FIND_TEXT), findStatus = GetDlgItem(bar, IDC_FIND_STATUS);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_LE(WindowRect(view).bottom, WindowRect(bar).top) << "the bar should sit below the log";
  EXPECT_EQ(WindowTextSjis(findText), Sj("ガンバ"));
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(findStatus) == Sj("2 行が一致"); }))
      << WindowTextSjis(findStatus);

  // Alt+N goes into the bar, whose text box has its own copy. Another program (a clipboard
  // manager) has the clipboard open for a moment as Ctrl+C goes: the copy waits for it instead
  // of being lost. (This test's own reads of the clipboard hold it the same way.)
  PressKey('N', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(logWindow) == findText; }));
  ASSERT_TRUE(OpenClipboard(nullptr));
  PressKey('C', {VK_CONTROL});
  Sleep(50);  // how long the other program holds it, well within what the copy waits
  CloseClipboard();
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == Sj("ガンバ"); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  // The walk goes on from the log's caret, which the copy left at the end of the line found: the
  // first Enter finds that line's match, the second the older one in the day's first line.
  PressKey(VK_RETURN);
  PressKey(VK_RETURN);
  // Esc closes the bar, the log taking its place and the focus.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(logWindow) == view; }));
  // The focus moves first, then the bar hides and the view takes its place, in the one keystroke:
  // seen from here they may come apart.
  RECT client{};
  EXPECT_TRUE(WaitFor([&] {
    GetClientRect(logWindow, &client);
    return !IsWindowVisible(bar) && WindowRect(view).bottom - WindowRect(view).top == client.bottom;
  }));
  // The match stays selected; Shift+End takes in the rest of its line.
  PressKey(VK_END, {VK_SHIFT});
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == Sj("ｶﾞﾝﾊﾞ１"); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  EXPECT_EQ(WindowTextSjis(findStatus), Sj("2 行が一致")) << "no coming round the ends";

  // Ctrl+Shift+F opens the bar again, the focus in its text box.
  PressKey('F', {VK_CONTROL, VK_SHIFT});
  EXPECT_TRUE(WaitFor([&] { return FocusOfThread(logWindow) == findText; }));
  EXPECT_TRUE(IsWindowVisible(bar));

  // The chat goes on meanwhile.
  ASSERT_EQ(peer.Deliver("still here\r\n"), 1);
  EXPECT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
