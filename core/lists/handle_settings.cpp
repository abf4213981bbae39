/*
 * Reads and writes the three handle settings in the profile's "Handle Settings" section. Load
 * takes each value from the profile and falls back on its string-table text when the key is
 * absent, and Save writes the same three keys back.
 */
#include "core/lists/handle_settings.h"

#include <string_view>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr std::string_view kSection = "Handle Settings";

}  // namespace

HandleSettings HandleSettings::Load(const IProfile& profile, const IStringTable& strings) {
  HandleSettings s;
  // A fresh profile still gets the string table's prefix, suffix and fixed handle, because the
  // profile is only asked for a value it already holds.
  s.prefix = profile.GetString(kSection, "Prefix", strings.Load(IDS_HANDLE_PREFIX));
  s.suffix = profile.GetString(kSection, "Suffix", strings.Load(IDS_HANDLE_SUFFIX));
  s.fixedHandle = profile.GetString(kSection, "Fixed Handle", strings.Load(IDS_FIXED_HANDLE));
  return s;
}

void HandleSettings::Save(IProfile& profile) const {
  profile.WriteString(kSection, "Prefix", prefix);
  profile.WriteString(kSection, "Suffix", suffix);
  profile.WriteString(kSection, "Fixed Handle", fixedHandle);
}

}  // namespace tarvo
