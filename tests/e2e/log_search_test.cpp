// Finding a word in the kept logs: Ctrl+Shift+G opens the search over three dated logs, one of
// them held open by another program; the found lines and the unreadable file are listed, and
// Enter opens a day's log in a log window at the line, the match selected, with the find bar
// filled in below it: Enter there walks to the day's other match, Esc gives the focus back to
// the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// The search window, opened with Ctrl+Shift+G, and its parts.
class LogSearchWindow : public TarvoTest {
 protected:
  void OpenSearch() {
    PressKey('G', {VK_CONTROL, VK_SHIFT});
    dialog = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
    ASSERT_TRUE(dialog);
    list = GetDlgItem(dialog, IDC_LOGSEARCH_RESULTS);
    text = GetDlgItem(dialog, IDC_LOGSEARCH_TEXT);
    status = GetDlgItem(dialog, IDC_LOGSEARCH_STATUS);
    start = GetDlgItem(dialog, IDC_LOGSEARCH_START);
    stop = GetDlgItem(dialog, IDC_LOGSEARCH_STOP);
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  }
  // Types the text over the text box's, which has the focus with its text selected, and
  // presses Enter.
  void Search(const char* utf8) {
    TypeText(utf8);
    ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(text) == Sj(utf8); }));
    PressKey(VK_RETURN);
  }
  bool WaitForStatus(const std::string& sjis) const {
    return WaitFor([&] { return WindowTextSjis(status) == sjis; });
  }
  bool StatusStartsWith(const std::string& sjis) const {
    return WindowTextSjis(status).rfind(sjis, 0) == 0;
  }
  std::vector<std::string> Row(int i) const {
    return {ListViewText(list, i, 0), ListViewText(list, i, 1), ListViewText(list, i, 2)};
  }
  std::vector<std::vector<std::string>> Results() const {
    std::vector<std::vector<std::string>> rows;
    const LRESULT n = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) rows.push_back(Row(static_cast<int>(i)));
    return rows;
  }
  // The log window a result opened, once it is whole: it is found as soon as it is made, before
  // its view is, and its view has the focus last.
  static bool WaitForLogWindow(HWND& window, HWND& view) {
    return WaitFor([&] {
      window = FindWindowW(L"TarvoLogWindow", nullptr);
      view = window ? GetDlgItem(window, IDC_LOG_VIEW) : nullptr;
      return view && FocusOfThread(window) == view;
    });
  }
  // No search runs: Search may be pressed and is the button Enter presses, Stop is greyed.
  void ExpectReadyToSearchAgain() const {
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_FALSE(IsWindowEnabled(stop));
    const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(def), DC_HASDEFID);
    EXPECT_EQ(LOWORD(def), IDC_LOGSEARCH_START);
    EXPECT_EQ(GetWindowLongW(start, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(stop, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  }

  HWND dialog = nullptr, list = nullptr, text = nullptr, status = nullptr;
  HWND start = nullptr, stop = nullptr;
};

class LogSearch : public LogSearchWindow {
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

  HANDLE held = INVALID_HANDLE_VALUE;
};

TEST_F(LogSearch, ListsTheLinesFoundAndTheUnreadableFileAndEnterOpensTheLogAtTheLine) {
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitForStatus(Sj("3 件見つかりました（3 ファイル）、読めないファイル 1 件")))
      << WindowTextSjis(status);
  ExpectReadyToSearchAgain();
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
  HWND logWindow = nullptr, view = nullptr;
  ASSERT_TRUE(WaitForLogWindow(logWindow, view));
  EXPECT_EQ(WindowTextSjis(logWindow), Sj("ログ - RT240101.log"));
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

TEST_F(LogSearch, ReopensAtTheSizeItWasClosedAtWithTheResultsFillingIt) {
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  const RECT first = WindowRect(dialog);
  // The blank right of and below the results, and right of Search, which stays as the window
  // grows.
  auto gaps = [&] {
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return std::tuple(client.right - WindowRect(list).right,
                      client.bottom - WindowRect(list).bottom,
                      client.right - WindowRect(start).right);
  };
  const auto template_gaps = gaps();
  ASSERT_TRUE(SetWindowPos(dialog, nullptr, first.left, first.top, first.right - first.left + 120,
                           first.bottom - first.top + 80, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_TRUE(WaitFor([&] { return gaps() == template_gaps; }))
      << std::get<0>(gaps()) << " " << std::get<1>(gaps()) << " " << std::get<2>(gaps());
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(WindowRect(dialog).right - WindowRect(dialog).left, first.right - first.left + 120);
  EXPECT_EQ(gaps(), template_gaps);
  // It can be made as small as it first was again, no smaller.
  // (The system carries this message's record over to the other process itself.)
  MINMAXINFO minMax{};
  DWORD_PTR unused = 0;
  ASSERT_TRUE(SendMessageTimeoutW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&minMax),
                                  SMTO_NORMAL, 5000, &unused));
  EXPECT_EQ(minMax.ptMinTrackSize.x, first.right - first.left);
  EXPECT_EQ(minMax.ptMinTrackSize.y, first.bottom - first.top);
  EXPECT_TRUE(CloseTarvo());
}

// How a search ends short of reading every log: the list full, a log that cannot be read past
// some byte, the user stopping it or closing the window while a drive does not answer. The test
// build of the program meets such reads on demand (TARVO_FAULT_READS names a file whose text
// says how reads go).
class LogSearchStops : public LogSearchWindow {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    dir = logFolder + L"\\";
    reads = folder.File(L"reads.txt");
  }
  void Write(const wchar_t* name, const std::string& bytes) {
    ASSERT_TRUE(WriteFileBytes(dir + name, bytes));
  }
  void StartTestBuild() {
    ASSERT_TRUE(folder.UseTestBuild()) << "no test build of the program";
    SetEnvironmentVariableW(L"TARVO_FAULT_READS", reads.c_str());
    StartPeer();
    StartTarvoInFront();
    SetEnvironmentVariableW(L"TARVO_FAULT_READS", nullptr);
  }
  void Reads(const char* how) { ASSERT_TRUE(WriteFileBytes(reads, how)); }

  std::wstring dir, reads;
};

TEST_F(LogSearchStops, AFullListEndsTheSearchWithEveryTimeShownAndEnterSearchesAgain) {
  // More lines to find than the list holds, in one log period.
  std::string body;
  for (int k = 1; k <= 3100; ++k) body += Sj("(1,aki)ガンバ ") + std::to_string(k) + "\r\n";
  Write(L"RT240103.log", Period("2024/01/03", "09:00:00", "09:30:00", body));
  Write(L"RT240101.log", Period("2024/01/01", "10:00:00", "11:00:00", Sj("ガンバ 3050\r\n")));
  StartPeer();
  StartTarvoInFront();
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitForStatus(Sj("3000 件で打ち切りました。文字列か期間を絞ってください")))
      << WindowTextSjis(status);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3000);
  // The rows told before the period's end line was read show its end time too.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"2024/01/03", Sj("09:00:00～09:30:00"),
                                              Sj("(1,aki)ガンバ 1")}));
  EXPECT_EQ(Row(2999), (std::vector<std::string>{"2024/01/03", Sj("09:00:00～09:30:00"),
                                                 Sj("(1,aki)ガンバ 3000")}));
  ExpectReadyToSearchAgain();

  // Enter in the text box searches again, the older log too this time.
  PressKey('N', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  Search("ガンバ 3050");
  EXPECT_TRUE(WaitForStatus(Sj("2 件見つかりました（2 ファイル）"))) << WindowTextSjis(status);
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(LogSearchStops, ALogThatCannotBeReadPastSomeByteIsListedAsUnreadable) {
  const std::string start = "==== Start Log [2024/01/03 09:00:00] =====\r\n";
  const std::string found = Sj("(1,aki)ガンバ\r\n");
  Write(L"RT240103.log", start + found + std::string(500, 'x') + "\r\n" + Sj("(2,ken)ガンバ\r\n") +
                             "==== End Log   [2024/01/03 09:30:00] =====\r\n");
  Write(L"RT240101.log", Period("2024/01/01", "10:00:00", "11:00:00", Sj("(3,yui)ガンバ\r\n")));
  Reads(("fail " + std::to_string(start.size() + found.size() + 100) + " RT240103.log").c_str());
  StartTestBuild();
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitForStatus(Sj("2 件見つかりました（2 ファイル）、読めないファイル 1 件")))
      << WindowTextSjis(status);
  // What was read before the failure was searched; the rest of the log is not taken as read.
  const std::vector<std::vector<std::string>> expected = {
      {"2024/01/03", Sj("09:00:00～"), Sj("(1,aki)ガンバ")},
      {"2024/01/03", "", Sj("読めないファイル: RT240103.log")},
      {"2024/01/01", Sj("10:00:00～11:00:00"), Sj("(3,yui)ガンバ")},
  };
  EXPECT_EQ(Results(), expected);
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(LogSearchStops, StopAndCloseDoNotWaitForADriveThatDoesNotAnswer) {
  Write(L"RT240101.log", Period("2024/01/01", "10:00:00", "11:00:00", Sj("(3,yui)ガンバ\r\n")));
  Reads("");
  StartTestBuild();
  ASSERT_FALSE(HasFatalFailure());
  // From now on every read of a file waits until this file is gone.
  Reads("stall");
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitFor([&] { return StatusStartsWith(Sj("検索中")); })) << WindowTextSjis(status);
  EXPECT_TRUE(IsWindowEnabled(stop));
  EXPECT_FALSE(IsWindowEnabled(start));

  // Stop answers at once, the worker left to finish alone; the focus leaves the greyed button.
  ClickWindow(stop);
  ASSERT_TRUE(WaitFor([&] { return StatusStartsWith(Sj("中止しました")); }))
      << WindowTextSjis(status);
  ExpectReadyToSearchAgain();
  EXPECT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));

  // Enter searches again, which waits as well; closing the window does not wait for it.
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return StatusStartsWith(Sj("検索中")); })) << WindowTextSjis(status);
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // The drive answers again: the searches let go end by themselves and show nowhere, and a new
  // search finds what is there.
  ASSERT_TRUE(DeleteFileW(reads.c_str()));
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  EXPECT_TRUE(WaitForStatus(Sj("1 件見つかりました（1 ファイル）"))) << WindowTextSjis(status);
  EXPECT_EQ(Results(), (std::vector<std::vector<std::string>>{
                           {"2024/01/01", Sj("10:00:00～11:00:00"), Sj("(3,yui)ガンバ")}}));
  EXPECT_TRUE(CloseTarvo());
}

// A log window colours the log it shows: its rows are marked where the log holds a watch word,
// whatever rows of the chat are marked.
class LogWindowMarks : public LogSearchWindow {
 protected:
  static constexpr COLORREF kWatchBack = RGB(255, 255, 192);
};

TEST_F(LogWindowMarks, OnlyTheLogsLinesThatHoldAWordAreMarked) {
  profile::WriteString(L"Watch", L"Word0", L"taro");
  profile::WriteInt(L"Watch", L"Words Set", 1);
  UseLogFolder();
  ASSERT_TRUE(WriteFileBytes(logFolder + L"\\RT240101.log",
                             Period("2024/01/01", "10:00:00", "11:00:00",
                                    "(1,aki)one\r\n(2,ken)two\r\n(3,yui)hello taro\r\n"
                                    "(4,jun)four\r\n")));
  StartPeer();
  StartTarvoInFront();
  ASSERT_FALSE(HasFatalFailure());
  // The chat's first rows are marked.
  ASSERT_EQ(peer.Deliver("(5,jiro)taro 1\r\n(5,jiro)taro 2\r\n(5,jiro)taro 3\r\n"
                         "(5,jiro)taro 4\r\n(5,jiro)taro 5\r\n(5,jiro)taro 6\r\n"),
            1);
  ASSERT_TRUE(WaitFor(
      [&] { return Contains(ScreenShot(WindowRect(parts.livePane)).Pixels(), kWatchBack); }));

  // The log opened at its line that holds the word, that word selected.
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("taro");
  ASSERT_TRUE(WaitForStatus(Sj("1 件見つかりました（1 ファイル）"))) << WindowTextSjis(status);
  PressKey('R', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  PressKey(VK_RETURN);
  HWND logWindow = nullptr, view = nullptr;
  ASSERT_TRUE(WaitForLogWindow(logWindow, view));

  // The lines of pixels that show the watch background are those of the selected line's row,
  // and no other. Until the window has come up and painted, the screen there shows what was
  // behind it (the search window's selected result and title): it is read until they agree.
  const RECT area = WindowRect(view);
  auto linesWith = [&](const ScreenShot& shot, COLORREF colour) {
    const int width = area.right - area.left;
    std::vector<int> ys;
    for (int y = 0; y < area.bottom - area.top; ++y)
      for (int x = 0; x < width; ++x)
        if (shot.Pixels()[static_cast<std::size_t>(y) * width + x] == colour) {
          ys.push_back(y);
          break;
        }
    return ys;
  };
  std::vector<int> marked, selected;
  EXPECT_TRUE(WaitFor([&] {
    if (PaintPending(view)) return false;
    const ScreenShot shot(area);
    marked = linesWith(shot, kWatchBack);
    selected = linesWith(shot, GetSysColor(COLOR_HIGHLIGHT));
    return !selected.empty() && marked == selected;
  })) << "marked "
      << ::testing::PrintToString(marked) << ", selected " << ::testing::PrintToString(selected);
  SaveScreenshotOncePainted(L"log_window_marks.bmp", {logWindow});
  EXPECT_TRUE(CloseTarvo());
}

// Logging with times on: each line the chat brings is written after the time it came, the
// period's start and end lines as they always were. The search lists such a line with its own
// time and its text without it, beside a log written without times, and never finds the time.
class LogSearchTimes : public LogSearchWindow {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    profile::WriteInt(L"Log File", L"Line Times", 1);
    ASSERT_TRUE(
        WriteFileBytes(logFolder + L"\\RT240101.log",
                       Period("2024/01/01", "10:00:00", "11:00:00", Sj("(3,yui)ｶﾞﾝﾊﾞ 12:00\r\n"))));
    StartPeer();
    StartTarvoInFront();
  }
  static int SecondsToday() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
  }
};

TEST_F(LogSearchTimes, LinesAreLoggedAfterTheirTimeAndListedWithItButNeverFoundInIt) {
  const int before = SecondsToday();
  ASSERT_EQ(peer.Deliver(Sj("(1,aki)12:00 にガンバ\r\n(2,ken)bye\r\n")), 1);
  const int after = SecondsToday();
  // Logging off ends the period, which writes it out.
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG, 0);
  std::string bytes;
  ASSERT_TRUE(WaitFor([&] {
    for (const std::wstring& file : ListFiles(logFolder, L"*.log"))
      if (file.find(L"RT240101") == std::wstring::npos) bytes = ReadFileBytes(file).value_or("");
    return bytes.find("==== End Log") != std::string::npos;
  })) << bytes;

  std::vector<std::string> lines;
  for (std::size_t pos = 0, end; (end = bytes.find("\r\n", pos)) != std::string::npos;
       pos = end + 2)
    lines.push_back(bytes.substr(pos, end - pos));
  ASSERT_EQ(lines.size(), 4u) << bytes;
  EXPECT_TRUE(lines[0].starts_with("==== Start Log [")) << lines[0];
  EXPECT_TRUE(lines[3].starts_with("==== End Log   [")) << lines[3];
  EXPECT_EQ(bytes.size(), (lines[0] + lines[1] + lines[2] + lines[3]).size() + 8);
  // "HH:MM:SS" and a tab, the time the lines came; both came in one block.
  const std::string time = lines[1].substr(0, 8);
  int h = -1, m = -1, sec = -1;
  ASSERT_EQ(std::sscanf(time.c_str(), "%2d:%2d:%2d", &h, &m, &sec), 3) << lines[1];
  EXPECT_EQ(lines[1], time + "\t" + Sj("(1,aki)12:00 にガンバ"));
  EXPECT_EQ(lines[2], time + "\t(2,ken)bye");
  if (before <= after) {  // not across midnight
    EXPECT_GE(h * 3600 + m * 60 + sec, before) << time;
    EXPECT_LE(h * 3600 + m * 60 + sec, after) << time;
  }

  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitForStatus(Sj("2 件見つかりました（2 ファイル）"))) << WindowTextSjis(status);
  const std::string today = lines[0].substr(16, 10);
  EXPECT_EQ(Results(), (std::vector<std::vector<std::string>>{
                           {today, time, Sj("(1,aki)12:00 にガンバ")},
                           {"2024/01/01", Sj("10:00:00～11:00:00"), Sj("(3,yui)ｶﾞﾝﾊﾞ 12:00")},
                       }));
  SaveScreenshotOncePainted(L"log_search_times.bmp", {dialog});

  // The lines' own time is in no line's text.
  PressKey('N', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  Search(time.c_str());
  EXPECT_TRUE(WaitForStatus(Sj("見つかりませんでした（2 ファイル）"))) << WindowTextSjis(status);
  EXPECT_TRUE(CloseTarvo());
}

// A day's log that holds a period written before the times were logged and one written with
// them, opened in a log window from the search while the display page shows the times: each timed
// line's time stands in its column, the found text is selected in the line's text,
// 時刻も含めてコピー puts each timed line after its time as the chat does and leaves the older
// lines as they are, and the window's find never finds the time.
class LogWindowTimes : public LogSearchWindow {
 protected:
  struct Line {
    const char* time;  // empty: a line written without one
    std::string text;  // Shift-JIS
  };
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    profile::WriteInt(L"Display", L"Line Time", 2);  // HH:MM:SS
    std::string file;
    for (const Line& line : lines)
      file += (*line.time ? std::string(line.time) + "\t" : std::string()) + line.text + "\r\n";
    ASSERT_TRUE(WriteFileBytes(logFolder + L"\\RT240101.log", file));
    StartPeer();
    StartTarvoInFront();
  }
  // The time column as the view makes it: the widest of the times its digits can draw, and a
  // blank.
  static int TimeColumnWidth() {
    int widest = 0;
    for (char d = '0'; d <= '9'; ++d) {
      std::string digits = "00:00:00 ";
      for (char& c : digits)
        if (c == '0') c = d;
      widest = std::max(widest, ChatTextWidth(digits));
    }
    return widest;
  }
  HWND ContextMenu() const {
    HWND menu = tarvo.FindWindowOfClass(L"#32768");
    return menu && IsWindowVisible(menu) ? menu : nullptr;
  }

  static constexpr COLORREF kTimeTeal = RGB(0, 128, 128);
  static constexpr int kFound = 8;  // the line the search finds; each line takes one row
  // Short timed lines come before it, together longer in their times than any one of them: the
  // window must find where each line starts in the file whatever was taken off the lines before.
  const std::vector<Line> lines = {
      {"", "==== Start Log [2024/01/01 09:00:00] ==============================="},
      {"", Sj("(5,mio)前の記録")},
      {"", "==== End Log   [2024/01/01 09:10:00] ==============================="},
      {"", "==== Start Log [2024/01/01 12:30:00] ==============================="},
      {"12:30:01", "(2,ken)ok"},
      {"12:31:02", "(3,yui)yes"},
      {"12:32:03", "(2,ken)so"},
      {"12:33:04", "(4,jun)hi"},
      {"12:34:56", Sj("(1,aki)今日もガンバ")},
      {"12:35:07", "(2,ken)bye"},
      {"", "==== End Log   [2024/01/01 12:40:00] ==============================="},
  };
};

TEST_F(LogWindowTimes, TheFoundTextIsSelectedAfterItsTimeAndCopiedWithTheTimesAsTheChatDoes) {
  OpenSearch();
  ASSERT_FALSE(HasFatalFailure());
  Search("ガンバ");
  ASSERT_TRUE(WaitForStatus(Sj("1 件見つかりました（1 ファイル）"))) << WindowTextSjis(status);
  EXPECT_EQ(Results(), (std::vector<std::vector<std::string>>{
                           {"2024/01/01", "12:34:56", Sj("(1,aki)今日もガンバ")}}));
  PressKey('R', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  PressKey(VK_RETURN);
  HWND logWindow = nullptr, view = nullptr;
  ASSERT_TRUE(WaitForLogWindow(logWindow, view));
  const PaneRows rows = PaneRows::Of(view);
  ASSERT_GT(rows.visible, static_cast<int>(lines.size())) << "every row should be in sight";

  // The match is selected in the found line's text, right of its time's column.
  const int column = TimeColumnWidth();
  const std::string& found = lines[kFound].text;
  const int matchLeft = kLeftMargin + column + ChatTextWidth(found.substr(0, found.size() - 6));
  const std::vector<RowSpan> match = {{kFound, matchLeft, matchLeft + ChatTextWidth(Sj("ガンバ"))}};
  std::vector<RowSpan> selected;
  EXPECT_TRUE(WaitFor([&] {
    selected = SelectionOnScreen(rows, static_cast<int>(lines.size()));
    return selected == match;
  })) << "selected on screen: "
      << (selected.empty()
              ? "nothing"
              : "row " + std::to_string(selected[0].row) + " " + std::to_string(selected[0].left) +
                    ".." + std::to_string(selected[0].right))
      << ", expected " << matchLeft;

  // The timed lines have their time in the time colour left of their text; the lines written
  // without one have none there.
  auto timeCells = [&](int row) {
    RECT r = rows.Band(row);
    r.right = r.left + ChatTextWidth("00:00:00");
    return r;
  };
  auto timesShown = [&] {
    const ScreenShot shot(rows.client);
    std::string shown;
    for (int row = 0; row < static_cast<int>(lines.size()); ++row)
      shown += Darkest(shot.In(timeCells(row))) == kTimeTeal ? 'T' : '-';
    return shown;
  };
  std::string shown;
  EXPECT_TRUE(WaitFor([&] { return (shown = timesShown()) == "----TTTTTT-"; })) << shown;
  SaveScreenshotOncePainted(L"log_window_times.bmp", {logWindow});

  // The plain copy is the match alone.
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == Sj("ガンバ"); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");

  // From the line of the older period to the found line, whole; 時刻も含めてコピー from the
  // context menu: each timed line after its time and a blank, the others as written.
  for (int k = 1; k < kFound; ++k) PressKey(VK_UP);
  PressKey(VK_HOME);
  for (int k = 1; k <= kFound; ++k) PressKey(VK_DOWN, {VK_SHIFT});
  std::string expected;
  for (int k = 1; k <= kFound; ++k)
    expected += (*lines[k].time ? std::string(lines[k].time) + " " : std::string()) +
                lines[k].text + "\r\n";
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  MouseTo(rows.At(kLeftMargin + column + 20, 4));
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  MouseButton(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(WaitFor([&] { return ContextMenu() != nullptr; })) << "no context menu";
  PressKey('T');
  ASSERT_TRUE(WaitFor([&] { return ContextMenu() == nullptr; })) << "the menu stayed open";
  EXPECT_TRUE(WaitFor([&] { return ClipboardBytes(CF_TEXT) == expected; }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");

  // The window's find counts the found line by its text, and never finds the time.
  HWND bar = GetDlgItem(logWindow, IDW_FIND_BAR);
  ASSERT_TRUE(bar);
  HWND findText = GetDlgItem(bar, IDC_FIND_TEXT), findStatus = GetDlgItem(bar, IDC_FIND_STATUS);
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(findStatus) == Sj("1 行が一致"); }))
      << WindowTextSjis(findStatus);
  PressKey('F', {VK_CONTROL, VK_SHIFT});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(logWindow) == findText; }));
  TypeText("12:34");
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(findText) == "12:34"; }));
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(findStatus) == Sj("一致する行はありません"); }))
      << WindowTextSjis(findStatus);
  EXPECT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
