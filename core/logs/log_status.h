// What the log tells the program of its writes.
#pragma once

#include <string>

namespace tarvo {

// Told when a batch of log text could not be written and when writing works again, so that the
// shell can show a status text.
class ILogStatus {
 public:
  virtual ~ILogStatus() = default;
  virtual void OnLogWriteFailed(const std::string& path) = 0;
  virtual void OnLogWriteRecovered(const std::string& path) = 0;
};

}  // namespace tarvo
