// The program's own texts (captions, defaults, status texts) by string id. The Windows build
// loads them from the resource script; native builds read the same table compiled in.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

class IStringTable {
 public:
  virtual ~IStringTable() = default;
  // The text in Shift-JIS, or an empty string when the table holds no such id.
  virtual std::string Load(unsigned id) const = 0;
};

// A string-table message with every "%1" replaced (a '%' is never the second byte of a
// two-byte character, so the bytes can be read one by one).
std::string FormatMessage1(std::string_view text, std::string_view arg);

}  // namespace tarvo
