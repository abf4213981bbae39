/*
 * Restores the frame's normal rectangle, show state and bar state from the profile at most once
 * per object, and writes them back on Save. Save writes nothing until RestoreOnce has run, so
 * RestoreOnce must come first.
 */
#include "win/app/frame_placement.h"

#include "core/settings/profile.h"
#include "core/shell/placement.h"

namespace {
const char kBarState[] = "Control Bar";
}  // namespace

bool CFramePlacement::RestoreOnce(tarvo::win::FrameWindow& frame, int showCmd) {
  if (m_bRestored) return false;
  m_bRestored = true;
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs length set. The current normal rectangle is what goes to
  // StoredWindowRect, along with the DPI.
  wp.length = sizeof(wp);
  ::GetWindowPlacement(frame.Hwnd(), &wp);
  const RECT& r = wp.rcNormalPosition;
  const tarvo::Rect stored = tarvo::StoredWindowRect(
      m_profile, tarvo::Rect{r.left, r.top, r.right, r.bottom}, frame.Dpi());
  wp.rcNormalPosition = RECT{stored.left, stored.top, stored.right, stored.bottom};
  wp.showCmd = static_cast<UINT>(showCmd);
  wp.flags = 0;
  frame.PlaceWindow(wp);
  frame.LoadBarState(m_profile, kBarState);
  return true;
}

void CFramePlacement::Save(const tarvo::win::FrameWindow& frame) {
  if (!m_bRestored || !frame.Hwnd()) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (::GetWindowPlacement(frame.Hwnd(), &wp)) {
    const RECT& r = wp.rcNormalPosition;
    tarvo::SaveWindowRect(m_profile, tarvo::Rect{r.left, r.top, r.right, r.bottom}, frame.Dpi());
  }
  frame.SaveBarState(m_profile, kBarState);
}
