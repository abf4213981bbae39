// What the chat lists ask the ID-picker program. The Windows build answers through the picker
// link; every answer is "no" while the picker is not running.
#pragma once

#include <optional>
#include <string>

namespace tarvo {

class IIdRegistry {
 public:
  virtual ~IIdRegistry() = default;
  virtual bool IsRunning() = 0;
  // True when the picker keeps personal data for this ID.
  virtual bool IsRegistered(const std::string& id) = 0;
  // The handle kept in the picker's record of this ID, or nothing when there is no record.
  virtual std::optional<std::string> LookupHandle(const std::string& id) = 0;
};

// For a program that runs without the picker, and for tests that do not need it.
class NoIdRegistry : public IIdRegistry {
 public:
  bool IsRunning() override { return false; }
  bool IsRegistered(const std::string&) override { return false; }
  std::optional<std::string> LookupHandle(const std::string&) override { return std::nullopt; }
};

}  // namespace tarvo
