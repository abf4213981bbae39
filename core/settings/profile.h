// The per-user settings store: sections of named integer and string values. The Windows build
// keeps them in the registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IProfile {
 public:
  virtual ~IProfile() = default;
  virtual int GetInt(std::string_view section, std::string_view key, int def) const = 0;
  virtual std::string GetString(std::string_view section, std::string_view key,
                                std::string_view def) const = 0;
  virtual bool WriteInt(std::string_view section, std::string_view key, int value) = 0;
  virtual bool WriteString(std::string_view section, std::string_view key,
                           std::string_view value) = 0;
  virtual bool DeleteValue(std::string_view section, std::string_view key) = 0;
};

// A choice among the values first .. last of an enumeration, kept as its number: a missing
// value, or one out of that range (an older or newer program's, or one typed by hand), gives
// `fallback`.
template <class Choice>
Choice GetChoice(const IProfile& profile, std::string_view section, std::string_view key,
                 Choice first, Choice last, Choice fallback) {
  const int v = profile.GetInt(section, key, static_cast<int>(fallback));
  return v >= static_cast<int>(first) && v <= static_cast<int>(last) ? static_cast<Choice>(v)
                                                                     : fallback;
}

// A list kept as numbered values prefix0, prefix1, ...: read up to the first missing or empty
// value.
std::vector<std::string> ReadNumberedList(const IProfile& profile, std::string_view section,
                                          std::string_view prefix);
// Writes every entry under its number, then deletes the next number so that a shorter list does
// not pick up an old entry.
void WriteNumberedList(IProfile& profile, std::string_view section, std::string_view prefix,
                       const std::vector<std::string>& list);

}  // namespace tarvo
