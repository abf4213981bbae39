// Commands the main window carries out itself.
#include "core/chat/tarvo_doc.h"
#include "core/frame/frame_keys.h"
#include "core/frame/key_text.h"
#include "core/text/line_end.h"
#include "res/resource.h"
#include "win/app/main_frame.h"
#include "win/platform/message_box.h"

void CMainFrame::DeclareCommands() {
  auto help = [this] { m_services.help.ShowHelp(); };
  m_commands = {
      {ID_VIEW_BACKSCROLL, [this] { OnBackScroll(); }, nullptr,
       [this] { return m_wndSplitter.RowHeight(0) > 0; }},
      {ID_HELP_FINDER, help},
      {ID_HELP, help},
      {ID_DEFAULT_HELP, help},
      {ID_CONTEXT_HELP, [this] { OnContextHelp(); }},
      {ID_EDIT_DROP_WAITING, [this] { OnDropWaiting(); }, [this] { return m_link.Queued() > 0; }},
      {ID_EDIT_FIND, [this] { OnFind(); }},
      // Copy where the input line or the find bar has nothing selected (they come first in the
      // route when they have the focus): the back-scroll pane's selection, a match found in it
      // as often as not, as long as the pane is open to show what is copied.
      tarvo::win::CommandRow(ID_EDIT_COPY, [this] { m_wndBackView.OnCommand(ID_EDIT_COPY); })
          .While([this] { return m_wndSplitter.RowHeight(0) > 0 && m_wndBackView.HasSelection(); }),
  };
  m_docCommands = {
      {ID_FILE_LOG, [this] { m_doc.OnLog(); }, nullptr, [this] { return m_doc.IsLogEnabled(); }},
      {ID_FILE_NEW, [this] { m_doc.DeleteContents(); }},
  };
  AddCommandOwner(&m_docCommands);
  AddCommandOwner(&m_listWindows.Commands());
  AddCommandOwner(&m_sentenceWindow.Commands());
  AddCommandOwner(&m_logWindows.Commands());
  AddCommandOwner(&m_wndFunctionKeyBar.Commands());
  AddCommandOwner(&m_optionsWindow.Commands());
  AddCommandOwner(&m_uploader.Commands());
  AddCommandOwner(&m_watchAlerts.Commands());
  // The input line's edit commands act on it while it has the focus, before the chat pane's.
  AddFocusCommandOwner(&m_wndLineInputBar.Commands(), &m_wndLineInputBar);
  AddFocusCommandOwner(&m_wndFindBar.Commands(), &m_wndFindBar);
}

void CMainFrame::OnBackScroll() { ToggleBackScrollPane(true); }

void CMainFrame::ToggleBackScrollPane(bool moveFocus) {
  int current = m_wndSplitter.RowHeight(0);
  RECT live = tarvo::win::ClientRect(m_wndLiveView.Hwnd());
  tarvo::BackScrollToggle t =
      tarvo::ToggleBackScroll(current, m_settings.backScrollHeight, tarvo::win::Height(live));
  m_settings.backScrollHeight = t.storedHeight;
  // The focus moves first, so that whoever sees the pane open or closed also sees the focus
  // where it belongs. The pane keeps the focus it takes here once it has its height.
  if (moveFocus) {
    if (t.opened)
      ::SetFocus(m_wndBackView.Hwnd());
    else
      m_wndLineInputBar.FocusInputLine();
  }
  m_wndSplitter.SetUpperHeight(t.newHeight);
  m_wndSplitter.RecalcLayout();
  if (t.opened) m_wndBackView.ScrollToEnd();
}

void CMainFrame::ShowWatchedRows(int first, int last) {
  // The pane is opened as its command opens it, then the line is selected in it.
  if (m_wndSplitter.RowHeight(0) == 0)
    OnBackScroll();
  else
    ::SetFocus(m_wndBackView.Hwnd());
  const int end = static_cast<int>(tarvo::WithoutLineEnd(m_doc.GetRow(last)).size());
  m_wndBackView.SelectRange({0, first}, {end, last});
}

void CMainFrame::OnKeyText(const std::string& text) {
  tarvo::KeyTextAction a = tarvo::DecideKeyText(text);
  switch (a.kind) {
    case tarvo::KeyTextKind::kCommand:
      ::PostMessageW(m_hWnd, WM_COMMAND, a.command, 0);
      break;
    case tarvo::KeyTextKind::kResetList:
      m_listWindows.ResetList(a.list, a.statusId);
      break;
    case tarvo::KeyTextKind::kSend:
    case tarvo::KeyTextKind::kInsert:
      m_output.SendOrInsert(text);
      break;
    case tarvo::KeyTextKind::kNothing:
      break;
  }
}

void CMainFrame::OnDropWaiting() {
  const std::size_t queued = m_link.Queued();
  if (queued == 0) return;
  if (tarvo::win::MessageBoxWithArg(m_hWnd, m_services.strings, IDS_OUTBOX_DROP_QUESTION,
                                    std::to_string(queued), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Those that went out while the question was open are gone already.
  m_link.DropWaiting();
}

void CMainFrame::OnContextHelp() {
  // Help mode: the next click anywhere in the window opens the help; Escape leaves the mode.
  m_bHelpMode = true;
  ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursorW(nullptr, IDC_HELP));
  SetMessageTextId(IDS_HELP_MODE_MESSAGE);
}
