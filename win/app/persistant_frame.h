// A frame that comes back where the user left it: the window's normal rectangle in section
// "Window" and the bars' places in the bar state store under "Control Bar".
#pragma once

#include "win/framework/frame.h"

namespace tarvo {
class IProfile;
class IStringTable;
}  // namespace tarvo

class CPersistantFrame : public tarvo::win::FrameWindow {
 public:
  CPersistantFrame(tarvo::IProfile& profile, const tarvo::IStringTable& strings)
      : FrameWindow(strings), m_profile(profile) {}

  void ActivateFrame(int showCmd) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroy();
  // Writes the placement and the bars' state; only after the frame was shown once, so a window
  // that never appeared does not overwrite what the user left.
  void SavePlacement();

  tarvo::IProfile& m_profile;
  bool m_bFirstActivation = true;
};
