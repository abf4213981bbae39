// Enter in the input line: the line the user typed goes to the chat.
#include "core/input/compose.h"
#include "win/app/main_frame.h"

void CMainFrame::OnInputLine() {
  // An empty line sends nothing and stays out of the history.
  if (m_wndLineInputBar.GetLine().empty()) return;
  // Every line is a plain chat line: escapes expanded, ended with CR.
  std::string line = m_wndLineInputBar.TakeLine();
  std::string text = tarvo::ComposePlainLine(line);
  if (!text.empty()) SendText(text);
}
