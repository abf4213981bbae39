// The input method as the portable code and the windows see it. Implemented by the Windows build
// (win/platform).
#pragma once

namespace tarvo {

// The input method of the window that has the keyboard focus.
class IInputMethod {
 public:
  virtual ~IInputMethod() = default;
  // Opens or closes it; returns whether it was open before.
  virtual bool SetOpen(bool open) = 0;
  // Open and holding characters not yet confirmed.
  virtual bool IsComposing() = 0;
};

}  // namespace tarvo
