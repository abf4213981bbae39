/*
 * Connects the frame to a TerminalLink. The link is attached at WM_NCCREATE, and its polling
 * starts on the first activation, before the placement is restored. Timer ticks and other messages
 * are offered to the link first, and whatever it does not claim goes on to CPersistantFrame.
 */
#include "win/app/vedevuvu_ctrl_frame.h"

CVedevuvuCtrlFrame::CVedevuvuCtrlFrame(tarvo::IProfile& profile, const tarvo::IStringTable& strings)
    : CPersistantFrame(profile, strings) {}

void CVedevuvuCtrlFrame::ActivateFrame(int showCmd) {
  // Polling starts once, however often the frame is activated.
  if (!m_bPollingStarted) {
    m_bPollingStarted = true;
    m_link.StartPolling();
  }
  CPersistantFrame::ActivateFrame(showCmd);
}

bool CVedevuvuCtrlFrame::SendText(const std::string& text) {
  // Empty text counts as delivered without touching the link; otherwise a nonzero result from the
  // link means it was taken.
  return text.empty() || m_link.SendText(text) != 0;
}

void CVedevuvuCtrlFrame::OnLinkStatusText(unsigned stringId) { SetMessageTextId(stringId); }

void CVedevuvuCtrlFrame::OnTextReceived(std::string& receiveBuffer) { ReceiveText(receiveBuffer); }

LRESULT CVedevuvuCtrlFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  switch (msg) {
    case WM_NCCREATE:
      // Attached at the first message the window gets, so the link is in place for every later
      // one.
      m_link.Attach(m_hWnd, this);
      break;
    case WM_TIMER:
      // Only timers the link claims stop here; any other timer goes on to the base procedure.
      if (m_link.OnTimer(static_cast<UINT_PTR>(wp))) return 0;
      break;
    case WM_DESTROY:
      // Unregister while VedeVuvu can still be told, then save the placement.
      m_link.OnDestroy();
      break;
    default:
      if (m_link.OnMessage(msg, wp, lp, &result)) return result;
      break;
  }
  return CPersistantFrame::WindowProc(msg, wp, lp);
}
