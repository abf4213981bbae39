// Enter in the input line: the line the user typed goes to the chat, as a plain line or as a
// private PAGE or SEND message to a partner picked from a list.
#include "core/chat/tarvo_doc.h"
#include "core/input/compose.h"
#include "res/resource.h"
#include "win/app/main_frame.h"

namespace {
tarvo::PrivateTriggers TriggersOf(const tarvo::PartnerSettings& s) {
  return tarvo::PrivateTriggers{s.topSpaceSend != 0, s.shiftSend != 0, s.ctrlSend != 0};
}
}  // namespace

void CMainFrame::OnInputLine() {
  const std::string line = m_wndLineInputBar.GetLine();
  // An empty line sends nothing and stays out of the history.
  if (line.empty()) return;
  tarvo::ChatLists& lists = m_listWindows.Lists();
  // The keys as they are now, when the frame takes the message.
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const tarvo::LineDecision d =
      tarvo::DecideLineTarget(line, TriggersOf(lists.Pages().Settings()),
                              TriggersOf(lists.Sends().Settings()), shift, ctrl);
  switch (d.target) {
    case tarvo::LineTarget::kPage:
      SendPrivateMessage(true, d.text);
      return;
    case tarvo::LineTarget::kSend:
      SendPrivateMessage(false, d.text);
      return;
    case tarvo::LineTarget::kPlain:
      break;
  }
  // The line leaves the input line only once the terminal has taken it: a line it cannot take
  // stays there to be sent again.
  if (!SendText(tarvo::ComposePlainLine(line))) {
    SetMessageTextId(IDS_LINE_NOT_SENT);
    return;
  }
  m_wndLineInputBar.TakeLine();
}

void CMainFrame::SendPrivateMessage(bool page, const std::string& text) {
  // Cancelled: the input line keeps its text as typed, blanks included.
  std::optional<std::string> command = m_listWindows.PickPartner(page);
  if (!command) return;
  const tarvo::PartnerSettings& s =
      page ? m_listWindows.Lists().Pages().Settings() : m_listWindows.Lists().Sends().Settings();
  const tarvo::PrivateMessage m = tarvo::ComposePrivateMessage(*command, text, s.prefix, s.suffix);
  // Nothing is echoed for a message the terminal did not take, and the line stays.
  if (!SendText(m.send)) {
    SetMessageTextId(IDS_LINE_NOT_SENT);
    return;
  }
  m_wndLineInputBar.TakeLine();
  std::string echo = m.echo;
  m_doc.InsertLines(echo);
}
