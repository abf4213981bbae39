// The commands on a chat pane's selection: copy it, send it, or put it into the input line.
#include <cstring>
#include <string>

#include "core/text/line_end.h"
#include "res/resource.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"
#include "win/view/tarvo_view.h"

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

// Another program may have the clipboard open for a moment (clipboard viewers and managers read
// it whenever it changes): it is asked for again for a short while before the copy gives up.
bool OpenClipboardPatiently(HWND owner) {
  for (int attempt = 0; attempt < 15; ++attempt) {
    if (::OpenClipboard(owner)) return true;
    ::Sleep(20);
  }
  return false;
}
}  // namespace

tarvo::win::CommandTable CTarvoView::MakeCommands() {
  auto selected = [this] { return m_pModel->HasSelection(); };
  return {
      {ID_EDIT_COPY, [this] { OnCopy(); }, selected},
      {ID_EDIT_SEND, [this] { OnSend(); }, selected},
      {ID_EDIT_TO_INPUT_LINE, [this] { OnToInputLine(); }, selected},
  };
}

// A pane without its model yet answers for nothing.
bool CTarvoView::OnCommand(UINT id) { return m_pModel && m_commands.OnCommand(id); }

bool CTarvoView::OnUpdateCommand(UINT id, tarvo::win::CommandState& state) {
  return m_pModel && m_commands.OnUpdateCommand(id, state);
}

void CTarvoView::OnCopy() {
  if (!m_pModel->HasSelection()) return;
  // The selection goes only once the clipboard is ours: a copy that cannot be made keeps what
  // the user chose, to copy again.
  if (!OpenClipboardPatiently(m_hWnd)) {
    ::MessageBeep(MB_ICONWARNING);
    return;
  }
  tarvo::ViewActions done;
  std::string text = m_pModel->TakeSelection(false, &done);
  Apply(done);
  if (!text.empty() && ::EmptyClipboard()) {
    // Shift-JIS for programs that read the old format, UTF-16 for every other, and the locale
    // that says how to read the bytes, so that pasting works on a Windows of any language.
    PutOnClipboard(CF_TEXT, GlobalCopy(text.c_str(), text.size() + 1));
    std::wstring wide = tarvo::win::ToWide(text);
    PutOnClipboard(CF_UNICODETEXT, GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
    const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
    PutOnClipboard(CF_LOCALE, GlobalCopy(&japanese, sizeof(japanese)));
  }
  ::CloseClipboard();
}

void CTarvoView::OnSend() {
  tarvo::ViewActions done;
  std::string text = m_pModel->TakeSelection(false, &done);
  Apply(done);
  if (text.empty() || !m_pOutput) return;
  HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  // Each selected line goes out as a line of its own; a last part without a line end goes out
  // as it is.
  for (const std::string& piece : tarvo::ChatViewModel::SplitForSending(text))
    m_pOutput->SendText(piece);
  ::SetCursor(old);
}

void CTarvoView::OnToInputLine() {
  tarvo::ViewActions done;
  std::string text = m_pModel->TakeSelection(true, &done);
  Apply(done);
  if (text.empty()) return;
  text.resize(tarvo::WithoutLineEnd(text).size());
  if (m_pOutput) m_pOutput->InputLine().InsertText(text);
}

void CTarvoView::FocusInputLine() {
  if (m_pOutput) m_pOutput->InputLine().FocusInputLine();
}
