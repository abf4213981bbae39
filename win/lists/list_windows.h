// The chat lists that line recognition feeds, their windows, the commands that open and empty
// them, the ID picker they ask, and the sending of the input line, which becomes a PAGE or SEND
// to a partner picked from these lists. The main window holds one of these and puts its commands
// on its route; a new list window is added here, not in the main window.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/frame/text_output.h"
#include "core/lists/chat_lists.h"
#include "core/lists/id_registry.h"
#include "core/lists/id_registry_cache.h"
#include "core/shell/services.h"
#include "win/framework/command.h"
#include "win/framework/frame_part.h"
#include "win/link/quillon_link.h"
#include "win/lists/handle_list_dialog.h"
#include "win/lists/partner_list_dialog.h"
#include "win/lists/user_list_dialog.h"

namespace tarvo {
struct HelperFormatTable;
class IniFile;
class IProfile;
class IStringTable;
}  // namespace tarvo

class CListWindows : public tarvo::win::FramePart {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    const tarvo::IniFile& customFormats;
    tarvo::IInputMethod& inputMethod;
    tarvo::IStatusText& status;
    // Where lines and the results of the lists go: sent, or put into the input line.
    tarvo::TextOutput& output;
    // The main window's helper formats, as the options leave them.
    const tarvo::HelperFormatTable& helperFormats;
    // Shows the program's own lines (a private message sent) in the chat, above the unfinished
    // line.
    std::function<void(std::string& lines)> echo;
  };
  explicit CListWindows(const Services& services);

  tarvo::ChatLists& Lists() { return m_lists; }
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

  // The window the list windows belong to, and the font their rows are drawn in. A window open
  // when the font changes takes the new one at once: the caller deletes the old one next.
  void SetOwner(HWND owner) override { m_hOwner = owner; }
  void SetChatFont(HFONT font, int dpi) override;

  // Enter in the input line: the line goes to the chat as typed, or as a private message to a
  // partner picked in the PAGE or SEND list when the way it was typed asks for one. The line
  // leaves the input line once the terminal has taken it or it waits for the terminal to answer.
  void SendInputLine();

  // A "#Reset...List" macro: the list is emptied and its status text shown.
  void ResetList(tarvo::ChatListKind list, unsigned statusId);

  // Writes the lists' settings.
  void SaveSettings() override { m_lists.SaveSettings(); }

 private:
  // The PAGE (or SEND) list window in pick mode: the destination command for the partner chosen,
  // or nothing when the window was cancelled.
  std::optional<std::string> PickPartner(tarvo::PartnerKind kind);
  // text is the typed line without the blanks that made it private.
  void SendPrivateMessage(tarvo::PartnerKind kind, const std::string& text);
  void OnHandleList();
  void OnUserList();
  void OnPartnerList(CPartnerListDialog& dialog);

  Services m_services;
  // The ID picker, one for the whole run (it remembers a picker that left a call unanswered).
  tarvo::win::QuillonLink m_quillon;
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
