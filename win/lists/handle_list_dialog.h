// The handle list window: the handles seen in talk, most recent last, with the fixed handle
// below them. The user picks one to put into the input line, or deletes handles. The lines and
// every decision about them come from the handle list model; the window shows them and forwards
// the user's keys and buttons.
#pragma once

#include <windows.h>

#include <string>

#include "core/shell/services.h"
#include "win/framework/persistant_dialog.h"

namespace tarvo {
class HandleList;
}

class CHandleListDialog : public CPersistantDialog {
 public:
  CHandleListDialog(tarvo::HandleList& list, tarvo::IProfile& profile, tarvo::IInputMethod& ime);

  // Set by the main window before each showing.
  void SetParentWindow(HWND parent) { m_hParent = parent; }
  void SetChatFont(HFONT font) { m_hChatFont = font; }

  // The text chosen at the last OK: prefix, handle and suffix.
  std::string m_strResult;

 protected:
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  // The list box: the letters that are commands of the window do not also search its lines.
  class CommandKeyListBox : public tarvo::win::Window {
   protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  };

  void Layout();
  void FillList();
  INT_PTR OnVKeyToItem(UINT key);
  void OnClearAll();
  void OnDelete();
  void OnHelp();
  void OnDestroy();
  HWND ListBox() const;
  int Selection() const;

  tarvo::HandleList& m_list;
  HFONT m_hChatFont = nullptr;
  tarvo::IInputMethod& m_ime;
  bool m_bImeWasOpen = false;
  CommandKeyListBox m_wndList;
};
