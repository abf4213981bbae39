// Brings the main window back where the user left it: the window's normal rectangle in section
// "Window" and the bars' places in the bar state store under "Control Bar".
#pragma once

#include "win/framework/frame.h"

namespace tarvo {
class IProfile;
}

class CFramePlacement {
 public:
  explicit CFramePlacement(tarvo::IProfile& profile) : m_profile(profile) {}

  // At the frame's first showing only: the stored rectangle with the show state asked for, and
  // the bars as they were. True the first time.
  bool RestoreOnce(tarvo::win::FrameWindow& frame, int showCmd);
  // Writes the placement and the bars' state; only after the frame was shown once, so a window
  // that never appeared does not overwrite what the user left.
  void Save(const tarvo::win::FrameWindow& frame);

 private:
  tarvo::IProfile& m_profile;
  bool m_bRestored = false;
};
