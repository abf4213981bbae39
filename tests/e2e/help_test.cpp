// The help pages as the user reaches them: from the Help menu and from a dialog's Help button,
// opened by whatever the system opens web pages with, and a clear message when they are missing.
// The release archive's check runs this suite against the program and pages of the archive.
#include <windows.h>
// (windows.h first)
#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// Makes the system open web pages with the recorder beside this test program while it lives, and
// puts back what opened them before.
class PageOpener {
 public:
  PageOpener() {
    const std::wstring exe = BesideTestProgram(L"open-recorder.exe");
    m_old = ClassesRootValue(L".html");
    SetClassesRootValue(L".html", nullptr, kClass);
    SetClassesRootValue(kClass + std::wstring(L"\\shell\\open\\command"), nullptr,
                        L"\"" + exe + L"\" \"%1\"");
  }
  ~PageOpener() {
    if (m_old) {
      SetClassesRootValue(L".html", nullptr, *m_old);
    } else {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".html");
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kClass);
  }
  PageOpener(const PageOpener&) = delete;
  PageOpener& operator=(const PageOpener&) = delete;

 private:
  static constexpr const wchar_t* kClass = L"TarvoTest.PageOpener";
  std::optional<std::wstring> m_old;
};

class Help : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    record = folder.File(L"opened.txt");
    SetEnvironmentVariableW(L"TARVO_OPEN_RECORD", record.c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"TARVO_OPEN_RECORD", nullptr); }

  // The pages that lie beside the program under test, copied beside it in the working folder as
  // they are shipped with it.
  void CopyPages() {
    const std::wstring exe = WindowsPath(TestPaths().tarvoExe);
    const auto pages = ListFiles(exe.substr(0, exe.find_last_of(L'\\') + 1) + L"help", L"*");
    ASSERT_FALSE(pages.empty()) << "no help pages beside " << Utf8FromWide(exe);
    const std::wstring help = folder.MakeFolder(L"help");
    for (const auto& page : pages) {
      const std::wstring copy = help + page.substr(page.find_last_of(L'\\'));
      ASSERT_TRUE(CopyFileW(page.c_str(), copy.c_str(), FALSE));
    }
  }
  void Start() {
    ASSERT_TRUE(StartTarvo());
    ASSERT_TRUE(MakeForeground(frame));
  }
  // The command lines the recorder was started with, one a page opened.
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    const std::string text = ReadFileBytes(record).value_or("");
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  int OpenedCount() const { return static_cast<int>(Opened().size()); }
  // Whether a page opener the program started still runs: its line may not be recorded yet.
  static bool OpenerRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return true;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
         more = Process32NextW(snapshot, &entry))
      running = _wcsicmp(entry.szExeFile, L"open-recorder.exe") == 0;
    CloseHandle(snapshot);
    return running;
  }
  // Every page the program was asked for so far has been opened and recorded: what it was
  // posted before is handled, and the openers it started have ended.
  bool OpeningsSettled() const {
    return PostedMessagesHandled() && WaitFor([] { return !OpenerRunning(); });
  }
  // Whether the last page opened is the index of the pages beside the program, at `section`
  // (its start when empty). A section goes in the page's address.
  ::testing::AssertionResult OpenedAt(const std::string& section) const {
    const auto lines = Opened();
    if (lines.empty()) return ::testing::AssertionFailure() << "nothing opened";
    const std::string& line = lines.back();
    std::string page = Utf8FromWide(folder.File(L"help\\index.html"));
    if (!section.empty()) {
      std::replace(page.begin(), page.end(), '\\', '/');
      page += "#" + section;
    }
    // The page ends its argument: the address stands whole, and no other section follows it.
    if (line.find(page + "\"") == std::string::npos)
      return ::testing::AssertionFailure() << line << " is not " << page;
    return ::testing::AssertionSuccess();
  }
  std::wstring record;
  PageOpener opener;
};

TEST_F(Help, TheMenuOpensTheIndexAndEveryHelpButtonItsOwnSection) {
  ASSERT_NO_FATAL_FAILURE(CopyPages());
  // The sentence window opens only over a file of sentences.
  ASSERT_TRUE(WriteFileBytes(folder.File(L"Sentence.txt"), "hello\r\n"));
  ASSERT_NO_FATAL_FAILURE(Start());

  // Alt+H opens the Help menu, H its first command.
  PressKey('H', {VK_MENU});
  PressKey('H');
  ASSERT_TRUE(WaitFor([&] { return OpenedCount() == 1; })) << ReadFileBytes(record).value_or("");
  EXPECT_TRUE(OpenedAt(""));

  // The About box's Help button opens the same pages and leaves the box open.
  PressKey('H', {VK_MENU});
  PressKey('A');
  HWND about = WaitForDialog(tarvo);
  ASSERT_NE(about, nullptr);
  HWND button = GetDlgItem(about, ID_HELP);
  ASSERT_NE(button, nullptr);
  PostMessageW(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return OpenedCount() == 2; })) << ReadFileBytes(record).value_or("");
  EXPECT_TRUE(OpenedAt("")) << "about the whole program: the start of the pages";
  EXPECT_TRUE(IsWindow(about));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }));

  // Every other window with a Help button opens the same pages at its own section.
  struct Window {
    UINT command;
    const char* section;
    int helpButton;
  };
  const Window windows[] = {
      {ID_VIEW_HANDLE_LIST, "handlelist", ID_HELP}, {ID_VIEW_USER_LIST, "userlist", ID_HELP},
      {ID_VIEW_PAGE_LIST, "partnerlists", ID_HELP}, {ID_VIEW_SEND_LIST, "partnerlists", ID_HELP},
      {ID_EDIT_SENTENCE, "sentences", ID_HELP},     {ID_SETTINGS_FONT, "font", pshHelp}};
  int opened = 2;
  for (const Window& w : windows) {
    SCOPED_TRACE(w.section);
    PostMessageW(frame, WM_COMMAND, w.command, 0);
    HWND dialog = WaitForDialog(tarvo);
    ASSERT_NE(dialog, nullptr);
    HWND help = GetDlgItem(dialog, w.helpButton);
    ASSERT_NE(help, nullptr);
    PostMessageW(help, BM_CLICK, 0, 0);
    ++opened;
    EXPECT_TRUE(WaitFor([&] { return OpenedCount() == opened; }))
        << ReadFileBytes(record).value_or("");
    EXPECT_TRUE(OpenedAt(w.section));
    EXPECT_TRUE(IsWindow(dialog));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }
  EXPECT_TRUE(CloseTarvo());
}

// F1 in a window of its own opens the pages at its section, once: the system makes WM_HELP of the
// key for the control with the focus, and the window answers that alone.
TEST_F(Help, F1InAWindowOpensItsSectionOnce) {
  ASSERT_NO_FATAL_FAILURE(CopyPages());
  ASSERT_TRUE(WriteFileBytes(folder.File(L"Sentence.txt"), "hello\r\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  const struct {
    UINT command;
    const char* section;
  } windows[] = {{ID_VIEW_HANDLE_LIST, "handlelist"},
                 {ID_VIEW_USER_LIST, "userlist"},
                 {ID_VIEW_SEND_LIST, "partnerlists"},
                 {ID_EDIT_SENTENCE, "sentences"}};
  int opened = 0;
  for (const auto& w : windows) {
    SCOPED_TRACE(w.section);
    PostMessageW(frame, WM_COMMAND, w.command, 0);
    HWND dialog = WaitForDialog(tarvo);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; }));
    PressKey(VK_F1);
    ++opened;
    ASSERT_TRUE(WaitFor([&] { return OpenedCount() >= opened; }))
        << ReadFileBytes(record).value_or("");
    EXPECT_TRUE(OpenedAt(w.section));
    ASSERT_TRUE(OpeningsSettled());
    EXPECT_EQ(OpenedCount(), opened) << ReadFileBytes(record).value_or("");
    opened = OpenedCount();
    EXPECT_TRUE(IsWindow(dialog)) << "F1 closed the window";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }
  EXPECT_TRUE(CloseTarvo());
}

// The same in the log search window and in a log window it opens.
TEST_F(Help, F1InTheLogSearchAndInALogWindowOpensTheirSectionsOnce) {
  ASSERT_NO_FATAL_FAILURE(CopyPages());
  UseLogFolder();
  ASSERT_TRUE(WriteFileBytes(logFolder + L"\\RT240103.log",
                             "==== Start Log [2024/01/03 09:00:00] ====\r\n(1,aki)hello\r\n"
                             "==== End Log   [2024/01/03 09:30:00] ====\r\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  PostMessageW(frame, WM_COMMAND, ID_FILE_LOG_SEARCH, 0);
  HWND search = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
  ASSERT_TRUE(search);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == search; }));
  PressKey(VK_F1);
  ASSERT_TRUE(WaitFor([&] { return OpenedCount() >= 1; })) << ReadFileBytes(record).value_or("");
  EXPECT_TRUE(OpenedAt("logsearch"));
  ASSERT_TRUE(OpeningsSettled());
  EXPECT_EQ(OpenedCount(), 1) << ReadFileBytes(record).value_or("");

  // The line found opens in a log window.
  SetWindowTextW(GetDlgItem(search, IDC_LOGSEARCH_TEXT), L"hello");
  PostMessageW(GetDlgItem(search, IDC_LOGSEARCH_START), BM_CLICK, 0, 0);
  HWND results = GetDlgItem(search, IDC_LOGSEARCH_RESULTS);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(results, LVM_GETITEMCOUNT, 0, 0) == 1; }));
  PressKey('R', {VK_MENU});
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(search) == results; }));
  PressKey(VK_RETURN);
  HWND log = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    log = FindWindowW(L"TarvoLogWindow", nullptr);
    HWND view = log ? GetDlgItem(log, IDC_LOG_VIEW) : nullptr;
    return view && FocusOfThread(log) == view && GetForegroundWindow() == log;
  }));
  PressKey(VK_F1);
  ASSERT_TRUE(WaitFor([&] { return OpenedCount() >= 2; })) << ReadFileBytes(record).value_or("");
  EXPECT_TRUE(OpenedAt("logwindow"));
  ASSERT_TRUE(OpeningsSettled());
  EXPECT_EQ(OpenedCount(), 2) << ReadFileBytes(record).value_or("");
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(Help, ContextHelpOpensTheSectionOfThePartClicked) {
  ASSERT_NO_FATAL_FAILURE(CopyPages());
  ASSERT_NO_FATAL_FAILURE(Start());
  const MainWindowParts parts = FindParts(frame);
  ASSERT_TRUE(parts.Complete());
  HWND toolBar = FindDescendant(frame, L"ToolbarWindow32");
  ASSERT_NE(toolBar, nullptr);
  const auto index = SendMessageW(toolBar, TB_COMMANDTOINDEX, ID_CONTEXT_HELP, 0);
  ASSERT_GE(index, 0);
  auto rect = RemoteCall(toolBar, TB_GETITEMRECT, static_cast<WPARAM>(index), sizeof(RECT));
  ASSERT_TRUE(rect);
  RECT button;
  std::memcpy(&button, rect->data(), sizeof button);
  MapWindowPoints(toolBar, nullptr, reinterpret_cast<POINT*>(&button), 2);

  // The tool bar's context help button, then a click on a part of the window.
  struct Part {
    HWND window;
    const char* section;
  };
  const Part clicked[] = {{parts.livePane, "view"},
                          {parts.inputEdit, "input"},
                          {parts.statusBar, ""}};  // no section of its own: the start
  int opened = 0;
  for (const Part& part : clicked) {
    SCOPED_TRACE(part.section);
    MouseTo({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    // In help mode the window holds the mouse until the next click.
    ASSERT_TRUE(WaitFor([&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) &&
             info.hwndCapture == frame;
    }));
    ClickWindow(part.window);
    ++opened;
    ASSERT_TRUE(WaitFor([&] { return OpenedCount() == opened; }))
        << ReadFileBytes(record).value_or("");
    EXPECT_TRUE(OpenedAt(part.section));
  }
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(Help, MissingPagesAreReportedWithTheirPath) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PressKey('H', {VK_MENU});
  PressKey('H');
  HWND box = WaitForDialog(tarvo);
  ASSERT_NE(box, nullptr) << "no message about the missing help";
  std::string text;
  for (HWND w : Descendants(box)) {
    if (ClassNameOf(w) == L"Static") text += WindowTextSjis(w);
  }
  EXPECT_NE(text.find(SjisFromWide(folder.File(L"help\\index.html"))), std::string::npos) << text;
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_EQ(OpenedCount(), 0);
  EXPECT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
