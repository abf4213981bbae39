#include "win/framework/clipboard.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

ClipboardWriter::ClipboardWriter(HWND owner) {
  for (int attempt = 0; attempt < 15 && !m_bOpen; ++attempt) {
    if (attempt > 0) ::Sleep(20);
    m_bOpen = ::OpenClipboard(owner) != 0;
  }
}

ClipboardWriter::~ClipboardWriter() {
  if (m_bOpen) ::CloseClipboard();
}

void ClipboardWriter::PutText(const std::string& sjis, const std::wstring& wide) {
  if (!m_bOpen || !::EmptyClipboard()) return;
  PutOnClipboard(CF_TEXT, GlobalCopy(sjis.c_str(), sjis.size() + 1));
  PutOnClipboard(CF_UNICODETEXT, GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
  PutOnClipboard(CF_LOCALE, GlobalCopy(&japanese, sizeof(japanese)));
}

bool CopyEditSelection(HWND edit) {
  // Asked through pointers: the packed answer holds only 16 bits of each end.
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WindowTextWide(edit);
  const std::size_t from = std::min<std::size_t>(std::min(start, end), text.size());
  const std::size_t to = std::min<std::size_t>(std::max(start, end), text.size());
  if (from >= to) return false;
  ClipboardWriter clipboard(edit);
  if (!clipboard.IsOpen()) {
    ::MessageBeep(MB_ICONWARNING);
    return false;
  }
  const std::wstring selected = text.substr(from, to - from);
  clipboard.PutText(ToSjis(selected), selected);
  return true;
}

}  // namespace tarvo::win
