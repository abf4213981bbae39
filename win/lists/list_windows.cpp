#include "win/lists/list_windows.h"

#include "res/resource.h"
#include "win/lists/personal_data_dialog.h"

CListWindows::CListWindows(const Services& services)
    : m_services(services),
      m_idRegistry(services.idRegistry,
                   [] { return static_cast<std::uint32_t>(::GetTickCount()); }),
      m_lists(services.profile, services.strings, services.customFormats, m_idRegistry),
      m_dlgHandleList(m_lists.Handles(), services.profile, services.inputMethod),
      m_dlgUserList(
          {m_lists, services.profile, services.inputMethod, services.helperFormats, m_idRegistry,
           [this](HWND owner, const std::string& id, const std::string& handle) {
             // Straight to the picker: the personal data are never kept here.
             EditPersonalData(owner, m_services.idRegistry, m_services.strings, id, handle);
           }}),
      m_dlgPageList({m_lists, services.profile, services.inputMethod, services.helperFormats}),
      m_dlgSendList({m_lists, services.profile, services.inputMethod, services.helperFormats}),
      m_commands{
          {ID_VIEW_HANDLE_LIST, [this] { OnHandleList(); }},
          {ID_VIEW_USER_LIST, [this] { OnUserList(); }},
          {ID_VIEW_PAGE_LIST, [this] { OnPartnerList(m_dlgPageList); }},
          {ID_VIEW_SEND_LIST, [this] { OnPartnerList(m_dlgSendList); }},
      } {}

void CListWindows::OnHandleList() {
  // A second request queued behind the first (two quick Up keys) finds the window open already.
  if (m_dlgHandleList.Hwnd()) return;
  m_dlgHandleList.SetParentWindow(m_hOwner);
  m_dlgHandleList.SetChatFont(m_hChatFont);
  if (m_dlgHandleList.DoModal() != IDOK) return;
  // Always inserted, never sent: a handle is the start of a line, not a line.
  m_services.inputLine.InsertText(m_dlgHandleList.m_strResult);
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

std::optional<std::string> CListWindows::PickPartner(bool page) {
  CPartnerListDialog& dialog = page ? static_cast<CPartnerListDialog&>(m_dlgPageList)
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

void CListWindows::ResetList(tarvo::ChatListKind list, unsigned statusId) {
  m_lists.Clear(list);
  m_services.status.ShowStatusText(statusId);
}

void CListWindows::SaveSettings() {
  m_lists.Handles().SaveSettings();
  m_lists.Pages().SaveSettings();
  m_lists.Sends().SaveSettings();
}
