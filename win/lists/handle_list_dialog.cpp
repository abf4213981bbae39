#include "win/lists/handle_list_dialog.h"

#include <optional>
#include <string>

#include "core/lists/handle_list.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

namespace {
// The keys of the list box that stand for the window's buttons.
constexpr tarvo::ListKey kKeys[] = {
    {VK_DELETE, IDC_DELETE},
    {'D', IDC_DELETE},
    {'H', ID_HELP},
    {'R', IDC_CLEAR_ALL},
};
}  // namespace

CHandleListDialog::CHandleListDialog(tarvo::HandleList& list, tarvo::IProfile& profile,
                                     tarvo::IInputMethod& ime)
    : CListDialog({IDD_HANDLE_LIST,
                   {IDC_HANDLE_LIST, {{IDC_CLEAR_ALL, IDC_DELETE, ID_HELP}}},
                   kKeys,
                   tarvo::help_section::kHandleList},
                  m_wndList, profile, ime),
      m_list(list) {
  AddButtons({{IDC_CLEAR_ALL, [this] { OnClearAll(); }}, {IDC_DELETE, [this] { OnDelete(); }}});
}

int CHandleListDialog::Selection() const {
  LRESULT sel = m_wndList.Send(LB_GETCURSEL);
  return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

bool CHandleListDialog::OnOpen() {
  SetListFont();
  m_list.OpenLines();
  FillList();
  m_wndList.Send(LB_SETCURSEL, static_cast<WPARAM>(m_list.InitialSelection()));
  return true;  // the list box, first in the tab order, takes the focus
}

void CHandleListDialog::FillList() {
  m_wndList.Send(LB_RESETCONTENT);
  for (const std::string& line : m_list.Lines()) {
    std::wstring w = tarvo::win::ToWide(line);
    m_wndList.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
}

void CHandleListDialog::OnClearAll() {
  m_list.ClearAll();
  FillList();
  LRESULT count = m_wndList.Send(LB_GETCOUNT);
  if (count > 0) m_wndList.Send(LB_SETCURSEL, static_cast<WPARAM>(count - 1));
  FocusList();
}

void CHandleListDialog::OnDelete() {
  int sel = Selection();
  // The model refuses the fixed handle's line and an empty selection.
  if (m_list.DeleteLine(sel)) {
    m_wndList.Send(LB_DELETESTRING, static_cast<WPARAM>(sel));
    m_wndList.Send(LB_SETCURSEL, static_cast<WPARAM>(sel));
  }
  FocusList();
}

void CHandleListDialog::OnOK() {
  std::optional<std::string> chosen = m_list.Choose(Selection());
  if (!chosen) {
    // Nothing selected: nothing to insert, as if cancelled.
    EndDialog(IDCANCEL);
    return;
  }
  m_strResult = *chosen;
  EndDialog(IDOK);
}

bool CHandleListDialog::OnCommand(UINT id, UINT code, HWND control) {
  if (id != IDC_HANDLE_LIST) return CListDialog::OnCommand(id, code, control);
  if (code == LBN_DBLCLK && Selection() >= 0) OnOK();
  return true;
}

INT_PTR CHandleListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_VKEYTOITEM) {
    if (reinterpret_cast<HWND>(lp) != m_wndList.Hwnd()) return -1;
    // -2: the key was the window's; -1: the list box's own meaning of the key.
    return OnListKey(LOWORD(wp)) ? -2 : -1;
  }
  return CListDialog::DialogProc(msg, wp, lp);
}
