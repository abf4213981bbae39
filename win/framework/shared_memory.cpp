#include "win/framework/shared_memory.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo::win {
namespace {

// The mappings this process made and still holds. A received handle value is compared with
// them: while one of our texts is being handed over, the other side could name our own handle,
// and reading (and closing) it would show our outgoing text as chat and break the send.
std::mutex g_ownMutex;
std::vector<HANDLE> g_ownMappings;

void RememberOwn(HANDLE h) {
  std::lock_guard lock(g_ownMutex);
  g_ownMappings.push_back(h);
}

void ForgetOwn(HANDLE h) {
  std::lock_guard lock(g_ownMutex);
  std::erase(g_ownMappings, h);
}

bool IsReadable(const MEMORY_BASIC_INFORMATION& info) {
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return info.State == MEM_COMMIT && (info.Protect & kReadable) != 0 &&
         (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

enum class HandleKind { kNone, kSection, kOther, kUnknown };

// What kind of object a handle value names, asked of the system's object manager. kUnknown when
// the system cannot say (the query is missing), kNone when the value names no handle.
HandleKind KindOf(HANDLE h) {
  DWORD flags = 0;
  if (!h || h == INVALID_HANDLE_VALUE || !GetHandleInformation(h, &flags)) return HandleKind::kNone;
  using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<QueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  if (!query) return HandleKind::kUnknown;
  // The type information: a counted UTF-16 name followed by its characters.
  struct TypeName {
    USHORT length;
    USHORT maximumLength;
    const wchar_t* buffer;
  };
  alignas(8) unsigned char buffer[1024]{};
  ULONG needed = 0;
  constexpr int kObjectTypeInformation = 2;
  if (query(h, kObjectTypeInformation, buffer, sizeof buffer, &needed) < 0) {
    return HandleKind::kUnknown;
  }
  const auto* name = reinterpret_cast<const TypeName*>(buffer);
  const std::wstring_view type(name->buffer ? name->buffer : L"", name->length / sizeof(wchar_t));
  return type == L"Section" ? HandleKind::kSection : HandleKind::kOther;
}

}  // namespace

MappingHandle& MappingHandle::operator=(MappingHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    m_h = std::exchange(other.m_h, nullptr);
  }
  return *this;
}

HANDLE MappingHandle::Release() {
  if (m_h) ForgetOwn(m_h);
  return std::exchange(m_h, nullptr);
}

void MappingHandle::Reset() {
  if (!m_h) return;
  ForgetOwn(m_h);
  CloseHandle(std::exchange(m_h, nullptr));
}

bool IsOwnMapping(HANDLE handle) {
  std::lock_guard lock(g_ownMutex);
  return handle &&
         std::find(g_ownMappings.begin(), g_ownMappings.end(), handle) != g_ownMappings.end();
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
  // The sender decides the mapping's size and which of its pages are committed; the only
  // trustworthy bound is the run of committed, readable pages at the start of the view (a
  // mapping of reserved pages maps fine and faults on the first read).
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(p, &info, sizeof info) != sizeof info || info.RegionSize == 0 ||
      !IsReadable(info)) {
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
  HANDLE h =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(n >> 32),
                         static_cast<DWORD>(n & 0xFFFFFFFFu), nullptr);
  if (h) RememberOwn(h);
  return MappingHandle(h);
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

ReceivedBlock TakeReceivedBlock(HANDLE handle, std::size_t limit, std::string* out) {
  if (IsOwnMapping(handle)) return ReceivedBlock::kOwnHandle;
  const HandleKind kind = KindOf(handle);
  if (kind == HandleKind::kNone || kind == HandleKind::kOther) return ReceivedBlock::kNotMapping;
  // The sender duplicated the handle into this process for this one message: it is closed on
  // every way out, an allocation failure included.
  struct Closer {
    HANDLE h;
    ~Closer() {
      if (h) CloseHandle(h);
    }
  } closer{handle};
  ReceivedBlock result = ReceivedBlock::kUnreadable;
  {
    MappedView view = MappedView::Map(handle);
    // Where the system cannot name the kind, only what maps is known to be a mapping.
    if (!view && kind == HandleKind::kUnknown) {
      closer.h = nullptr;
      return ReceivedBlock::kNotMapping;
    }
    if (view) {
      const std::size_t span = std::min(view.Size(), limit);
      const void* zero = std::memchr(view.Data(), 0, span);
      if (zero) {
        out->append(view.Data(), static_cast<const char*>(zero) - view.Data());
        result = ReceivedBlock::kRead;
      } else {
        out->append(view.Data(), span);
        result = span < view.Size() ? ReceivedBlock::kCut : ReceivedBlock::kRead;
      }
    }
  }
  return result;
}

bool ReadMappedBytes(HANDLE mapping, std::size_t length, std::string* out) {
  MappedView view = MappedView::Map(mapping);
  if (!view) return false;
  out->assign(view.Data(), length < view.Size() ? length : view.Size());
  return true;
}

}  // namespace tarvo::win
