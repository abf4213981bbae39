// Commands the main window carries out itself.
#include "core/frame/frame_keys.h"
#include "core/frame/key_text.h"
#include "core/input/escapes.h"
#include "res/resource.h"
#include "win/app/main_frame.h"
#include "win/app/tarvo_app.h"
#include "win/framework/text_convert.h"

bool CMainFrame::OnCommand(UINT id) {
  switch (id) {
    case ID_VIEW_BACKSCROLL:
      OnBackScroll();
      return true;
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_DEFAULT_HELP:
      OnHelp();
      return true;
    case ID_CONTEXT_HELP:
      OnContextHelp();
      return true;
    case ID_VIEW_HANDLE_LIST:
      OnHandleList();
      return true;
    default:
      return CVedevuvuCtrlFrame::OnCommand(id);
  }
}

bool CMainFrame::OnUpdateCommand(UINT id, tarvo::win::CommandState& st) {
  switch (id) {
    case ID_VIEW_BACKSCROLL:
      st.check = m_wndSplitter.RowHeight(0) > 0 ? 1 : 0;
      return true;
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_DEFAULT_HELP:
    case ID_CONTEXT_HELP:
      return true;
    // The user, PAGE and SEND lists have no window yet: nobody answers for them, so they stay
    // greyed.
    case ID_VIEW_HANDLE_LIST:
      return true;
    default:
      return CVedevuvuCtrlFrame::OnUpdateCommand(id, st);
  }
}

void CMainFrame::OnBackScroll() {
  int current = m_wndSplitter.RowHeight(0);
  RECT live = tarvo::win::ClientRect(m_wndLiveView.Hwnd());
  tarvo::BackScrollToggle t =
      tarvo::ToggleBackScroll(current, m_settings.backScrollHeight, tarvo::win::Height(live));
  m_settings.backScrollHeight = t.storedHeight;
  // The focus moves first, so that whoever sees the pane open or closed also sees the focus
  // where it belongs. The pane keeps the focus it takes here once it has its height.
  if (t.opened)
    ::SetFocus(m_wndBackView.Hwnd());
  else
    m_wndLineInputBar.FocusInputLine();
  m_wndSplitter.SetUpperHeight(t.newHeight);
  m_wndSplitter.RecalcLayout();
  if (t.opened) m_wndBackView.ScrollToEnd();
}

void CMainFrame::SendOrInsert(const std::string& text) {
  switch (tarvo::SendOrInsertKind(text)) {
    case tarvo::KeyTextKind::kSend:
      SendText(tarvo::ExpandEscapes(text));
      break;
    case tarvo::KeyTextKind::kInsert:
      InsertIntoInputLine(text);
      break;
    default:
      break;
  }
}

void CMainFrame::OnKeyText(const std::string& text) {
  tarvo::KeyTextAction a = tarvo::DecideKeyText(text);
  switch (a.kind) {
    case tarvo::KeyTextKind::kCommand:
      ::PostMessageW(m_hWnd, WM_COMMAND, a.command, 0);
      break;
    case tarvo::KeyTextKind::kResetList:
      OnResetList(a.list, a.statusId);
      break;
    case tarvo::KeyTextKind::kSend:
    case tarvo::KeyTextKind::kInsert:
      SendOrInsert(text);
      break;
    case tarvo::KeyTextKind::kNothing:
      break;
  }
}

void CMainFrame::OnHandleList() {
  // A second request queued behind the first (two quick Up keys) finds the window open already.
  if (m_dlgHandleList.Hwnd()) return;
  m_dlgHandleList.SetParentWindow(m_hWnd);
  m_dlgHandleList.SetChatFont(m_hChatFont);
  if (m_dlgHandleList.DoModal() != IDOK) return;
  // Always inserted, never sent: a handle is the start of a line, not a line.
  InsertIntoInputLine(m_dlgHandleList.m_strResult);
}

void CMainFrame::OnResetList(int list, unsigned statusId) {
  switch (list) {
    case 0:
      m_lists.Handles().ClearHandles();
      break;
    default:
      // The user, PAGE and SEND lists are cleared here once they have their windows.
      return;
  }
  SetMessageTextId(statusId);
}

void CMainFrame::OnHelp() {
  std::wstring path = CTarvoApp::Get().ExeFolderWide() + L"help\\index.html";
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  ::ShellExecuteW(m_hWnd, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnContextHelp() {
  // Help mode: the next click anywhere in the window opens the help; Escape leaves the mode.
  m_bHelpMode = true;
  ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursorW(nullptr, IDC_HELP));
  SetMessageTextId(IDS_HELP_MODE_MESSAGE);
}

void CMainFrame::OnDropFiles(HDROP drop) {
  ::SetForegroundWindow(m_hWnd);
  UINT n = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    UINT len = ::DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(len + 1, L'\0');
    ::DragQueryFileW(drop, i, path.data(), len + 1);
    path.resize(len);
    CTarvoApp::Get().UploadFile(tarvo::win::ToSjis(path));
  }
  ::DragFinish(drop);
}
