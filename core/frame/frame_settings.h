// The main window's own settings: the chat font ("Font"), the remembered height of the
// back-scroll pane ("Window") and the texts sent when the program starts and ends ("Begin &
// Exit"). The window's rectangle, in "Window" as well, is placement's (core/shell/placement.h):
// it is read when the window is first shown and written when it is destroyed.
#pragma once

#include <string>

namespace tarvo {

class IProfile;
class IStringTable;

struct FrameSettings {
  // Beyond this many pixels either way a stored font height is taken as missing: no font
  // dialog gives one, and a font that large would leave nothing of the chat readable.
  static constexpr int kMaxFontHeight = 2000;

  int fontSize = 0;           // the font's height as the font dialog gives it; 0 for the default
  std::string faceName;       // empty: the panes keep their own font and fontSize means nothing
  int backScrollHeight = -1;  // the back-scroll pane's last height; -1 when none was remembered
  std::string beginSendText;  // with escapes; sent when the window is created
  std::string exitSendText;   // sent when it is destroyed

  // Missing values take their defaults (the two texts from the string table); a font height out
  // of range is taken as missing, and any negative pane height as none remembered.
  static FrameSettings Load(const IProfile& profile, const IStringTable& strings);
  // Writes every value, in the order Load reads them.
  void Save(IProfile& profile) const;

  bool operator==(const FrameSettings&) const = default;
};

}  // namespace tarvo
