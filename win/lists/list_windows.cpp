#include "win/lists/list_windows.h"

#include "res/resource.h"

CListWindows::CListWindows(const Services& services)
    : m_services(services),
      m_lists(services.profile, services.strings, services.customFormats, m_idRegistry),
      m_dlgHandleList(m_lists.Handles(), services.profile, services.inputMethod),
      m_commands{
          {ID_VIEW_HANDLE_LIST, [this] { OnHandleList(); }},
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

void CListWindows::ResetList(int list, unsigned statusId) {
  switch (list) {
    case 0:
      m_lists.Handles().ClearHandles();
      break;
    default:
      return;
  }
  m_services.status.ShowStatusText(statusId);
}

void CListWindows::SaveSettings() {
  m_lists.Handles().SaveSettings();
  m_lists.Pages().SaveSettings();
  m_lists.Sends().SaveSettings();
}
