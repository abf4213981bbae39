// The handle list's settings ("Handle Settings"): what is put before and after a chosen handle,
// and the fixed handle listed below the handles seen in talk. Edited on the options' handle page.
#pragma once

#include <string>

namespace tarvo {

class IProfile;
class IStringTable;

struct HandleSettings {
  std::string prefix;       // before the handle
  std::string suffix;       // after it; never after the fixed handle
  std::string fixedHandle;  // empty: no fixed handle line

  // Missing values take their defaults from the string table.
  static HandleSettings Load(const IProfile& profile, const IStringTable& strings);
  // Writes every value, in the order Load reads them.
  void Save(IProfile& profile) const;

  bool operator==(const HandleSettings&) const = default;
};

}  // namespace tarvo
