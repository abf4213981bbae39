/*
 * Reads and writes settings values under one application key in the current user's registry, with
 * each section as a subkey. The key is opened afresh for every call and closed by KeyHolder on
 * return. Reads never create a key, so a missing section or value, or one of the wrong type or
 * size, yields the caller's default. Writes create the section's key. Names and texts are
 * converted between Shift-JIS and UTF-16 on each call.
 */
#include "win/platform/registry_profile.h"

#include <vector>

#include "win/framework/text_convert.h"

namespace tarvo::win {
namespace {

// Closes a key on every way out of a function.
class KeyHolder {
 public:
  // Takes over an opened key, or null when the open failed; because copying is deleted, the key is
  // closed exactly once.
  explicit KeyHolder(HKEY key) : m_key(key) {}
  ~KeyHolder() {
    if (m_key) RegCloseKey(m_key);
  }
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;
  HKEY get() const { return m_key; }
  explicit operator bool() const { return m_key != nullptr; }

 private:
  HKEY m_key;
};

}  // namespace

RegistryProfile::RegistryProfile(std::string_view company, std::string_view application)
    : m_strKeyPath(L"Software\\" + ToWide(company) + L"\\" + ToWide(application)) {}

HKEY RegistryProfile::OpenSection(std::string_view section, REGSAM access, bool create) const {
  const std::wstring path = m_strKeyPath + L"\\" + ToWide(section);
  HKEY key = nullptr;
  // With create, the key and any missing parent keys are made. Otherwise a missing section simply
  // fails.
  LONG rc = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
                   : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

int RegistryProfile::GetInt(std::string_view section, std::string_view key, int def) const {
  KeyHolder k(OpenSection(section, KEY_QUERY_VALUE, false));
  if (!k) return def;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  const std::wstring name = ToWide(key);
  // A value of another type, or a DWORD of the wrong size, gives def just as a missing value does.
  if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return def;
  // The stored 32 bits are read as signed, so 0xFFFFFFFF comes back as -1, which matches
  // WriteInt's cast.
  return static_cast<int>(value);
}

std::string RegistryProfile::GetString(std::string_view section, std::string_view key,
                                       std::string_view def) const {
  KeyHolder k(OpenSection(section, KEY_QUERY_VALUE, false));
  if (!k) return std::string(def);
  const std::wstring name = ToWide(key);
  // The value may change size between the two calls; ask again until it fits.
  std::vector<wchar_t> buffer;
  DWORD type = 0;
  DWORD size = 0;
  // This first call asks only for the type and the size in bytes.
  LONG rc = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, &size);
  // There are at most four sizing rounds; a value still growing after them, or any other error,
  // returns def.
  for (int attempt = 0; rc == ERROR_SUCCESS && attempt < 4; ++attempt) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string(def);
    // One unit beyond the reported size leaves room for a terminator; for example, 10 bytes gives
    // 6 units.
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    rc = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type,
                          reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (rc == ERROR_SUCCESS) {
      if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string(def);
      // The stored data need not end in a terminator; the text ends at the first one.
      std::wstring_view text(buffer.data(), got / sizeof(wchar_t));
      text = text.substr(0, text.find(L'\0'));
      return ToSjis(text);
    }
    if (rc == ERROR_MORE_DATA) {
      // got now holds the size the value needs, so the next round allocates that much.
      size = got;
      rc = ERROR_SUCCESS;
    }
  }
  return std::string(def);
}

bool RegistryProfile::WriteInt(std::string_view section, std::string_view key, int value) {
  KeyHolder k(OpenSection(section, KEY_SET_VALUE, true));
  if (!k) return false;
  const DWORD data = static_cast<DWORD>(value);
  const std::wstring name = ToWide(key);
  return RegSetValueExW(k.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof(data)) == ERROR_SUCCESS;
}

bool RegistryProfile::WriteString(std::string_view section, std::string_view key,
                                  std::string_view value) {
  KeyHolder k(OpenSection(section, KEY_SET_VALUE, true));
  if (!k) return false;
  const std::wstring name = ToWide(key);
  const std::wstring text = ToWide(value);
  // The byte count includes the terminating zero.
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(k.get(), name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

bool RegistryProfile::DeleteValue(std::string_view section, std::string_view key) {
  // Deleting never creates the section; a missing section or value reports false.
  KeyHolder k(OpenSection(section, KEY_SET_VALUE, false));
  if (!k) return false;
  const std::wstring name = ToWide(key);
  return RegDeleteValueW(k.get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace tarvo::win
