// Commands the main window carries out itself.
#include "core/chat/tarvo_doc.h"
#include "core/frame/key_text.h"
#include "res/resource.h"
#include "win/app/main_frame.h"
#include "win/platform/message_box.h"

void CMainFrame::DeclareCommands() {
  auto help = [this] { m_services.help.ShowHelp(); };
  m_commands = {
      {ID_HELP_FINDER, help},
      {ID_HELP, help},
      {ID_DEFAULT_HELP, help},
      {ID_CONTEXT_HELP, [this] { OnContextHelp(); }},
      {ID_EDIT_DROP_WAITING, [this] { OnDropWaiting(); }, [this] { return m_link.Queued() > 0; }},
      {ID_EDIT_FIND, [this] { OnFind(); }},
      // The document's commands: the log switch and emptying the chat.
      {ID_FILE_LOG, [this] { m_doc.OnLog(); }, nullptr, [this] { return m_doc.IsLogEnabled(); }},
      {ID_FILE_NEW, [this] { m_doc.DeleteContents(); }},
  };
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
