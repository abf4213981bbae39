// The fixtures of the tests that run the real Tarvo95.exe, usually beside the VedeVuvu stand-in,
// from a fresh working folder and a clean profile key: TarvoTest starts nothing by itself,
// RunningTarvoTest starts both and finds the main window's parts, ChatWindowTest also places the
// window where nothing covers it and delivers chat to its panes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/peer_client.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {

class TarvoTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the peer recording into the working folder.
  void StartPeer(std::vector<std::wstring> args = {});
  // Starts Tarvo95.exe and waits until its main window shows. False if it did not.
  bool StartTarvo(std::vector<std::wstring> args = {});
  // Starts Tarvo95 beside the running stand-in, waits until it has registered with it, finds the
  // main window's parts and brings the window to the front.
  void StartTarvoInFront();
  // Closes the main window as the user would and waits for the program to end.
  bool CloseTarvo();

  // The message pane of the status bar, Shift-JIS.
  std::string StatusText() const;
  bool WaitForStatus(const std::string& sjis, DWORD timeoutMs = 10000) const;
  // Waits until the peer has seen `n` registrations.
  bool WaitForRegistrations(int n, DWORD timeoutMs = 10000) const;
  // The edit control of the line input bar, or null.
  HWND InputEdit() const;
  // Returns once the program has handled every message posted to it so far.
  bool PostedMessagesHandled() const;
  // The upload dialog, once it shows; null when none came.
  HWND WaitForUploadDialog() const;
  // The upload command, and the file named in its open-file dialog.
  bool UploadThroughOpenDialog(const std::wstring& path);

  // Points the log folder of the profile at a folder of the test.
  void UseLogFolder();
  // After the program has ended: the lines of the one log file between its start and end lines,
  // each without its CR LF. Fails the test when the file is not framed as a log period.
  std::vector<std::string> LoggedLines() const;

  WorkFolder folder;
  PeerProcess peer;
  Process tarvo;  // declared after the peer: ends first
  HWND frame = nullptr;
  MainWindowParts parts;
  std::wstring logFolder;
};

// A running Tarvo95 beside the terminal stand-in, in front, with the main window's parts found.
class RunningTarvoTest : public TarvoTest {
 protected:
  void SetUp() override;
  // Called on the clean profile before anything starts: where a suite stores the settings the
  // program is to start with.
  virtual void BeforeStart() {}
};

// The same, its window placed where nothing covers it, with chat lines delivered and the panes at
// hand.
class ChatWindowTest : public RunningTarvoTest {
 protected:
  void SetUp() override;

  // Delivers the lines, each ended by CR LF, in one block and waits for them to be painted.
  void DeliverLines(const std::vector<std::string>& lines);
  // Waits until the chat panes have painted what the program has taken so far: a delivered
  // block (the stand-in hands it over before it answers) or input whose handling a check has
  // seen. Checks of what a pane shows still wait for it: this cannot see the timer's message
  // that paints new rows taken.
  void Settle() const;
  std::vector<std::string> SentSinceStart() const;
  HWND Focus() const { return FocusOfThread(frame); }
  // Opens the back-scroll pane, which takes the focus.
  void OpenBackScroll();

  std::size_t sentAtStart = 0;
};

std::string ConnectedText();
std::string DisconnectedText();

}  // namespace tarvo::e2e
