// The settings store of the Windows build: HKEY_CURRENT_USER\Software\<company>\<application>,
// one subkey per section; integers as REG_DWORD, strings as REG_SZ. Names and texts are
// Shift-JIS inside the program and UTF-16 in the registry.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/settings/profile.h"

namespace tarvo::win {

class RegistryProfile : public IProfile {
 public:
  // company and application are Shift-JIS key names (the registry key string and the title).
  RegistryProfile(std::string_view company, std::string_view application);

  int GetInt(std::string_view section, std::string_view key, int def) const override;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view def) const override;
  bool WriteInt(std::string_view section, std::string_view key, int value) override;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  bool DeleteValue(std::string_view section, std::string_view key) override;

  // The application's key below HKEY_CURRENT_USER, e.g. L"Software\\MOSK Free Software\\Tarvo95".
  const std::wstring& KeyPath() const { return m_strKeyPath; }

 private:
  // The section's key opened with `access`, or null when it is missing (or, with create, when it
  // cannot be made).
  HKEY OpenSection(std::string_view section, REGSAM access, bool create) const;

  std::wstring m_strKeyPath;
};

}  // namespace tarvo::win
