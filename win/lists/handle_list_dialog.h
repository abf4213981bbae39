// The handle list window: the handles seen in talk, most recent last, with the fixed handle
// below them. The user picks one to put into the input line, or deletes handles. The lines and
// every decision about them come from the handle list model; the window shows them and forwards
// the user's keys and buttons.
#pragma once

#include <windows.h>

#include "core/shell/services.h"
#include "win/lists/list_ctrl_ex.h"
#include "win/lists/list_dialog.h"

namespace tarvo {
class HandleList;
}

class CHandleListDialog : public CListDialog {
 public:
  CHandleListDialog(tarvo::HandleList& list, tarvo::IProfile& profile, tarvo::IInputMethod& ime);

 protected:
  bool OnOpen() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  void FillList();
  void OnClearAll();
  void OnDelete();
  int Selection() const;

  tarvo::HandleList& m_list;
  CCommandLetterList m_wndList;  // a list box
};
