// Files of the machine the tests run on, through the C library; paths are passed as bytes.
#pragma once

#include "core/platform/file_system.h"

namespace tarvo {

class StdFileSystem : public IFileSystem {
 public:
  std::size_t Append(const std::string& path, std::string_view data) override;
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override;
  bool Exists(const std::string& path) override;
};

}  // namespace tarvo
