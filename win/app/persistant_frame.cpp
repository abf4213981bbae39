/*
 * Brings the frame back to its saved normal rectangle and bar layout the first time it is
 * activated, and writes both back when WM_DESTROY arrives, all through the profile it was given.
 * m_bFirstActivation ties the two together: restoring clears it once, and saving is skipped while
 * it is still set.
 */
#include "win/app/persistant_frame.h"

#include "core/settings/profile.h"
#include "core/shell/placement.h"

namespace {
const char kBarState[] = "Control Bar";
}  // namespace

void CPersistantFrame::ActivateFrame(int showCmd) {
  if (m_bFirstActivation && m_pProfile) {
    m_bFirstActivation = false;
    tarvo::IProfile& profile = *m_pProfile;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(m_hWnd, &wp);
    const RECT& r = wp.rcNormalPosition;
    const tarvo::Rect stored =
        tarvo::StoredWindowRect(profile, tarvo::Rect{r.left, r.top, r.right, r.bottom});
    wp.rcNormalPosition = RECT{stored.left, stored.top, stored.right, stored.bottom};
    wp.showCmd = static_cast<UINT>(showCmd);
    // Flags from the queried placement are cleared so none of them carries over into the restored
    // one.
    wp.flags = 0;
    ::SetWindowPlacement(m_hWnd, &wp);
    LoadBarState(profile, kBarState);
  }
  FrameWindow::ActivateFrame(showCmd);
}

void CPersistantFrame::SavePlacement() {
  if (m_bFirstActivation || !m_hWnd || !m_pProfile) return;
  tarvo::IProfile& profile = *m_pProfile;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  // The rectangle is written only when it could be read; the bar state is written either way.
  if (::GetWindowPlacement(m_hWnd, &wp)) {
    const RECT& r = wp.rcNormalPosition;
    tarvo::SaveWindowRect(profile, tarvo::Rect{r.left, r.top, r.right, r.bottom});
  }
  SaveBarState(profile, kBarState);
}

void CPersistantFrame::OnDestroy() { SavePlacement(); }

LRESULT CPersistantFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DESTROY:
      // Saving happens here, and the message still goes on to the base window procedure below.
      OnDestroy();
      break;
    default:
      break;
  }
  return FrameWindow::WindowProc(msg, wp, lp);
}
