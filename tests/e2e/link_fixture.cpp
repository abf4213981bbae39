/*
 * Records the lines a terminal link hands over and hosts that link in a window of the test
 * process. The window procedure passes each message to the current fixture's link, noting the
 * handle WM_HT_RECEIVED carries beforehand.
 */
#include "tests/e2e/link_fixture.h"

namespace tarvo::e2e {

void RecordingLinkHost::OnTextReceived(std::string& buffer) {
  ++calls;
  std::size_t lf;
  // Moves out each complete line, LF included, and leaves any partial tail for the next call:
  // "ab\ncd" records "ab\n" and keeps "cd".
  while ((lf = buffer.find('\n')) != std::string::npos) {
    lines.push_back(buffer.substr(0, lf + 1));
    buffer.erase(0, lf + 1);
  }
}

void LinkHostTest::SetUp() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &LinkHostTest::HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TarvoLinkTestHost";
  RegisterClassW(&wc);  // fails harmlessly after the first test
  m_hHost = CreateWindowW(wc.lpszClassName, L"link test", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                          nullptr, wc.hInstance, nullptr);
  ASSERT_NE(m_hHost, nullptr);
  s_current = this;
  link.Attach(m_hHost, &host);
  peer = PeerProcess::Start(folder);
  ASSERT_TRUE(peer);
}

void LinkHostTest::TearDown() {
  // Cleared first, so messages sent while the window is destroyed reach only DefWindowProcW.
  s_current = nullptr;
  if (m_hHost) DestroyWindow(m_hHost);
}

LRESULT CALLBACK LinkHostTest::HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (s_current && msg == win::WM_HT_RECEIVED) s_current->m_lastReceivedHandle = wp;
  if (s_current && s_current->link.OnMessage(msg, wp, lp, &result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tarvo::e2e
