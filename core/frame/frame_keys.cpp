/*
 * Maps the frame's own keys to actions from a snapshot of pane and focus state, and works out the
 * back-scroll pane's height when its command toggles it; both are pure and the window carries out
 * the result.
 */
#include "core/frame/frame_keys.h"

namespace tarvo {

FrameKeyAction DecideFrameKey(FrameKey key, const FrameKeyState& s) {
  switch (key) {
    case kKeyPageUp:
      // Page Up only opens a closed pane; once the pane has any height the key passes on.
      return s.backScrollHeight == 0 ? FrameKeyAction::kOpenBackScroll : FrameKeyAction::kNone;
    case kKeyPageDown:
      return s.backScrollHeight > 0 && !s.backScrollFocused ? FrameKeyAction::kFocusBackScroll
                                                            : FrameKeyAction::kNone;
    case kKeyUp:
      if (s.inputLineFocused && !s.inputHistoryOpen)
        return s.shift ? FrameKeyAction::kUserList : FrameKeyAction::kHandleList;
      return FrameKeyAction::kNone;
    case kKeyOther:
      break;
  }
  return FrameKeyAction::kNone;
}

BackScrollToggle ToggleBackScroll(int currentHeight, int storedHeight, int liveClientHeight) {
  BackScrollToggle t;
  if (currentHeight > 0) {
    t.newHeight = 0;
    t.storedHeight = currentHeight;
    t.opened = false;
    return t;
  }
  // E.g. stored -1 and a live height of 400 open the pane at 200; closing it later at 150
  // remembers 150 for the next opening.
  t.storedHeight = storedHeight < 0 ? liveClientHeight / 2 : storedHeight;
  t.newHeight = t.storedHeight;
  t.opened = true;
  return t;
}

}  // namespace tarvo
