// Uploading a file into the chat as the user meets it: the file's lines go to the terminal one
// at a time, paced by the lines the chat sends back, in a dialog that shows the file and can be
// cancelled; the File menu keeps the files uploaded last.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class Upload : public RunningTarvoTest {
 protected:
  void SetUp() override {
    RunningTarvoTest::SetUp();
    if (HasFatalFailure()) return;
    sentAtStart = peer.SentTexts().size();
  }

  std::wstring MakeFile(const wchar_t* name, std::string_view bytes) {
    std::wstring path = folder.File(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }

  bool WaitClosed(HWND dialog) {
    return WaitFor([&] { return !IsWindow(dialog); });
  }

  // Chooses entry `index` of the recent-file list, as its menu item does.
  void ChooseRecent(int index) { PostMessageW(frame, WM_COMMAND, ID_FILE_MRU_FIRST + index, 0); }

  std::vector<std::string> SentSinceStart() const {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(sentAtStart),
                                    all.end());
  }
  bool WaitSent(std::size_t n) {
    return WaitFor([&] { return SentSinceStart().size() >= n; });
  }

  std::size_t sentAtStart = 0;
};

TEST_F(Upload, EachLineGoesOutWhenALineComesBackAndTheDialogClosesAtTheEnd) {
  peer.SetEcho(false);
  // Three Shift-JIS lines: one empty, the last without a line end.
  const std::wstring path = MakeFile(L"three.txt", Sj("一行目\r\n\r\n三行目"));
  ASSERT_TRUE(UploadThroughOpenDialog(path));

  HWND dialog = WaitForUploadDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(WindowTextSjis(dialog), Sj("ｱｯﾌﾟﾛｰﾄﾞ中..."));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_UPLOAD_FILE)),
            Sj("ﾌｧｲﾙ \"three.txt\" をｱｯﾌﾟﾛｰﾄﾞしています。"));
  // The first line at once; each line received from the chat sends the next.
  ASSERT_TRUE(WaitSent(1));
  ASSERT_EQ(peer.Deliver("(1,aki)a\r\n"), 1);
  ASSERT_TRUE(WaitSent(2));
  ASSERT_EQ(peer.Deliver("(1,aki)b\r\n"), 1);
  ASSERT_TRUE(WaitSent(3));
  // The stand-in has the line while the program is still inside its send: what the program does
  // after the send has returned is over once it has handled what was posted after it.
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(IsWindow(dialog)) << "ended before the step that finds the end of the file";
  ASSERT_EQ(peer.Deliver("(1,aki)c\r\n"), 1);
  ASSERT_TRUE(WaitClosed(dialog)) << "the upload did not end";
  EXPECT_EQ(SentSinceStart(), (std::vector<std::string>{Sj("一行目\r"), "\r", Sj("三行目\r")}));

  // With the echo on, the next file goes out by itself, paced by its own echoes.
  peer.SetEcho(true);
  const std::wstring again = MakeFile(L"again.txt", "x\r\ny\r\n");
  ASSERT_TRUE(UploadThroughOpenDialog(again));
  ASSERT_TRUE(WaitSent(5));
  EXPECT_TRUE(WaitFor([&] { return DialogsOf(tarvo).empty(); }));

  // The files head the recent-file list, kept in the profile at exit.
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File1"), SjisFromWide(again));
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File2"), SjisFromWide(path));
}

TEST_F(Upload, WithoutAnEchoTheNextLineWaitsForAReceivedLineAndEscapeCancels) {
  peer.SetEcho(false);
  const std::wstring path = MakeFile(L"wait.txt", "first\r\nsecond\r\nthird\r\n");
  CloseTarvo();
  profile::WriteString(L"Recent File List", L"File1", path);
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(2));
  parts = FindParts(frame);
  ASSERT_TRUE(MakeForeground(frame));
  sentAtStart = peer.SentTexts().size();

  ChooseRecent(0);
  HWND dialog = WaitForUploadDialog();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitSent(1));
  // Nothing more until a line comes in: the dialog's own queue is empty once the program has
  // handled what was posted to it.
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(SentSinceStart(), std::vector<std::string>{"first\r"});

  // The chat keeps flowing meanwhile, and each complete line received sends one more.
  ASSERT_EQ(peer.Deliver("(1,aki)hello\r\n"), 1);
  ASSERT_TRUE(WaitSent(2));
  EXPECT_EQ(SentSinceStart().back(), "second\r");

  // Esc ends the upload; the rest of the file is not sent.
  ASSERT_TRUE(MakeForeground(dialog));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  ASSERT_EQ(peer.Deliver("(1,aki)again\r\n"), 1);
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(SentSinceStart().size(), 2u);

  // A cancelled upload keeps its file in the list.
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File1"), SjisFromWide(path));
}

TEST_F(Upload, AMissingRecentFileIsReportedWithItsPathAndLeavesTheList) {
  const std::wstring kept = MakeFile(L"kept.txt", "x\r\n");
  const std::wstring gone = folder.File(L"gone.txt");
  CloseTarvo();
  profile::WriteString(L"Recent File List", L"File1", gone);
  profile::WriteString(L"Recent File List", L"File2", kept);
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(MakeForeground(frame));

  ChooseRecent(0);
  HWND box = WaitForDialog(tarvo);
  ASSERT_TRUE(box);
  std::string text;
  for (HWND w : Descendants(box))
    if (ClassNameOf(w) == L"Static") text += WindowTextSjis(w);
  EXPECT_NE(text.find(Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ ") + SjisFromWide(gone) + Sj(" が見つかりません。")),
            std::string::npos)
      << text.size() << " bytes of text";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));

  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File1"), SjisFromWide(kept));
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File2").value_or(""), "");
}

TEST_F(Upload, AFifthFilePushesOutTheOldest) {
  peer.SetEcho(true);
  std::vector<std::wstring> files;
  for (int i = 1; i <= 5; ++i)
    files.push_back(MakeFile((L"f" + std::to_wstring(i) + L".txt").c_str(), "line\r\n"));
  CloseTarvo();
  for (int i = 0; i < 4; ++i)
    profile::WriteString(L"Recent File List", (L"File" + std::to_wstring(i + 1)).c_str(),
                         files[static_cast<std::size_t>(i)]);
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(2));
  ASSERT_TRUE(MakeForeground(frame));
  sentAtStart = peer.SentTexts().size();
  ASSERT_TRUE(UploadThroughOpenDialog(files[4]));
  // Paced by its echo, the one line goes and the upload ends by itself, maybe before its dialog
  // could be seen.
  ASSERT_TRUE(WaitSent(1));
  EXPECT_TRUE(WaitFor([&] { return DialogsOf(tarvo).empty(); }));
  ASSERT_TRUE(CloseTarvo());
  const std::vector<std::wstring> want = {files[4], files[0], files[1], files[2]};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(profile::ReadString(L"Recent File List", (L"File" + std::to_wstring(i + 1)).c_str()),
              SjisFromWide(want[static_cast<std::size_t>(i)]))
        << i;
}

TEST_F(Upload, DroppedFilesAreUploadedOneAfterAnother) {
  peer.SetEcho(true);
  const std::wstring a = MakeFile(L"a.txt", "a1\r\na2\r\n");
  const std::wstring b = MakeFile(L"b.txt", "b1\r\n");
  // The drop as the shell hands it over: a block in the receiving process's memory, the
  // DROPFILES header and then the paths, each ended by a zero, with one more zero at the end.
  std::wstring paths = a + L'\0' + b + L'\0' + L'\0';
  DROPFILES header{};
  header.pFiles = sizeof(header);
  header.fWide = TRUE;
  std::string block(reinterpret_cast<const char*>(&header), sizeof(header));
  block.append(reinterpret_cast<const char*>(paths.data()), paths.size() * sizeof(wchar_t));
  DWORD pid = 0;
  GetWindowThreadProcessId(frame, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  ASSERT_TRUE(process);
  void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT, PAGE_READWRITE);
  ASSERT_TRUE(remote);
  ASSERT_TRUE(WriteProcessMemory(process, remote, block.data(), block.size(), nullptr));
  CloseHandle(process);
  PostMessageW(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);

  // Each file whole before the next, in the order dropped.
  ASSERT_TRUE(WaitSent(3));
  EXPECT_EQ(SentSinceStart(), (std::vector<std::string>{"a1\r", "a2\r", "b1\r"}));
  EXPECT_TRUE(WaitFor([&] { return DialogsOf(tarvo).empty(); }));
  ASSERT_TRUE(CloseTarvo());
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File1"), SjisFromWide(b));
  EXPECT_EQ(profile::ReadString(L"Recent File List", L"File2"), SjisFromWide(a));
}

}  // namespace
}  // namespace tarvo::e2e
