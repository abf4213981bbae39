// The application shell seen from outside: one instance, the window placement, the settings
// written at exit, a file named on the command line, and the back-scroll pane.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class Startup : public TarvoTest {};

TEST_F(Startup, ASecondInstanceOnlyBringsTheFirstToTheFront) {
  StartPeer();
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(MakeForeground(peer.Frame()));
  Process second = Process::Start(folder.TarvoExe(), {}, folder.Path());
  DWORD code = 0;
  ASSERT_TRUE(second.WaitExit(15000, &code)) << "the second instance kept running";
  EXPECT_EQ(CountTopLevelWindows(L"TarvoFrameClass"), 1);
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == frame; }, 5000));
  EXPECT_TRUE(tarvo.IsRunning());
}

TEST_F(Startup, SettingsAreWrittenAtExitWithTheirDefaults) {
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(CloseTarvo());
  using Value = std::variant<DWORD, std::string>;
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    Value expected;
  };
  const std::string exeFolder = SjisFromWide(folder.Path() + L"\\");
  const std::vector<Case> cases = {
      {L"Font", L"Size", DWORD{0}},
      {L"Font", L"Face Name", std::string()},
      {L"Window", L"Back Scroll Height", static_cast<DWORD>(-1)},
      {L"Begin & Exit", L"Begin Send Text", std::string("/EC OFF\\r")},
      {L"Begin & Exit", L"Exit Send Text", std::string("/E\\r")},
      {L"Helper", L"Format0", std::string("/PR %i\\r")},
      {L"Helper", L"Format1", std::string("/W %j\\r")},
      {L"Helper", L"Format2", std::string("/W %h\\r")},
      {L"Helper", L"Format3", std::string("/U %c\\r")},
      {L"Helper", L"Format4", std::string("/CH %c\\r")},
      {L"Helper", L"Format5", std::string("/MON %c\\r")},
      {L"Helper", L"Format6", std::string("/TA %j\\r")},
      {L"Timer", L"Watch Dog Time", DWORD{30}},
      {L"Timer", L"Watch Dog Timer Enable", DWORD{0}},
      {L"Timer", L"Watch Dog Text", std::string("/OFF\\r")},
      {L"Timer", L"Periodic Time1", DWORD{2}},
      {L"Timer", L"Periodic Timer1 Enable", DWORD{0}},
      {L"Timer", L"Periodic Text1", std::string("/U\\r")},
      {L"Timer", L"Periodic Time2", DWORD{5}},
      {L"Timer", L"Periodic Timer2 Enable", DWORD{0}},
      {L"Timer", L"Periodic Text2", std::string()},
      {L"Log File", L"Enable", DWORD{1}},
      {L"Log File", L"File Name", std::string("RT%y%m%d")},
      {L"Log File", L"File Ext", std::string("log")},
      {L"Log File", L"Folder", exeFolder},
      {L"Color", L"User Text", DWORD{32768}},
      {L"Color", L"Send Page Text", DWORD{16711680}},
      {L"Color", L"Receive Page Text", DWORD{255}},
      {L"Color", L"Send Send Text", DWORD{8388608}},
      {L"Color", L"Receive Send Text", DWORD{128}},
      {L"Handle Settings", L"Prefix", Sj("＞")},
      {L"Handle Settings", L"Suffix", std::string()},
      {L"Handle Settings", L"Fixed Handle", Sj("ＡＬＬ")},
      {L"Page Settings", L"Top Space Send", DWORD{1}},
      {L"Page Settings", L"Prefix", std::string("[PAGE,*] ")},
      {L"Send Settings", L"Top Space Send", DWORD{0}},
      {L"Send Settings", L"Prefix", std::string("[SEND,*] ")},
      {L"Function Key", L"Keys", DWORD{2}},
  };
  for (const auto& c : cases) {
    const std::string where = Utf8FromWide(std::wstring(c.section) + L"/" + c.key);
    if (const DWORD* n = std::get_if<DWORD>(&c.expected)) {
      EXPECT_EQ(profile::ReadInt(c.section, c.key), std::optional<DWORD>(*n)) << where;
    } else {
      EXPECT_EQ(profile::ReadString(c.section, c.key),
                std::optional<std::string>(std::get<std::string>(c.expected)))
          << where;
    }
  }
  // The placement of the window that was shown.
  for (const wchar_t* key : {L"X Position", L"Y Position", L"Width", L"Height"}) {
    EXPECT_TRUE(profile::ReadInt(L"Window", key).has_value()) << Utf8FromWide(key);
  }
}

TEST_F(Startup, AFileOnTheCommandLineIsLoadedButNeitherLoggedNorSent) {
  UseLogFolder();
  const std::wstring file = folder.File(L"old-chat.txt");
  ASSERT_TRUE(WriteFileBytes(file, Sj("(1,ﾊﾝﾄﾞﾙ)ファイルの行です\r\n"
                                      " 123    1  ABC12345 ﾊﾝﾄﾞﾙ\r\n"
                                      "最後の行")));
  StartPeer();
  ASSERT_TRUE(StartTarvo({file}));
  ASSERT_TRUE(WaitForRegistrations(1));
  ASSERT_EQ(peer.Deliver("live line\r\n"), 1);

  // Its lines were recognised: the talk line's handle is in the handle list (above the fixed
  // handle line).
  ASSERT_TRUE(MakeForeground(frame));
  PressKey('H', {VK_CONTROL});
  HWND dialog = WaitForDialog(tarvo);
  EXPECT_TRUE(dialog) << "the handle list did not open";
  if (dialog) {
    HWND list = GetDlgItem(dialog, IDC_HANDLE_LIST);
    const std::vector<std::string> items = ListBoxItems(list);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items.empty() ? std::string() : items.front(), Sj("ﾊﾝﾄﾞﾙ"));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }

  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"live line"});
  EXPECT_EQ(peer.SentTexts(), (std::vector<std::string>{"/EC OFF\r", "/E\r"}));
  // A file opened as a document enters the recent-file list.
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File1"),
            std::optional<std::string>(SjisFromWide(file)));
}

// Custom.fmt beside the program gives the chat its line formats: a talk line in its own layout
// is recognised, one in the built-in layout no more.
TEST_F(Startup, TheFormatsOfCustomFmtBesideTheProgramAreTheChats) {
  ASSERT_TRUE(
      WriteFileBytes(folder.File(L"Custom.fmt"), "[View Format]\r\nMessage=<%c:%h> %*\r\n"));
  const std::wstring file = folder.File(L"old-chat.txt");
  ASSERT_TRUE(
      WriteFileBytes(file, "<1:kaito> in the custom layout\r\n(1,aki)in the built-in one\r\n"));
  ASSERT_TRUE(StartTarvo({file}));
  ASSERT_TRUE(MakeForeground(frame));
  PressKey('H', {VK_CONTROL});
  HWND dialog = WaitForDialog(tarvo);
  ASSERT_TRUE(dialog) << "the handle list did not open";
  // The talk line's handle above the fixed handle.
  EXPECT_EQ(ListBoxItems(GetDlgItem(dialog, IDC_HANDLE_LIST)),
            (std::vector<std::string>{"kaito", Sj("ＡＬＬ")}));
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(Startup, AFileOnTheCommandLineThatCannotBeOpenedIsNamedAndTheProgramEnds) {
  StartPeer();
  const std::wstring missing = folder.File(L"no-such-chat.txt");
  tarvo = Process::Start(folder.TarvoExe(), {missing}, folder.Path());
  ASSERT_TRUE(tarvo);
  HWND box = WaitForDialog(tarvo);
  ASSERT_TRUE(box) << "no word of the file";
  EXPECT_EQ(WindowTextSjis(box), "Tarvo95");
  EXPECT_NE(WindowTextSjis(GetDlgItem(box, 0xFFFF)).find("no-such-chat.txt"), std::string::npos)
      << WindowTextSjis(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(tarvo.WaitExit(20000));
  EXPECT_TRUE(peer.SentTexts().empty());
}

// The shell's own commands on a running chat window.
class ShellCommands : public ChatWindowTest {
 protected:
  // True when the pane shows no text: every pixel of its client area is its background.
  static bool PaneEmpty(HWND pane) {
    RECT r;
    GetClientRect(pane, &r);
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const ScreenShot shot(r);
    const auto& px = shot.Pixels();
    for (COLORREF p : px)
      if (p != px.back()) return false;
    return !px.empty();
  }
};

TEST_F(ShellCommands, CtrlNEmptiesTheChatAndTheNextLinesShowAgain) {
  DeliverLines({"(1,aki)hello", "(2,bob)hi"});
  ASSERT_TRUE(WaitFor([&] { return !PaneEmpty(parts.livePane); }));
  PressKey('N', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return PaneEmpty(parts.livePane); })) << "the old lines still show";
  DeliverLines({"(3,cat)again"});
  EXPECT_TRUE(WaitFor([&] { return !PaneEmpty(parts.livePane); }));
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(SentSinceStart().empty());
}

TEST_F(ShellCommands, AboutShowsTheProgramAndItsVersionAndCloses) {
  PostMessageW(frame, WM_COMMAND, ID_APP_ABOUT, 0);
  HWND about = WaitForDialog(tarvo, [](HWND d) { return GetDlgItem(d, IDC_ABOUT_VERSION); });
  ASSERT_TRUE(about);
  EXPECT_EQ(WindowTextSjis(GetDlgItem(about, IDC_ABOUT_PRODUCT)), "Tarvo95");
  EXPECT_EQ(WindowTextSjis(GetDlgItem(about, IDC_ABOUT_VERSION)).rfind("Version ", 0), 0u)
      << WindowTextSjis(GetDlgItem(about, IDC_ABOUT_VERSION));
  EXPECT_NE(WindowTextSjis(GetDlgItem(about, IDC_ABOUT_COPYRIGHT)), "?");
  EXPECT_FALSE(IsWindowEnabled(frame)) << "modal";
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(frame) != FALSE; }));
}

class Placement : public TarvoTest {};

TEST_F(Placement, TheWindowComesBackWhereItWasLeft) {
  ASSERT_TRUE(StartTarvo());
  SetWindowPos(frame, nullptr, 123, 87, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  auto at = [&](RECT want) {
    return WaitFor([&] { return EqualRect(&want, std::array{WindowRect(frame)}.data()) != 0; });
  };
  ASSERT_TRUE(at({123, 87, 763, 567}));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Window", L"X Position"), std::optional<DWORD>(123));
  EXPECT_EQ(profile::ReadInt(L"Window", L"Y Position"), std::optional<DWORD>(87));
  EXPECT_EQ(profile::ReadInt(L"Window", L"Width"), std::optional<DWORD>(640));
  EXPECT_EQ(profile::ReadInt(L"Window", L"Height"), std::optional<DWORD>(480));

  ASSERT_TRUE(StartTarvo());
  const RECT r = WindowRect(frame);
  EXPECT_TRUE(at({123, 87, 763, 567}))
      << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top;
}

class BackScroll : public TarvoTest {
 protected:
  // Starts Tarvo95, finds its panes and brings it to the front, then waits until it has taken the
  // activation as a whole (the first one lays the window out again and puts the focus in the
  // input line): a key pressed before that could be undone by the layout.
  void StartInFront() {
    ASSERT_TRUE(StartTarvo());
    ASSERT_TRUE(FindPanes());
    ASSERT_TRUE(MakeForeground(frame));
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == InputEdit(); }));
    ASSERT_TRUE(PostedMessagesHandled());
  }
  // The two chat panes of the splitter, the back-scroll pane above the live pane.
  bool FindPanes() {
    std::vector<HWND> views;
    for (HWND w : Descendants(frame)) {
      if (ClassNameOf(w) == L"TarvoChatView") views.push_back(w);
    }
    if (views.size() != 2) {
      ADD_FAILURE() << views.size() << " chat views instead of two";
      return false;
    }
    const bool firstAbove = WindowRect(views[0]).top <= WindowRect(views[1]).top;
    upper = firstAbove ? views[0] : views[1];
    lower = firstAbove ? views[1] : views[0];
    return true;
  }
  int UpperHeight() const {
    if (!IsWindowVisible(upper)) return 0;
    const RECT r = WindowRect(upper);
    return r.bottom - r.top;
  }
  bool WaitForUpperHeight(int h) {
    return WaitFor([&] { return UpperHeight() == h; }, 5000);
  }
  HWND upper = nullptr;
  HWND lower = nullptr;
};

TEST_F(BackScroll, CtrlBPageUpAndPageDownOpenCloseAndFocusThePane) {
  ASSERT_NO_FATAL_FAILURE(StartInFront());
  EXPECT_EQ(UpperHeight(), 0);
  RECT live{};
  GetClientRect(lower, &live);
  const int half = live.bottom / 2;

  PressKey('B', {VK_CONTROL});
  ASSERT_TRUE(WaitForUpperHeight(half)) << UpperHeight() << " instead of " << half;
  EXPECT_EQ(FocusOfThread(frame), upper);
  PressKey('B', {VK_CONTROL});
  ASSERT_TRUE(WaitForUpperHeight(0)) << UpperHeight();

  // Page Up opens it again at the height it had when it was closed.
  PressKey(VK_PRIOR);
  ASSERT_TRUE(WaitForUpperHeight(half)) << UpperHeight();
  // Page Down while the pane shows but has not the focus only gives it the focus.
  HWND edit = InputEdit();
  ASSERT_NE(edit, nullptr) << "no edit control in the line input bar";
  ClickWindow(edit);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == edit; }, 5000));
  PressKey(VK_NEXT);
  EXPECT_TRUE(WaitFor([&] { return FocusOfThread(frame) == upper; }, 5000));
  EXPECT_EQ(UpperHeight(), half);
  PressKey('B', {VK_CONTROL});
  ASSERT_TRUE(WaitForUpperHeight(0));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadInt(L"Window", L"Back Scroll Height"),
            std::optional<DWORD>(static_cast<DWORD>(half)));

  // The stored height is used after a restart too.
  ASSERT_NO_FATAL_FAILURE(StartInFront());
  PressKey(VK_PRIOR);
  EXPECT_TRUE(WaitForUpperHeight(half)) << UpperHeight();
}

}  // namespace
}  // namespace tarvo::e2e
