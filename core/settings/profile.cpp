/*
 * Lists kept as numbered profile values, prefix0 upwards: reading and writing both stop at the
 * number just past the list's end.
 */
#include "core/settings/profile.h"

namespace tarvo {

std::vector<std::string> ReadNumberedList(const IProfile& profile, std::string_view section,
                                          std::string_view prefix) {
  std::vector<std::string> list;
  for (int i = 0;; ++i) {
    std::string key = std::string(prefix) + std::to_string(i);
    std::string value = profile.GetString(section, key, "");
    // A missing value and an empty one both come back as the empty default, so either ends the
    // list, and so does an empty entry written in the middle.
    if (value.empty()) break;
    list.push_back(std::move(value));
  }
  return list;
}

void WriteNumberedList(IProfile& profile, std::string_view section, std::string_view prefix,
                       const std::vector<std::string>& list) {
  std::size_t i = 0;
  for (; i < list.size(); ++i)
    profile.WriteString(section, std::string(prefix) + std::to_string(i), list[i]);
  // Only the one number after the end is deleted. For a list of two, "prefix2" goes, so reading
  // stops there even when an older "prefix3" remains.
  profile.DeleteValue(section, std::string(prefix) + std::to_string(i));
}

}  // namespace tarvo
