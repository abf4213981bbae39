// A test that runs the real Tarvo95.exe, usually beside the VedeVuvu stand-in, from a fresh
// working folder and a clean profile key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/peer_client.h"

namespace tarvo::e2e {

class TarvoTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the peer recording into the working folder.
  void StartPeer(std::vector<std::wstring> args = {});
  // Starts Tarvo95.exe and waits until its main window shows. False if it did not.
  bool StartTarvo(std::vector<std::wstring> args = {});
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

  // Points the log folder of the profile at a folder of the test.
  void UseLogFolder();
  // After the program has ended: the lines of the one log file between its start and end lines,
  // each without its CR LF. Fails the test when the file is not framed as a log period.
  std::vector<std::string> LoggedLines() const;

  WorkFolder folder;
  PeerProcess peer;
  Process tarvo;  // declared after the peer: ends first
  HWND frame = nullptr;
  std::wstring logFolder;
};

std::string ConnectedText();
std::string DisconnectedText();

}  // namespace tarvo::e2e
