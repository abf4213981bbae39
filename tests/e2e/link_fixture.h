// The terminal link on its own, hosted by a window of this test process beside the VedeVuvu
// stand-in: every poll is the test's, and each block is handled before the stand-in's delivery
// returns.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/peer_client.h"
#include "win/link/terminal_link.h"

namespace tarvo::e2e {

// Stands in for the frame and the document: takes every complete line, leaves the rest.
class RecordingLinkHost : public win::ITerminalLinkHost {
 public:
  void OnLinkStatusText(unsigned id) override { statuses.push_back(id); }
  void OnTextReceived(std::string& buffer) override;
  void OnWaitingChanged(std::size_t n) override { waiting.push_back(n); }
  void OnNotSent(NotSentReason, std::size_t, const std::vector<std::string>& typed) override {
    notSent.insert(notSent.end(), typed.begin(), typed.end());
  }
  void OnHandedOver(const std::string& text, const std::string&) override {
    handed.push_back(text);
  }

  std::vector<unsigned> statuses;
  std::vector<std::string> lines;
  int calls = 0;
  std::vector<std::size_t> waiting;  // each change of the count of waiting texts
  std::vector<std::string> notSent;  // typed lines that waited and were not sent
  std::vector<std::string> handed;   // texts told as in the terminal's hands, in order
};

class LinkHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One poll, as the frame's timer brings it about.
  void Poll() { ASSERT_TRUE(link.OnTimer(win::TIMER_LINKPOLL)); }
  // The handle of the last block handed over, as the message carried it.
  HANDLE LastReceivedHandle() const { return reinterpret_cast<HANDLE>(m_lastReceivedHandle); }

  WorkFolder folder{false};
  HWND m_hHost = nullptr;
  RecordingLinkHost host;
  win::TerminalLink link;
  PeerProcess peer;

 private:
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static inline LinkHostTest* s_current = nullptr;
  WPARAM m_lastReceivedHandle = 0;
};

}  // namespace tarvo::e2e
