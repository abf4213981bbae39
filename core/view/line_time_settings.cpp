/*
 * Loads and saves the line-time display choice under the Display section, and formats a line's
 * time for drawing, copying and the status bar.
 */
#include "core/view/line_time_settings.h"

#include <string_view>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr std::string_view kSection = "Display";
constexpr std::string_view kShowKey = "Line Time";

}  // namespace

LineTimeSettings LineTimeSettings::Load(const IProfile& profile) {
  LineTimeSettings s;
  // No stored value, or one outside kHidden through kSeconds, keeps the default already in s.show.
  s.show =
      GetChoice(profile, kSection, kShowKey, LineTimeShow::kHidden, LineTimeShow::kSeconds, s.show);
  return s;
}

void LineTimeSettings::Save(IProfile& profile) const {
  // Stored as the enum's integer, which Load reads back.
  profile.WriteInt(kSection, kShowKey, static_cast<int>(show));
}

std::string ShownLineTime(LineTimeShow show, LineTime time) {
  if (show == LineTimeShow::kHidden) return {};
  return FormatLineTime(time, show == LineTimeShow::kSeconds);
}

std::string CopiedLineTime(LineTimeShow show, LineTime time) {
  // Only kMinutes drops the seconds, so a hidden time copies as HH:MM:SS.
  return FormatLineTime(time, show != LineTimeShow::kMinutes);
}

std::string LineTimeStatusText(const IStringTable& strings, LineTime time) {
  if (time == kNoLineTime) return {};
  return FormatMessage1(strings.Load(IDS_LINE_TIME_STATUS), FormatLineTime(time, true));
}

}  // namespace tarvo
