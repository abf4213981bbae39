// Whether the chat shows the time each line was received, before the line ("Display"): not at
// all, as hours and minutes, or with the seconds too. Hidden, a line's time is still at hand:
// the pointer over it shows it in the status bar, and the copy command that takes the times
// puts it in. The options page edits a copy and hands it to the owner on apply.
#pragma once

#include <string>

#include "core/text/line_time.h"

namespace tarvo {

class IProfile;
class IStringTable;

// The values are the ones kept in the profile, and the order of the options page's choices.
enum class LineTimeShow : int {
  kHidden = 0,
  kMinutes = 1,  // "HH:MM"
  kSeconds = 2,  // "HH:MM:SS"
};

struct LineTimeSettings {
  LineTimeShow show = LineTimeShow::kHidden;

  // A missing value, or one that names no choice, takes the default.
  static LineTimeSettings Load(const IProfile& profile);
  void Save(IProfile& profile) const;

  bool operator==(const LineTimeSettings&) const = default;
};

// The time drawn before a line: empty when times are hidden or the line has none.
std::string ShownLineTime(LineTimeShow show, LineTime time);
// The time a copy with the times puts before a line: as it is shown, and with the seconds while
// times are hidden (nothing on the screen to follow, and the full time is what a copy keeps).
// Empty for a line without one.
std::string CopiedLineTime(LineTimeShow show, LineTime time);
// What the status bar says of the line under the pointer while times are hidden (the string
// table's text with the time); empty for a line without one.
std::string LineTimeStatusText(const IStringTable& strings, LineTime time);

}  // namespace tarvo
