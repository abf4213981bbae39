#include "win/lists/list_windows.h"

#include "core/input/compose.h"
#include "res/resource.h"
#include "win/lists/personal_data_dialog.h"

namespace {
tarvo::PrivateTriggers TriggersOf(const tarvo::PartnerSettings& s) {
  return tarvo::PrivateTriggers{s.topSpaceSend != 0, s.shiftSend != 0, s.ctrlSend != 0};
}
}  // namespace

CListWindows::CListWindows(const Services& services)
    : m_services(services),
      m_idRegistry(m_quillon, [] { return static_cast<std::uint32_t>(::GetTickCount()); }),
      m_lists(services.profile, services.strings, services.customFormats, m_idRegistry),
      m_dlgHandleList(m_lists.Handles(), services.profile, services.inputMethod),
      m_dlgUserList({m_lists, services.profile, services.inputMethod, services.helperFormats,
                     m_idRegistry,
                     [this](HWND owner, const std::string& id, const std::string& handle) {
                       // Straight to the picker: the personal data are never kept here.
                       EditPersonalData(owner, m_quillon, m_services.strings, id, handle);
                     }}),
      m_dlgPageList({m_lists, services.profile, services.inputMethod, services.helperFormats}),
      m_dlgSendList({m_lists, services.profile, services.inputMethod, services.helperFormats}),
      m_commands{
          {ID_VIEW_HANDLE_LIST, [this] { OnHandleList(); }},
          {ID_VIEW_USER_LIST, [this] { OnUserList(); }},
          {ID_VIEW_PAGE_LIST, [this] { OnPartnerList(m_dlgPageList); }},
          {ID_VIEW_SEND_LIST, [this] { OnPartnerList(m_dlgSendList); }},
      } {}

void CListWindows::SetChatFont(HFONT font, int /*dpi*/) {
  m_hChatFont = font;
  m_dlgHandleList.SetChatFont(font);
  m_dlgUserList.SetChatFont(font);
  m_dlgPageList.SetChatFont(font);
  m_dlgSendList.SetChatFont(font);
}

void CListWindows::OnHandleList() {
  // A second request queued behind the first (two quick Up keys) finds the window open already.
  if (m_dlgHandleList.Hwnd()) return;
  m_dlgHandleList.SetParentWindow(m_hOwner);
  m_dlgHandleList.SetChatFont(m_hChatFont);
  if (m_dlgHandleList.DoModal() != IDOK) return;
  // Always inserted, never sent: a handle is the start of a line, not a line.
  m_services.output.InputLine().InsertText(m_dlgHandleList.m_strResult);
}

void CListWindows::OnUserList() {
  if (m_dlgUserList.Hwnd()) return;  // already open: a second request queued behind the first
  m_dlgUserList.SetParentWindow(m_hOwner);
  m_dlgUserList.SetChatFont(m_hChatFont);
  if (m_dlgUserList.DoModal() != IDOK) return;
  // The helper's text: a command ending in the send mark goes out at once.
  m_services.output.SendOrInsert(m_dlgUserList.m_strResult);
}

void CListWindows::OnPartnerList(CPartnerListDialog& dialog) {
  if (dialog.Hwnd()) return;  // already open: a second request queued behind the first
  dialog.SetParentWindow(m_hOwner);
  dialog.SetChatFont(m_hChatFont);
  dialog.SetPickMode(false);
  if (dialog.DoModal() != IDOK) return;
  // The helper's text: a command ending in the send mark goes out at once.
  m_services.output.SendOrInsert(dialog.m_strResult);
}

std::optional<std::string> CListWindows::PickPartner(tarvo::PartnerKind kind) {
  CPartnerListDialog& dialog = kind == tarvo::PartnerKind::kPage
                                   ? static_cast<CPartnerListDialog&>(m_dlgPageList)
                                   : static_cast<CPartnerListDialog&>(m_dlgSendList);
  if (dialog.Hwnd()) return std::nullopt;
  dialog.SetParentWindow(m_hOwner);
  dialog.SetChatFont(m_hChatFont);
  dialog.SetPickMode(true);
  const INT_PTR result = dialog.DoModal();
  dialog.SetPickMode(false);
  if (result != IDOK) return std::nullopt;
  return dialog.m_strResult;
}

void CListWindows::SendInputLine() {
  tarvo::IInputLine& input = m_services.output.InputLine();
  const std::string line = input.GetLine();
  // An empty line sends nothing and stays out of the history.
  if (line.empty()) return;
  // The keys as they are now, when the main window takes the message.
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const tarvo::LineDecision d =
      tarvo::DecideLineTarget(line, TriggersOf(m_lists.Pages().Settings()),
                              TriggersOf(m_lists.Sends().Settings()), shift, ctrl);
  switch (d.target) {
    case tarvo::LineTarget::kPage:
      SendPrivateMessage(tarvo::PartnerKind::kPage, d.text);
      return;
    case tarvo::LineTarget::kSend:
      SendPrivateMessage(tarvo::PartnerKind::kSend, d.text);
      return;
    case tarvo::LineTarget::kPlain:
      break;
  }
  // A line the terminal cannot take stays in the input line to be sent again.
  if (!m_services.output.SendTypedLine(tarvo::ComposePlainLine(line), line)) {
    m_services.status.ShowStatusText(IDS_LINE_NOT_SENT);
    return;
  }
  input.TakeLine();
}

void CListWindows::SendPrivateMessage(tarvo::PartnerKind kind, const std::string& text) {
  // Cancelled: the input line keeps its text as typed, blanks included.
  std::optional<std::string> command = PickPartner(kind);
  if (!command) return;
  const tarvo::PartnerSettings& s = m_lists.Partners(kind).Settings();
  const tarvo::PrivateMessage m = tarvo::ComposePrivateMessage(*command, text, s.prefix, s.suffix);
  // Nothing is echoed for a message the terminal did not take, and the line stays.
  if (!m_services.output.SendTypedLine(m.send, m_services.output.InputLine().GetLine())) {
    m_services.status.ShowStatusText(IDS_LINE_NOT_SENT);
    return;
  }
  m_services.output.InputLine().TakeLine();
  std::string echo = m.echo;
  if (m_services.echo) m_services.echo(echo);
}

void CListWindows::ResetList(tarvo::ChatListKind list, unsigned statusId) {
  m_lists.Clear(list);
  m_services.status.ShowStatusText(statusId);
}
