// The chat lists that line recognition feeds, their windows, and the commands that open and empty
// them. The main window holds one of these and puts its commands on its route; a new list window
// is added here, not in the main window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/lists/chat_lists.h"
#include "core/lists/id_registry.h"
#include "core/lists/id_registry_cache.h"
#include "core/shell/services.h"
#include "win/framework/command.h"
#include "win/lists/handle_list_dialog.h"
#include "win/lists/partner_list_dialog.h"
#include "win/lists/user_list_dialog.h"

namespace tarvo {
struct HelperFormatTable;
class IniFile;
class IProfile;
class IStringTable;
}  // namespace tarvo

class CListWindows {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    const tarvo::IniFile& customFormats;
    tarvo::IInputMethod& inputMethod;
    tarvo::IInputLine& inputLine;
    tarvo::IStatusText& status;
    // Where the results of the user, PAGE and SEND lists go: sent or put into the input line.
    tarvo::ITextOutput& output;
    // The main window's helper formats, as the options leave them.
    const tarvo::HelperFormatTable& helperFormats;
    // The ID picker, one for the whole run (it remembers a picker that left a call unanswered).
    tarvo::IIdRegistry& idRegistry;
  };
  explicit CListWindows(const Services& services);

  tarvo::ChatLists& Lists() { return m_lists; }
  tarvo::win::CommandTarget& Commands() { return m_commands; }

  // The window the list windows belong to, and the font their rows are drawn in.
  void SetOwner(HWND owner) { m_hOwner = owner; }
  void SetChatFont(HFONT font) { m_hChatFont = font; }

  // Composing a private message: the PAGE (or SEND) list window in pick mode. The destination
  // command for the partner chosen, or nothing when the window was cancelled.
  std::optional<std::string> PickPartner(bool page);

  // A "#Reset...List" macro: the list is emptied and its status text shown.
  void ResetList(tarvo::ChatListKind list, unsigned statusId);

  // Writes every list's settings; also done by the lists themselves when they go.
  void SaveSettings();

 private:
  void OnHandleList();
  void OnUserList();
  void OnPartnerList(CPartnerListDialog& dialog);

  Services m_services;
  // What the lists ask the picker while painting rows, kept for a moment.
  tarvo::CachedIdRegistry m_idRegistry;
  tarvo::ChatLists m_lists;
  CHandleListDialog m_dlgHandleList;
  CUserListDialog m_dlgUserList;
  CPageListDialog m_dlgPageList;
  CSendListDialog m_dlgSendList;
  tarvo::win::CommandTable m_commands;
  HWND m_hOwner = nullptr;
  HFONT m_hChatFont = nullptr;
};
