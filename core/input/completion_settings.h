// What a handle completed at the start of the input line is followed by (before the blank that
// always follows it there), e.g. an honorific. Kept beside the handle list's insertion settings
// and edited on the same options page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

class IProfile;

struct CompletionSettings {
  // Longer than an honorific needs; the options page's box takes no more than this.
  static constexpr std::size_t kMaxSuffixBytes = 32;

  std::string suffix;  // empty by default

  // A missing suffix, one longer than the limit, one holding a control character (it would end
  // or break the input line) or one cut inside a double-byte character gives the default.
  static CompletionSettings Load(const IProfile& profile);
  // What the options' box may hand over made usable: control characters (a pasted tab or line
  // end) left out, and the text cut at the limit on a character's boundary.
  static std::string Usable(std::string_view typed);
  void Save(IProfile& profile) const;

  bool operator==(const CompletionSettings&) const = default;
};

}  // namespace tarvo
