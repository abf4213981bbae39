// A frame that comes back where the user left it: the window's normal rectangle in section
// "Window" and the bars' places in the bar state store under "Control Bar".
#pragma once

#include "win/framework/frame.h"

namespace tarvo {
class IProfile;
}

class CPersistantFrame : public tarvo::win::FrameWindow {
 public:
  CPersistantFrame() = default;

  // The profile the placement is read from and written to; set before the frame is shown.
  // Without one the frame neither restores nor saves its placement.
  void UseProfile(tarvo::IProfile& profile) { m_pProfile = &profile; }

  void ActivateFrame(int showCmd) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroy();
  // Writes the placement and the bars' state; only after the frame was shown once, so a window
  // that never appeared does not overwrite what the user left.
  void SavePlacement();
  tarvo::IProfile* Profile() const { return m_pProfile; }

  bool m_bFirstActivation = true;

 private:
  tarvo::IProfile* m_pProfile = nullptr;
};
