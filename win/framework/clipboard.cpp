#include "win/framework/clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win/framework/text_convert.h"

namespace tarvo::win {
namespace {

// A block of movable global memory holding size bytes of data, for the clipboard.
HGLOBAL GlobalCopy(const void* data, size_t size) {
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!mem) return nullptr;
  void* p = ::GlobalLock(mem);
  if (!p) {
    ::GlobalFree(mem);
    return nullptr;
  }
  std::memcpy(p, data, size);
  ::GlobalUnlock(mem);
  return mem;
}

void PutOnClipboard(UINT format, HGLOBAL mem) {
  if (mem && !::SetClipboardData(format, mem)) ::GlobalFree(mem);
}

void PutOnClipboard(std::string_view sjis, std::wstring_view wide) {
  if (!::EmptyClipboard()) return;
  const std::string bytes(sjis);
  PutOnClipboard(CF_TEXT, GlobalCopy(bytes.c_str(), bytes.size() + 1));
  const std::wstring text(wide);
  PutOnClipboard(CF_UNICODETEXT, GlobalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
  PutOnClipboard(CF_LOCALE, GlobalCopy(&japanese, sizeof(japanese)));
}

}  // namespace

bool OpenClipboardPatiently(HWND owner) {
  for (int attempt = 0; attempt < 15; ++attempt) {
    if (::OpenClipboard(owner)) return true;
    ::Sleep(20);
  }
  return false;
}

void PutTextOnOpenClipboard(std::string_view sjis) { PutOnClipboard(sjis, ToWide(sjis)); }

bool CopyEditSelection(HWND edit, bool cut) {
  // Asked through pointers: the packed answer holds only 16 bits of each end.
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WindowTextWide(edit);
  const std::size_t from = std::min<std::size_t>(std::min(start, end), text.size());
  const std::size_t to = std::min<std::size_t>(std::max(start, end), text.size());
  if (from == to) return true;
  // The edit's own copy tries the clipboard once and says nothing when another program has it.
  if (!OpenClipboardPatiently(edit)) {
    ::MessageBeep(MB_ICONWARNING);
    return false;
  }
  const std::wstring_view selected = std::wstring_view(text).substr(from, to - from);
  PutOnClipboard(ToSjis(selected), selected);
  ::CloseClipboard();
  if (cut) ::SendMessageW(edit, WM_CLEAR, 0, 0);
  return true;
}

}  // namespace tarvo::win
