// Files held in memory for the upload and sentence tests.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/platform/file_system.h"
#include "core/upload/upload_reader.h"
#include "tests/support/memory_services.h"

namespace tarvo::testing {

class MemoryFileSystem : public IFileSystem {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> locked;  // present but refuse to open

  std::size_t Append(const std::string& path, std::string_view data) override {
    files[path].append(data);
    return data.size();
  }
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end() || locked.count(path)) return nullptr;
    return std::make_unique<MemoryReadFile>(it->second);
  }
  bool Exists(const std::string& path) override { return files.count(path) > 0; }
};

}  // namespace tarvo::testing
