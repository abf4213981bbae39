// A profile held in memory, with the registry's case-insensitive names and a record of the
// order of writes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/profile.h"

namespace tarvo {

class MemoryProfile : public IProfile {
 public:
  struct Value {
    bool isInt = false;
    int n = 0;
    std::string s;
  };

  int GetInt(std::string_view section, std::string_view key, int def) const override;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view def) const override;
  bool WriteInt(std::string_view section, std::string_view key, int value) override;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  bool DeleteValue(std::string_view section, std::string_view key) override;

  bool Has(std::string_view section, std::string_view key) const;
  // Keys in the order they were first written, for tests that check the order of writes.
  const std::vector<std::string>& WriteLog() const { return m_writeLog; }

 private:
  static std::string Path(std::string_view section, std::string_view key);
  std::map<std::string, Value> m_values;
  std::vector<std::string> m_writeLog;
};

}  // namespace tarvo
