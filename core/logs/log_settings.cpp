/*
 * Reads and writes two log settings as integers in the profile's "Log File" section: the backlog
 * line count, kept within 0 to kMaxBacklogLines, and the line-time switch, stored as 1 or 0.
 */
#include "core/logs/log_settings.h"

#include "core/settings/profile.h"

namespace tarvo {
namespace {
constexpr std::string_view kLogSection = "Log File";
constexpr std::string_view kBacklogKey = "Backlog Lines";
constexpr std::string_view kLineTimesKey = "Line Times";
}  // namespace

void LogSettings::LoadBacklogLines(const IProfile& profile) {
  const int value = profile.GetInt(kLogSection, kBacklogKey, kDefaultBacklogLines);
  // An out-of-range stored value is replaced by the default rather than clamped, so -5 or 5000
  // both give 100, while 0 is kept.
  backlogLines = value >= 0 && value <= kMaxBacklogLines ? value : kDefaultBacklogLines;
}

void LogSettings::SaveBacklogLines(IProfile& profile) const {
  profile.WriteInt(kLogSection, kBacklogKey, backlogLines);
}

void LogSettings::LoadLineTimes(const IProfile& profile) {
  // Any nonzero stored value reads as on, not only 1.
  lineTimes = profile.GetInt(kLogSection, kLineTimesKey, 0) != 0;
}

void LogSettings::SaveLineTimes(IProfile& profile) const {
  profile.WriteInt(kLogSection, kLineTimesKey, lineTimes ? 1 : 0);
}

}  // namespace tarvo
