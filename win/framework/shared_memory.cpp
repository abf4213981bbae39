#include "win/framework/shared_memory.h"

#include <cstring>
#include <utility>

namespace tarvo::win {

MappingHandle& MappingHandle::operator=(MappingHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    m_h = other.Release();
  }
  return *this;
}

HANDLE MappingHandle::Release() { return std::exchange(m_h, nullptr); }

void MappingHandle::Reset() {
  if (m_h) CloseHandle(std::exchange(m_h, nullptr));
}

MappedView::MappedView(MappedView&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr)), m_nSize(std::exchange(other.m_nSize, 0)) {}

MappedView& MappedView::operator=(MappedView&& other) noexcept {
  if (this != &other) {
    Reset();
    m_pData = std::exchange(other.m_pData, nullptr);
    m_nSize = std::exchange(other.m_nSize, 0);
  }
  return *this;
}

void MappedView::Reset() {
  if (m_pData) UnmapViewOfFile(std::exchange(m_pData, nullptr));
  m_nSize = 0;
}

MappedView MappedView::Map(HANDLE mapping) {
  MappedView view;
  if (!mapping || mapping == INVALID_HANDLE_VALUE) return view;
  void* p = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!p) p = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!p) return view;
  // The sender decides the mapping's size; the only trustworthy bound is the view itself.
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(p, &info, sizeof info) != sizeof info || info.RegionSize == 0) {
    UnmapViewOfFile(p);
    return view;
  }
  view.m_pData = static_cast<char*>(p);
  view.m_nSize = info.RegionSize;
  return view;
}

MappingHandle CreateSharedBlock(std::size_t size) {
  if (size == 0) return {};
  const unsigned long long n = size;
  return MappingHandle(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                          static_cast<DWORD>(n >> 32),
                                          static_cast<DWORD>(n & 0xFFFFFFFFu), nullptr));
}

MappingHandle CreateTextMapping(std::string_view text) {
  MappingHandle mapping = CreateSharedBlock(text.size() + 1);
  if (!mapping) return mapping;
  MappedView view = MappedView::Map(mapping.Get());
  if (!view || view.Size() < text.size() + 1) return {};
  std::memcpy(view.Data(), text.data(), text.size());
  view.Data()[text.size()] = '\0';
  return mapping;
}

HANDLE DuplicateIntoProcess(HANDLE handle, DWORD processId) {
  if (!handle || processId == 0) return nullptr;
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId);
  if (!process) return nullptr;
  HANDLE target = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, process, &target, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    target = nullptr;
  }
  CloseHandle(process);
  return target;
}

HANDLE DuplicateIntoWindowProcess(HANDLE handle, HWND window) {
  DWORD processId = 0;
  if (!window || !GetWindowThreadProcessId(window, &processId)) return nullptr;
  return DuplicateIntoProcess(handle, processId);
}

bool AppendMappedText(HANDLE mapping, std::string* out) {
  MappedView view = MappedView::Map(mapping);
  if (!view) return false;
  const void* zero = std::memchr(view.Data(), 0, view.Size());
  const std::size_t n =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - view.Data()) : view.Size();
  out->append(view.Data(), n);
  return true;
}

bool ReadMappedBytes(HANDLE mapping, std::size_t length, std::string* out) {
  MappedView view = MappedView::Map(mapping);
  if (!view) return false;
  out->assign(view.Data(), length < view.Size() ? length : view.Size());
  return true;
}

}  // namespace tarvo::win
