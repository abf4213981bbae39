// Reader of INI-style files such as Custom.fmt, with the rules of the platform's private-profile
// reader: section and key names compare case-insensitively, blanks around names and values are
// removed, one pair of enclosing quotes is removed, and a value is cut at 4095 bytes. Lines may
// end in CR LF, LF or CR.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IniFile {
 public:
  static constexpr std::size_t kMaxValue = 4095;

  IniFile() = default;
  static IniFile Parse(std::string_view bytes);

  // The value, or def when the section or key is missing.
  std::string Get(std::string_view section, std::string_view key, std::string_view def) const;

 private:
  struct Entry {
    std::string section;  // lower-cased
    std::string key;      // lower-cased
    std::string value;
  };
  std::vector<Entry> m_entries;
};

}  // namespace tarvo
