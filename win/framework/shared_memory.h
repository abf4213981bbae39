// Text in anonymous shared memory, passed between processes by duplicated mapping handles. Used by
// both ends of the terminal link and by the ID-picker link.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tarvo::win {

// A mapping handle owned by this process; closed when the object goes.
class MappingHandle {
 public:
  MappingHandle() = default;
  explicit MappingHandle(HANDLE h) : m_h(h) {}
  MappingHandle(MappingHandle&& other) noexcept : m_h(std::exchange(other.m_h, nullptr)) {}
  MappingHandle& operator=(MappingHandle&& other) noexcept;
  MappingHandle(const MappingHandle&) = delete;
  MappingHandle& operator=(const MappingHandle&) = delete;
  ~MappingHandle() { Reset(); }

  HANDLE Get() const { return m_h; }
  explicit operator bool() const { return m_h != nullptr; }
  // Gives the handle up: it is no longer counted among this process's own mappings.
  HANDLE Release();
  void Reset();

 private:
  HANDLE m_h = nullptr;
};

// A mapped view; unmapped when the object goes. Size() is the extent that may be read, which
// is the mapping's size rounded up to whole pages.
class MappedView {
 public:
  MappedView() = default;
  MappedView(MappedView&& other) noexcept;
  MappedView& operator=(MappedView&& other) noexcept;
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  ~MappedView() { Reset(); }

  // Maps the whole mapping. Full access first, read-only if the handle allows no more: a block
  // that is only read needs no write access. Returns an empty view when the handle is not a
  // mapping or cannot be mapped.
  static MappedView Map(HANDLE mapping);

  char* Data() const { return m_pData; }
  std::size_t Size() const { return m_nSize; }
  explicit operator bool() const { return m_pData != nullptr; }
  void Reset();

 private:
  char* m_pData = nullptr;
  std::size_t m_nSize = 0;
};

// An anonymous read/write mapping backed by the paging file of `size` bytes (0 is not allowed by
// the platform and gives an empty handle).
MappingHandle CreateSharedBlock(std::size_t size);

// A mapping of text.size() + 1 bytes holding the text and a terminating zero.
MappingHandle CreateTextMapping(std::string_view text);

// Duplicates `handle` into the process that owns `window`, with the same access and inheritable.
// Returns the handle value valid in that process, or null on failure.
HANDLE DuplicateIntoWindowProcess(HANDLE handle, HWND window);
HANDLE DuplicateIntoProcess(HANDLE handle, DWORD processId);

// Appends the text of a received block, up to its first zero byte and never beyond the mapped
// size, to `out`. Returns false (and appends nothing) when the handle is not a mapping or cannot
// be mapped. The handle is not closed.
bool AppendMappedText(HANDLE mapping, std::string* out);

// The most a received block may add to the text waiting for the document.
constexpr std::size_t kMaxReceivedBlock = 1024 * 1024;

enum class ReceivedBlock {
  kRead,        // the text up to the zero byte was appended; the handle was closed
  kCut,         // no zero byte within the bound: that much was appended; the handle was closed
  kUnreadable,  // a mapping with no committed, readable pages: nothing read; the handle was closed
  kOwnHandle,   // the value names one of this process's own mappings: left alone
  kNotMapping,  // not a mapping (or no handle at all): nothing read, nothing closed
};

// Takes a block handed to this process by another one for one message: reads its text (at most
// `limit` bytes, up to the first zero byte, only from committed readable pages) and closes it.
// A handle of another kind is neither read nor closed: the protocol only ever hands over
// mappings, and closing a handle whose origin cannot be told could close one of this process's
// own objects.
ReceivedBlock TakeReceivedBlock(HANDLE handle, std::size_t limit, std::string* out);

// True while `handle` is a live mapping this process made with CreateSharedBlock.
bool IsOwnMapping(HANDLE handle);

// The bytes [0, min(length, view size)) of a mapping, zeros included. False when it cannot be
// mapped.
bool ReadMappedBytes(HANDLE mapping, std::size_t length, std::string* out);

}  // namespace tarvo::win
