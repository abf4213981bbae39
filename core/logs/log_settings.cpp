#include "core/logs/log_settings.h"

#include "core/settings/profile.h"

namespace tarvo {
namespace {
constexpr std::string_view kLogSection = "Log File";
constexpr std::string_view kBacklogKey = "Backlog Lines";
}  // namespace

void LogSettings::LoadBacklogLines(const IProfile& profile) {
  const int value = profile.GetInt(kLogSection, kBacklogKey, kDefaultBacklogLines);
  backlogLines = value >= 0 && value <= kMaxBacklogLines ? value : kDefaultBacklogLines;
}

void LogSettings::SaveBacklogLines(IProfile& profile) const {
  profile.WriteInt(kLogSection, kBacklogKey, backlogLines);
}

}  // namespace tarvo
