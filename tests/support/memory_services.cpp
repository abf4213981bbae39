/*
 * Serves reads from a string and appends into a map of strings, with an optional failure or limit
 * on space.
 */
#include "tests/support/memory_services.h"

#include <algorithm>

namespace tarvo {

std::size_t MemoryReadFile::Read(char* buffer, std::size_t n) {
  std::size_t count = std::min(n, m_data.size() - m_pos);
  if (count > 0) std::memcpy(buffer, m_data.data() + m_pos, count);
  m_pos += count;
  return count;
}

std::size_t MemoryFileSystem::Append(const std::string& path, std::string_view data) {
  ++m_appendCalls;
  if (m_failAll) return 0;
  // With 3 bytes left, appending hello stores hel, returns 3 and leaves 0. The default maximum
  // never shrinks.
  const std::size_t n = data.size() < m_spaceLeft ? data.size() : m_spaceLeft;
  m_files[path].append(data.substr(0, n));
  if (m_spaceLeft != static_cast<std::size_t>(-1)) m_spaceLeft -= n;
  return n;
}

std::unique_ptr<IReadFile> MemoryFileSystem::OpenRead(const std::string& path) {
  auto it = m_files.find(path);
  if (it == m_files.end()) return nullptr;
  return std::make_unique<MemoryReadFile>(it->second);
}

}  // namespace tarvo
