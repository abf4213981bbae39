/*
 * Keeps profile values in a map keyed by the lower-cased section and key joined by a backslash,
 * each value either an int or a string. A read returns the default when the name is missing or
 * holds the other kind. A write replaces whatever the name held.
 */
#include "tests/support/memory_profile.h"

#include <cctype>

namespace tarvo {

std::string MemoryProfile::Path(std::string_view section, std::string_view key) {
  // Registry names are case-insensitive.
  std::string p;
  for (char c : section) p += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // For example, Watch and Word0 give watch\word0, the same path as WATCH and word0.
  p += '\\';
  for (char c : key) p += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p;
}

int MemoryProfile::GetInt(std::string_view section, std::string_view key, int def) const {
  auto it = m_values.find(Path(section, key));
  return (it != m_values.end() && it->second.isInt) ? it->second.n : def;
}

std::string MemoryProfile::GetString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
  auto it = m_values.find(Path(section, key));
  return (it != m_values.end() && !it->second.isInt) ? it->second.s : std::string(def);
}

bool MemoryProfile::WriteInt(std::string_view section, std::string_view key, int value) {
  // The log takes every write, repeated ones too, spelled as the caller wrote them. A delete is
  // not logged.
  m_writeLog.push_back(std::string(section) + '\\' + std::string(key));
  m_values[Path(section, key)] = Value{true, value, {}};
  return true;
}

bool MemoryProfile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
  m_writeLog.push_back(std::string(section) + '\\' + std::string(key));
  m_values[Path(section, key)] = Value{false, 0, std::string(value)};
  return true;
}

bool MemoryProfile::DeleteValue(std::string_view section, std::string_view key) {
  return m_values.erase(Path(section, key)) > 0;
}

bool MemoryProfile::Has(std::string_view section, std::string_view key) const {
  return m_values.count(Path(section, key)) > 0;
}

}  // namespace tarvo
