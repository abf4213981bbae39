// The find bar in the main window: it searches the back-scroll pane's rows, and the chat going on
// keeps its count of matching lines current.
#include "win/app/main_frame.h"

void CMainFrame::OnFind() {
  if (!m_wndFindBar.IsShown()) ShowControlBar(&m_wndFindBar, true);
  m_wndFindBar.Activate();
}

void CMainFrame::CloseFindBar() {
  // The focus first, so that it never rests on a hidden window.
  m_wndLineInputBar.FocusInputLine();
  ShowControlBar(&m_wndFindBar, false);
}
