#include "tests/e2e/tarvo_fixture.h"

#include <algorithm>

#include "core/view/paint_pacer.h"
#include "res/resource.h"

namespace tarvo::e2e {

std::string ConnectedText() { return Sj("VedeVuvuに接続しました。"); }
std::string DisconnectedText() { return Sj("VedeVuvuから切り離されました。"); }

void TarvoTest::SetUp() { profile::Clear(); }

void TarvoTest::StartPeer(std::vector<std::wstring> args) {
  peer = PeerProcess::Start(folder, std::move(args));
  ASSERT_TRUE(peer);
}

bool TarvoTest::StartTarvo(std::vector<std::wstring> args) {
  tarvo = Process::Start(folder.TarvoExe(), args, folder.Path());
  if (!tarvo) return false;
  frame = tarvo.WaitForWindow(L"TarvoFrameClass");
  if (!frame) {
    ADD_FAILURE() << "the main window did not appear";
    return false;
  }
  if (!WaitFor([&] { return IsWindowVisible(frame) != FALSE; })) {
    ADD_FAILURE() << "the main window was not shown";
    return false;
  }
  return true;
}

void TarvoTest::StartTarvoInFront() {
  const int registered = peer.Count("REGISTER");
  ASSERT_TRUE(StartTarvo());
  ASSERT_TRUE(WaitForRegistrations(registered + 1));
  parts = FindParts(frame);
  ASSERT_TRUE(parts.Complete());
  ASSERT_TRUE(MakeForeground(frame));
}

bool TarvoTest::CloseTarvo() {
  if (!tarvo.IsRunning()) return false;
  PostMessageW(frame, WM_CLOSE, 0, 0);
  DWORD code = 0;
  if (!tarvo.WaitExit(20000, &code)) {
    ADD_FAILURE() << "Tarvo95 did not end after its window was closed";
    return false;
  }
  EXPECT_EQ(code, 0u) << "exit code";
  return true;
}

std::string TarvoTest::StatusText() const {
  HWND bar = FindDescendant(frame, L"msctls_statusbar32");
  return bar ? WindowTextSjis(bar) : std::string();
}

bool TarvoTest::WaitForStatus(const std::string& sjis, DWORD timeoutMs) const {
  return WaitFor([&] { return StatusText() == sjis; }, timeoutMs);
}

bool TarvoTest::WaitForRegistrations(int n, DWORD timeoutMs) const {
  return WaitFor([&] { return peer.Count("REGISTER") >= n; }, timeoutMs);
}

HWND TarvoTest::InputEdit() const {
  for (HWND w : Descendants(frame)) {
    if (GetDlgCtrlID(w) == IDW_LINE_INPUT_BAR) return FindDescendant(w, L"Edit");
  }
  return nullptr;
}

bool TarvoTest::PostedMessagesHandled() const {
  HWND edit = InputEdit();
  if (!edit) {
    ADD_FAILURE() << "no edit control in the line input bar";
    return false;
  }
  return e2e::PostedMessagesHandled(edit);
}

void TarvoTest::UseLogFolder() {
  logFolder = folder.MakeFolder(L"logs");
  profile::WriteString(L"Log File", L"Folder", logFolder + L"\\");
}

std::vector<std::string> TarvoTest::LoggedLines() const {
  std::vector<std::string> lines;
  const auto files = ListFiles(logFolder, L"*.log");
  if (files.size() != 1) {
    ADD_FAILURE() << files.size() << " log files instead of one";
    return lines;
  }
  const std::string text = ReadFileBytes(files[0]).value_or("");
  std::size_t pos = 0, end;
  while ((end = text.find("\r\n", pos)) != std::string::npos) {
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  EXPECT_EQ(pos, text.size()) << "the log ends inside a line";
  const std::string start = "==== Start Log [", stop = "==== End Log   [";
  if (lines.size() < 2 || lines.front().rfind(start, 0) != 0 || lines.back().rfind(stop, 0) != 0) {
    ADD_FAILURE() << "the log is not one period from a start line to an end line:\n" << text;
    return {};
  }
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

void RunningTarvoTest::SetUp() {
  TarvoTest::SetUp();
  BeforeStart();
  StartPeer();
  StartTarvoInFront();
}

void ChatWindowTest::SetUp() {
  RunningTarvoTest::SetUp();
  if (HasFatalFailure()) return;
  // Left of the stand-in's window, which sits at x = 700.
  SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
  // Brought to the front again where it now stands, so that clicks reach it there.
  ASSERT_TRUE(MakeForeground(frame));
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
  sentAtStart = peer.SentTexts().size();
}

void ChatWindowTest::DeliverLines(const std::vector<std::string>& lines) {
  std::string block;
  for (const auto& l : lines) block += l + "\r\n";
  ASSERT_EQ(peer.Deliver(block), 1);
  Settle();
}

void ChatWindowTest::Settle() const {
  // New rows soon after a paint are painted when the pane's paint pacer lets them, at most its
  // gap after they came, through a timer whose message is taken only when nothing else waits.
  // So once the gap has passed since the window answered, neither pane waits to be painted and
  // the window has answered again, the painting is over.
  ASSERT_TRUE(RoundTrip(frame)) << "the main window does not answer";
  // The tick count may move in steps of a few milliseconds.
  const ULONGLONG turn = GetTickCount64() + PaintPacer::kGapMs + 20;
  WaitFor([&] { return GetTickCount64() >= turn; });
  EXPECT_TRUE(WaitFor([&] {
    return RoundTrip(frame) && !PaintPending(parts.backPane) && !PaintPending(parts.livePane) &&
           RoundTrip(frame);
  })) << "the chat panes did not finish painting";
}

HWND TarvoTest::WaitForUploadDialog() const {
  return WaitForDialog(tarvo, [](HWND d) { return GetDlgItem(d, IDC_UPLOAD_PROGRESS) != nullptr; });
}

bool TarvoTest::UploadThroughOpenDialog(const std::wstring& path) {
  PostMessageW(frame, WM_COMMAND, ID_FILE_UPLOAD, 0);
  HWND open = WaitForDialog(tarvo);
  if (!open) return false;
  EXPECT_EQ(WindowTextSjis(open), Sj("ｱｯﾌﾟﾛｰﾄﾞ"));
  // The file name box: the edit inside the name combo box (id 0x47C), however deep.
  HWND edit = nullptr;
  for (HWND w : Descendants(open))
    if (!edit && ClassNameOf(w) == L"Edit" && GetDlgCtrlID(w) == 0x47C) edit = w;
  if (!edit) {
    std::string seen;
    for (HWND w : Descendants(open))
      seen += Utf8FromWide(ClassNameOf(w)) + ":" + std::to_string(GetDlgCtrlID(w)) + " ";
    ADD_FAILURE() << "no file name box in " << seen;
    return false;
  }
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(open, WM_COMMAND, IDOK, 0);
  return true;
}

std::vector<std::string> ChatWindowTest::SentSinceStart() const {
  const auto all = peer.SentTexts();
  return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
}

void ChatWindowTest::OpenBackScroll() {
  PostMessageW(frame, WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
  ASSERT_TRUE(WaitFor([&] {
    RECT r{};
    GetClientRect(parts.backPane, &r);
    return r.bottom > 0 && Focus() == parts.backPane;
  })) << "the back-scroll pane did not open with the focus";
  Settle();
}

}  // namespace tarvo::e2e
