// The program's own texts (captions, defaults, status texts) by string id. The Windows build
// loads them from the resource script; native builds read the same table compiled in.
#pragma once

#include <string>

namespace tarvo {

class IStringTable {
 public:
  virtual ~IStringTable() = default;
  // The text in Shift-JIS, or an empty string when the table holds no such id.
  virtual std::string Load(unsigned id) const = 0;
};

}  // namespace tarvo
