// The main window's own keys and the back-scroll pane: what a key press does before the
// accelerators see it, and how high the pane opens.
#pragma once

namespace tarvo {

enum class FrameKeyAction {
  kNone,             // pass the key on
  kOpenBackScroll,   // post the back-scroll command
  kFocusBackScroll,  // move the focus to the back-scroll pane
  kHandleList,       // post the handle list command
  kUserList,         // post the user list command
};

enum FrameKey { kKeyOther, kKeyPageUp, kKeyPageDown, kKeyUp };

struct FrameKeyState {
  int backScrollHeight = 0;  // current height of the back-scroll pane
  bool backScrollFocused = false;
  bool inputLineFocused = false;
  bool inputHistoryOpen = false;
  bool shift = false;
};

FrameKeyAction DecideFrameKey(FrameKey key, const FrameKeyState& s);

// The back-scroll command. Closing remembers the height the pane had; opening uses the
// remembered height, or half the live pane when none was ever remembered (stored < 0).
struct BackScrollToggle {
  int newHeight = 0;      // the upper row's height to set
  int storedHeight = -1;  // the remembered height afterwards
  bool opened = false;
};
BackScrollToggle ToggleBackScroll(int currentHeight, int storedHeight, int liveClientHeight);

}  // namespace tarvo
