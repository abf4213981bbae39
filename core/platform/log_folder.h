// The files of the log folder as the log search lists them. Implemented by the Windows build
// (win/platform) and by the tests' stand-ins (tests/support).
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// The files of a folder, by name (Shift-JIS, no folder part).
class ILogFolder {
 public:
  virtual ~ILogFolder() = default;
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;
};

}  // namespace tarvo
