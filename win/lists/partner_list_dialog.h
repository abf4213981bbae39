// The PAGE and SEND list windows: the partners of private messages, most recent last. Opened from
// the menu, OK runs the helper window for the chosen partner; opened to compose a private message
// (pick mode), OK gives the destination command. The rows and every decision about them come from
// the partner list model; the window shows them, follows the model's changes while it is open,
// and forwards the user's keys and buttons. The two windows are twins.
#pragma once

#include <windows.h>

#include "core/lists/list_kind.h"
#include "core/shell/services.h"
#include "win/lists/row_list_dialog.h"

namespace tarvo {
class PartnerList;
}

class CPartnerListDialog : public CRowListDialog {
 public:
  void SetPickMode(bool on);

 protected:
  CPartnerListDialog(tarvo::PartnerKind kind, const Services& services);

  void OpenModel() override;
  void ShowModelRows() override { Refresh(false); }
  int RowImage(int row) override;
  std::string RowMarksText(int row) override;
  tarvo::QuillonPoll PollPicker() override;
  void CloseModel() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnOK() override;

 private:
  // Rebuilds the rows from the model, keeping the selected partner selected when it is still
  // listed (the last row otherwise).
  void Refresh(bool keepSelection);
  void OnModelChanged();

  tarvo::PartnerKind m_kind;
  Services m_services;
  tarvo::PartnerList& m_model;
  bool m_bRefreshPosted = false;
  unsigned m_nShownRevision = 0;
};

class CPageListDialog : public CPartnerListDialog {
 public:
  explicit CPageListDialog(const Services& services);
};

class CSendListDialog : public CPartnerListDialog {
 public:
  explicit CSendListDialog(const Services& services);
};
