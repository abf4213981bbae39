// The list windows whose list is a list view of the model's rows (user, PAGE and SEND), on the
// list windows' base. Written here once: the marks' image list, the columns and their widths kept
// in the window settings, the rows put in as virtual rows whose texts and images are asked for at
// every paint, double-click as OK, the picker poll timer, the "handle from the picker" check box,
// Delete and the helper window run for the chosen row.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "core/lists/list_common.h"
#include "win/lists/list_ctrl_ex.h"
#include "win/lists/list_dialog.h"

class CHelperDialog;

namespace tarvo {
class ChatLists;
struct HelperFormatTable;
}  // namespace tarvo

class CRowListDialog : public CListDialog {
 public:
  // What the user, PAGE and SEND list windows are given.
  struct Services {
    tarvo::ChatLists& lists;
    tarvo::IProfile& profile;
    tarvo::IInputMethod& inputMethod;
    // The main window's helper formats, for the helper window.
    const tarvo::HelperFormatTable& helperFormats;
  };

 protected:
  // markIcons: the icons of the rows' marks, in image list order.
  CRowListDialog(const Spec& spec, std::vector<int> markIcons, tarvo::ListWindowModel& model,
                 const Services& services);

  // Opening: the model opened, the members of the window's own check boxes set.
  virtual void OpenModel() = 0;
  // The model's rows into the list: at opening, and when a poll changed them.
  virtual void ShowModelRows() = 0;
  virtual int RowImage(int row) = 0;
  // The row's marks in words, which a screen reader is told in place of the icon.
  virtual std::string RowMarksText(int row) = 0;
  // Each tick of the poll timer: asks the picker whether it runs.
  virtual tarvo::QuillonPoll PollPicker() = 0;
  // Closing, after the column widths and the check box went into the model: the window's own
  // check boxes too, then the model closed.
  virtual void CloseModel() = 0;
  virtual void OnColumnClick(int column) { (void)column; }

  void DoDataExchange(tarvo::win::DataExchange& dx) override;

  // The rows (entry indexes, in the order shown) put into the list, `select` selected.
  void FillRows(const std::vector<int>& rows, int select);
  // The entry of the selected row among `rows`, -1 for none.
  int SelectedEntry(const std::vector<int>& rows) const;
  void RepaintRows() { ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE); }
  // Delete: the selected row goes when `remove` takes it; the row after it is selected.
  void DeleteSelectedRow(const std::function<bool(int)>& remove);
  // Clear all: the rows go before the model empties, so that no paint asks for them.
  void ClearRows(const std::function<void()>& clear);
  // OK on a row: the helper window for it; its OK ends this window with its text.
  void RunHelper(const tarvo::HelperInputs& inputs);

  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;

  CListCtrlEx m_wndList;
  int m_nQuillonHandle = 0;

 private:
  bool OnOpen() final;
  void OnClose() final;
  bool PickerRunning() const final { return m_model.QuillonRunning(); }
  void OnChatFontChanged(HFONT font) final;
  bool OnNotify(const NMHDR& hdr);
  void OnGetDispInfo(NMLVDISPINFOW& info);
  void SetUpImages();
  // Moved to a display of another scaling: the columns and the marks follow.
  void OnDpiChanged(int dpi);
  void SetUpColumns();
  void OnQuillonHandle();
  void OnTimer();

  std::vector<int> m_arrMarkIcons;
  tarvo::ListWindowModel& m_model;
  const tarvo::HelperFormatTable& m_helperFormats;
  HIMAGELIST m_hImages = nullptr;
  CHelperDialog* m_pHelper = nullptr;  // while the helper window runs
  std::wstring m_strCell;  // the text of the last cell asked for, kept for the list control
};

// The wait cursor while the rows are rebuilt.
class CWaitCursor {
 public:
  CWaitCursor() : m_hOld(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { ::SetCursor(m_hOld); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR m_hOld;
};
