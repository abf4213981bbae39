// An ID picker the list tests steer: whether it runs, which IDs it keeps data for, and the
// handles in its records.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/lists/id_registry.h"

namespace tarvo {

class FakeRegistry : public IIdRegistry {
 public:
  bool running = true;
  std::set<std::string> registered;
  std::map<std::string, std::string> handles;
  bool IsRunning() override { return running; }
  bool IsRegistered(const std::string& id) override { return running && registered.count(id); }
  std::optional<std::string> LookupHandle(const std::string& id) override {
    auto it = handles.find(id);
    if (!running || it == handles.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace tarvo
