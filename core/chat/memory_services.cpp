/*
 * Keeps files as strings in memory, keyed by path, so the document runs without a disk, and can
 * make every append fail.
 */
#include "core/chat/memory_services.h"

#include "core/chat/upload_reader.h"

namespace tarvo {

bool MemoryFileSystem::Append(const std::string& path, std::string_view data) {
  // The count goes up before the failure check, so failed appends are counted too.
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
