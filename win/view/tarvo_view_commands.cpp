// The commands on a chat pane's selection: copy it (with or without the lines' times), send it,
// or put it into the input line.
#include <string>

#include "core/text/line_end.h"
#include "res/resource.h"
#include "win/framework/clipboard.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"
#include "win/view/tarvo_view.h"

tarvo::win::CommandTable CTarvoView::MakeCommands() {
  auto selected = [this] { return m_pModel->HasSelection(); };
  return {
      {ID_EDIT_COPY, [this] { OnCopy(false); }, selected},
      {ID_EDIT_COPY_WITH_TIME, [this] { OnCopy(true); }, selected},
      {ID_EDIT_SEND, [this] { OnSend(); }, selected},
      {ID_EDIT_TO_INPUT_LINE, [this] { OnToInputLine(); }, selected},
      // Only on a link: the context menu decides which one as it opens.
      {ID_EDIT_OPEN_LINK, [this] { OnOpenLink(); }, [this] { return m_menuLink.has_value(); }},
      {ID_EDIT_COPY_LINK, [this] { OnCopyLink(); }, [this] { return m_menuLink.has_value(); }},
  };
}

// A pane without its model yet answers for nothing.
bool CTarvoView::OnCommand(UINT id) { return m_pModel && m_commands.OnCommand(id); }

bool CTarvoView::OnUpdateCommand(UINT id, tarvo::win::CommandState& state) {
  return m_pModel && m_commands.OnUpdateCommand(id, state);
}

void CTarvoView::OnCopy(bool withTimes) {
  if (!m_pModel->HasSelection()) return;
  // The selection goes only once the clipboard is ours: a copy that cannot be made keeps what
  // the user chose, to copy again.
  tarvo::win::ClipboardWriter clipboard(m_hWnd);
  if (!clipboard.IsOpen()) {
    ::MessageBeep(MB_ICONWARNING);
    return;
  }
  tarvo::ViewActions done;
  std::string text = m_pModel->TakeSelection(false, &done, withTimes);
  Apply(done);
  if (!text.empty()) clipboard.PutText(text, tarvo::win::ToWide(text));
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
