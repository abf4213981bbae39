#include "win/app/persistant_frame.h"

#include "core/settings/profile.h"
#include "win/framework/app.h"

namespace {
const char kSection[] = "Window";
const char kBarState[] = "Control Bar";
}  // namespace

void CPersistantFrame::ActivateFrame(int showCmd) {
  if (m_bFirstActivation) {
    m_bFirstActivation = 0;
    tarvo::IProfile& profile = tarvo::win::App().Profile();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(m_hWnd, &wp);
    RECT r = wp.rcNormalPosition;
    int x = profile.GetInt(kSection, "X Position", r.left);
    int y = profile.GetInt(kSection, "Y Position", r.top);
    int w = profile.GetInt(kSection, "Width", r.right - r.left);
    int h = profile.GetInt(kSection, "Height", r.bottom - r.top);
    // Restored as stored, without checking it against the screen.
    wp.rcNormalPosition = RECT{x, y, x + w, y + h};
    wp.showCmd = static_cast<UINT>(showCmd);
    wp.flags = 0;
    ::SetWindowPlacement(m_hWnd, &wp);
    LoadBarState(profile, kBarState);
  }
  FrameWindow::ActivateFrame(showCmd);
}

void CPersistantFrame::SavePlacement() {
  if (m_bFirstActivation || !m_hWnd) return;
  tarvo::IProfile& profile = tarvo::win::App().Profile();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (::GetWindowPlacement(m_hWnd, &wp)) {
    const RECT& r = wp.rcNormalPosition;
    profile.WriteInt(kSection, "X Position", r.left);
    profile.WriteInt(kSection, "Y Position", r.top);
    profile.WriteInt(kSection, "Width", r.right - r.left);
    profile.WriteInt(kSection, "Height", r.bottom - r.top);
  }
  SaveBarState(profile, kBarState);
}

void CPersistantFrame::OnDestroy() { SavePlacement(); }

LRESULT CPersistantFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      break;
  }
  return FrameWindow::WindowProc(msg, wp, lp);
}
