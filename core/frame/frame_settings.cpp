/*
 * Reads and writes the frame's font, back-scroll height and begin and exit texts through the
 * profile, with the three section names kept in one place so Load and Save cannot drift apart.
 */
#include "core/frame/frame_settings.h"

#include <algorithm>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr std::string_view kFont = "Font";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kBeginExit = "Begin & Exit";

}  // namespace

FrameSettings FrameSettings::Load(const IProfile& profile, const IStringTable& strings) {
  FrameSettings s;
  const int size = profile.GetInt(kFont, "Size", 0);
  // Negative heights are kept, so -12 stays -12, while 5000 becomes 0, the default.
  s.fontSize = size >= -kMaxFontHeight && size <= kMaxFontHeight ? size : 0;
  s.faceName = profile.GetString(kFont, "Face Name", "");
  // Any value below -1 is raised to -1, so -7 reads as never remembered; 0 and above are kept as
  // they are.
  s.backScrollHeight = std::max(profile.GetInt(kWindow, "Back Scroll Height", -1), -1);
  s.beginSendText =
      profile.GetString(kBeginExit, "Begin Send Text", strings.Load(IDS_BEGIN_SEND_TEXT));
  s.exitSendText =
      profile.GetString(kBeginExit, "Exit Send Text", strings.Load(IDS_EXIT_SEND_TEXT));
  return s;
}

void FrameSettings::Save(IProfile& profile) const {
  profile.WriteInt(kFont, "Size", fontSize);
  profile.WriteString(kFont, "Face Name", faceName);
  profile.WriteInt(kWindow, "Back Scroll Height", backScrollHeight);
  profile.WriteString(kBeginExit, "Begin Send Text", beginSendText);
  profile.WriteString(kBeginExit, "Exit Send Text", exitSendText);
}

}  // namespace tarvo
