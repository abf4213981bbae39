#include "tests/support/memory_services.h"

#include <algorithm>

namespace tarvo {

std::size_t MemoryReadFile::Read(char* buffer, std::size_t n) {
  std::size_t count = std::min(n, m_data.size() - m_pos);
  if (count > 0) std::memcpy(buffer, m_data.data() + m_pos, count);
  m_pos += count;
  return count;
}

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
