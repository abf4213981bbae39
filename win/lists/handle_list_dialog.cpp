#include "win/lists/handle_list_dialog.h"

#include <algorithm>
#include <optional>

#include "core/lists/handle_list.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

namespace {
// The keys of the list box that stand for the window's buttons.
UINT CommandOfKey(UINT key) {
  switch (key) {
    case VK_DELETE:
    case 'D':
      return IDC_DELETE;
    case 'H':
      return ID_HELP;
    case 'R':
      return IDC_CLEAR_ALL;
    default:
      return 0;
  }
}

bool IsCommandLetter(WPARAM ch) {
  switch (ch) {
    case 'D':
    case 'd':
    case 'H':
    case 'h':
    case 'R':
    case 'r':
      return true;
    default:
      return false;
  }
}
}  // namespace

LRESULT CHandleListDialog::CommandKeyListBox::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The key itself already went to the window as a command; its character would also select the
  // next line starting with that letter, before the command acts on the selection.
  if (msg == WM_CHAR && IsCommandLetter(wp)) return 0;
  return Window::WindowProc(msg, wp, lp);
}

CHandleListDialog::CHandleListDialog(tarvo::HandleList& list, tarvo::IProfile& profile,
                                     tarvo::IInputMethod& ime)
    : CPersistantDialog(IDD_HANDLE_LIST, nullptr, profile), m_list(list), m_ime(ime) {}

HWND CHandleListDialog::ListBox() const { return Item(IDC_HANDLE_LIST); }

int CHandleListDialog::Selection() const {
  LRESULT sel = ::SendMessageW(ListBox(), LB_GETCURSEL, 0, 0);
  return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

bool CHandleListDialog::OnInitDialog() {
  CPersistantDialog::OnInitDialog();
  m_wndList.Subclass(ListBox());
  Layout();
  if (m_hParent) {
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hParent, GCLP_HICONSM));
    if (icon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // Handles are typed in half-width letters as often as not: the window opens with the input
  // method off and gives back its state when it closes.
  m_bImeWasOpen = m_ime.SetOpen(false);
  if (m_hChatFont)
    ::SendMessageW(ListBox(), WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
  m_list.OpenLines();
  FillList();
  ::SendMessageW(ListBox(), LB_SETCURSEL, static_cast<WPARAM>(m_list.InitialSelection()), 0);
  return true;  // the list box, first in the tab order, takes the focus
}

void CHandleListDialog::FillList() {
  HWND box = ListBox();
  ::SendMessageW(box, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : m_list.Lines()) {
    std::wstring w = tarvo::win::ToWide(line);
    ::SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
}

void CHandleListDialog::Layout() {
  // Help rightmost, then Delete, then Clear all.
  LayoutListWindow(IDC_HANDLE_LIST, {static_cast<int>(ID_HELP), IDC_DELETE, IDC_CLEAR_ALL});
}

INT_PTR CHandleListDialog::OnVKeyToItem(UINT key) {
  UINT command = CommandOfKey(key);
  if (!command) return -1;  // the list box's own meaning of the key
  ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
  return -2;
}

void CHandleListDialog::OnClearAll() {
  m_list.ClearAll();
  FillList();
  LRESULT count = ::SendMessageW(ListBox(), LB_GETCOUNT, 0, 0);
  if (count > 0) ::SendMessageW(ListBox(), LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
  ::SetFocus(ListBox());
}

void CHandleListDialog::OnDelete() {
  int sel = Selection();
  // The model refuses the fixed handle's line and an empty selection.
  if (m_list.DeleteLine(sel)) {
    ::SendMessageW(ListBox(), LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    ::SendMessageW(ListBox(), LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
  }
  ::SetFocus(ListBox());
}

void CHandleListDialog::OnHelp() {
  if (m_hParent) ::SendMessageW(m_hParent, WM_COMMAND, ID_HELP, 0);
  ::SetFocus(ListBox());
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

bool CHandleListDialog::OnCommand(UINT id, UINT code, HWND) {
  switch (id) {
    case IDC_HANDLE_LIST:
      if (code == LBN_DBLCLK && Selection() >= 0) OnOK();
      return true;
    case IDC_CLEAR_ALL:
      if (code == BN_CLICKED) OnClearAll();
      return true;
    case IDC_DELETE:
      if (code == BN_CLICKED) OnDelete();
      return true;
    case ID_HELP:
      if (code == BN_CLICKED) OnHelp();
      return true;
    default:
      return false;
  }
}

void CHandleListDialog::OnDestroy() {
  if (m_bImeWasOpen) m_ime.SetOpen(true);
}

INT_PTR CHandleListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) Layout();
      return TRUE;
    case WM_VKEYTOITEM:
      if (reinterpret_cast<HWND>(lp) == ListBox()) return OnVKeyToItem(LOWORD(wp));
      return -1;
    case WM_DESTROY:
      OnDestroy();
      break;  // the base saves the placement
    default:
      break;
  }
  return CPersistantDialog::DialogProc(msg, wp, lp);
}
