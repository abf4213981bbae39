#include "core/input/completion_settings.h"

#include <algorithm>
#include <string_view>

#include "core/settings/profile.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

// The handle list's section: the options show this setting on the handle list's page.
constexpr std::string_view kSection = "Handle Settings";
constexpr std::string_view kSuffixKey = "Completion Suffix";

bool IsUsableSuffix(std::string_view s) {
  if (s.size() > CompletionSettings::kMaxSuffixBytes) return false;
  // Trail bytes are never below 0x40, so a byte below 0x20 is always a control character.
  if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return false;
  // A lead byte at the end without its trail byte is half a character.
  for (std::size_t p = 0; p < s.size(); p += CharLen(s, p))
    if (IsLeadByte(s[p]) && p + 1 == s.size()) return false;
  return true;
}

}  // namespace

CompletionSettings CompletionSettings::Load(const IProfile& profile) {
  CompletionSettings s;
  std::string suffix = profile.GetString(kSection, kSuffixKey, "");
  if (IsUsableSuffix(suffix)) s.suffix = std::move(suffix);
  return s;
}

std::string CompletionSettings::Usable(std::string_view typed) {
  std::string usable;
  for (std::size_t p = 0; p < typed.size();) {
    const std::size_t n = CharLen(typed, p);
    const std::string_view c = typed.substr(p, n);
    p += n;
    if (static_cast<unsigned char>(c.front()) < 0x20 || (IsLeadByte(c.front()) && n < 2)) continue;
    if (usable.size() + n > kMaxSuffixBytes) break;
    usable += c;
  }
  return usable;
}

void CompletionSettings::Save(IProfile& profile) const {
  profile.WriteString(kSection, kSuffixKey, suffix);
}

}  // namespace tarvo
