// The user list window: the users the chat's user listings reported during this run, sortable by
// each column, with marks for users the ID picker knows and for PAGE and SEND partners. From here
// a user becomes a partner, gets the personal data edited, or is the subject of a helper command.
// Every rule is the user list model's; the window shows its rows and forwards the user's actions.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <functional>
#include <string>

#include "core/shell/services.h"
#include "win/framework/persistant_dialog.h"
#include "win/lists/list_ctrl_ex.h"

namespace tarvo {
class CachedIdRegistry;
class ChatLists;
struct HelperFormatTable;
class UserList;
}  // namespace tarvo

class CUserListDialog : public CPersistantDialog {
 public:
  struct Services {
    tarvo::ChatLists& lists;
    tarvo::IProfile& profile;
    tarvo::IInputMethod& inputMethod;
    const tarvo::HelperFormatTable& helperFormats;
    // The picker's answers the rows are painted from: asked anew at each refresh.
    tarvo::CachedIdRegistry& registry;
    // Edit: the personal data of an ID (window owner, ID, handle).
    std::function<void(HWND, const std::string&, const std::string&)> editPersonalData;
  };
  explicit CUserListDialog(const Services& services);

  // Set by the main window before each showing.
  void SetParentWindow(HWND parent) { m_hParent = parent; }
  void SetChatFont(HFONT font) { m_hChatFont = font; }

  // The helper's text after OK.
  std::string m_strResult;

 protected:
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  void OnOK() override;

 private:
  void Layout();
  void SetUpColumns();
  void EnableQuillonControls();
  // Puts the model's rows into the control in their order, the focus row selected.
  void ShowRows(int focusRow);
  bool OnNotify(const NMHDR& hdr, LRESULT* result);
  void OnGetDispInfo(NMLVDISPINFOW& info);
  void OnColumnClick(int column);
  void OnListKey(WORD key);
  void FlipCheck(int id);
  void OnOnlyQuillon();
  void OnQuillonHandle();
  void OnEdit();
  void OnMakePartner(bool page);
  void OnClearAll();
  void OnDelete();
  void OnHelp();
  void OnTimer();
  void OnDestroy();

  Services m_services;
  tarvo::UserList& m_model;
  CListCtrlEx m_wndList;
  HIMAGELIST m_hImages = nullptr;
  HFONT m_hChatFont = nullptr;
  bool m_bImeWasOpen = false;
  int m_nOnlyQuillon = 0;
  int m_nQuillonHandle = 0;
  std::wstring m_strCell;  // the text of the last cell asked for, kept for the list control
};
