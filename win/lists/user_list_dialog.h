// The user list window: the users the chat's user listings reported during this run, sortable by
// each column, with marks for users the ID picker knows and for PAGE and SEND partners. From here
// a user becomes a partner, gets the personal data edited, or is the subject of a helper command.
// Every rule is the user list model's; the window shows its rows and forwards the user's actions.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/lists/list_kind.h"
#include "core/shell/services.h"
#include "win/lists/row_list_dialog.h"

namespace tarvo {
class CachedIdRegistry;
class UserList;
}  // namespace tarvo

class CUserListDialog : public CRowListDialog {
 public:
  struct Services : CRowListDialog::Services {
    // The picker's answers the rows are painted from: asked anew at each refresh.
    tarvo::CachedIdRegistry& registry;
    // Edit: the personal data of an ID (window owner, ID, handle).
    std::function<void(HWND, const std::string&, const std::string&)> editPersonalData;
  };
  explicit CUserListDialog(const Services& services);

 protected:
  void OpenModel() override;
  void ShowModelRows() override;
  int RowImage(int row) override;
  std::string RowMarksText(int row) override;
  tarvo::QuillonPoll PollPicker() override;
  void CloseModel() override;
  void OnColumnClick(int column) override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  void OnOK() override;

 private:
  // Puts the model's rows into the control in their order, the focus row selected.
  void ShowRows(int focusRow);
  void OnOnlyQuillon();
  void OnEdit();
  void OnMakePartner(tarvo::PartnerKind kind);

  Services m_services;
  tarvo::UserList& m_model;
  int m_nOnlyQuillon = 0;
};
