#include "core/chat/memory_services.h"

#include <algorithm>
#include <cstring>

namespace tarvo {
namespace {

class MemoryReadFile : public IReadFile {
 public:
  explicit MemoryReadFile(std::string data) : m_data(std::move(data)) {}
  std::size_t Read(char* buffer, std::size_t n) override {
    const std::size_t k = std::min(n, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, k);
    m_pos += k;
    return k;
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(m_data.size()); }

 private:
  std::string m_data;
  std::size_t m_pos = 0;
};

}  // namespace

bool MemoryFileSystem::Append(const std::string& path, std::string_view data) {
  ++m_appendCalls;
  if (m_failAll) return false;
  m_files[path].append(data);
  return true;
}

std::unique_ptr<IReadFile> MemoryFileSystem::OpenRead(const std::string& path) {
  auto it = m_files.find(path);
  if (it == m_files.end()) return nullptr;
  return std::make_unique<MemoryReadFile>(it->second);
}

}  // namespace tarvo
