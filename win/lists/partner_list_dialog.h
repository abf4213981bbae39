// The PAGE and SEND list windows: the partners of private messages, most recent last. Opened from
// the menu, OK runs the helper window for the chosen partner; opened to compose a private message
// (pick mode), OK gives the destination command. The rows and every decision about them come from
// the partner list model; the window shows them, follows the model's changes while it is open,
// and forwards the user's keys and buttons. The two windows are twins.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <string>

#include "core/shell/services.h"
#include "win/framework/persistant_dialog.h"
#include "win/lists/list_ctrl_ex.h"

namespace tarvo {
class ChatLists;
struct HelperFormatTable;
class PartnerList;
}  // namespace tarvo

class CPartnerListDialog : public CPersistantDialog {
 public:
  struct Services {
    tarvo::ChatLists& lists;
    tarvo::IProfile& profile;
    tarvo::IInputMethod& inputMethod;
    const tarvo::HelperFormatTable& helperFormats;
  };

  // Set by the main window before each showing.
  void SetParentWindow(HWND parent) { m_hParent = parent; }
  void SetChatFont(HFONT font) { m_hChatFont = font; }
  void SetPickMode(bool on);

  tarvo::PartnerList& Model() { return m_model; }

  // Pick mode: the destination command; otherwise the helper's text.
  std::string m_strResult;

 protected:
  CPartnerListDialog(UINT templateId, UINT listId, bool page, const Services& services);

  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  void OnOK() override;

 private:
  void Layout();
  void SetUpColumns();
  // Rebuilds the rows from the model, keeping the selected partner selected when it is still
  // listed (the last row otherwise).
  void Refresh(bool keepSelection);
  void OnModelChanged();
  bool OnNotify(const NMHDR& hdr, LRESULT* result);
  void OnGetDispInfo(NMLVDISPINFOW& info);
  void OnListKey(WORD key);
  void OnQuillonHandle();
  void OnClearAll();
  void OnDelete();
  void OnHelp();
  void OnTimer();
  void OnDestroy();

  UINT m_nListId;
  bool m_bPage;
  Services m_services;
  tarvo::PartnerList& m_model;
  CListCtrlEx m_wndList;
  HIMAGELIST m_hImages = nullptr;
  HFONT m_hChatFont = nullptr;
  bool m_bImeWasOpen = false;
  bool m_bRefreshPosted = false;
  unsigned m_nShownRevision = 0;
  int m_nQuillonHandle = 0;
  std::wstring m_strCell;  // the text of the last cell asked for, kept for the list control
};

class CPageListDialog : public CPartnerListDialog {
 public:
  explicit CPageListDialog(const Services& services);
};

class CSendListDialog : public CPartnerListDialog {
 public:
  explicit CSendListDialog(const Services& services);
};
