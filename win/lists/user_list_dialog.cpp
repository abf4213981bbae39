#include "win/lists/user_list_dialog.h"

#include <algorithm>
#include <vector>

#include "core/input/helper_formats.h"
#include "core/lists/chat_lists.h"
#include "core/lists/id_registry_cache.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/lists/helper_dialog.h"

namespace {
constexpr UINT_PTR kQuillonPollTimer = 1;
constexpr UINT kQuillonPollMs = 1000;

// The marks in image list order: registered, PAGE, both, SEND, both, PAGE and SEND, all three.
constexpr int kMarkIcons[] = {IDI_MARK_REGISTERED,
                              IDI_MARK_PAGE,
                              IDI_MARK_REGISTERED_PAGE,
                              IDI_MARK_SEND,
                              IDI_MARK_REGISTERED_SEND,
                              IDI_MARK_PAGE_SEND,
                              IDI_MARK_ALL};

// The controls below the list, bottom row first; each row keeps to the right edge.
const std::vector<std::vector<int>>& ControlRows() {
  static const std::vector<std::vector<int>> rows = {
      {IDC_CLEAR_ALL, IDC_DELETE, static_cast<int>(ID_HELP)},
      {IDC_EDIT_PERSONAL, IDC_MAKE_PAGE_PARTNER, IDC_MAKE_SEND_PARTNER},
      {IDC_QUILLON_HANDLE},
      {IDC_ONLY_QUILLON},
  };
  return rows;
}
}  // namespace

CUserListDialog::CUserListDialog(const Services& services)
    : CPersistantDialog(IDD_USER_LIST, nullptr, services.profile),
      m_services(services),
      m_model(services.lists.Users()) {}

bool CUserListDialog::OnInitDialog() {
  CPersistantDialog::OnInitDialog();
  m_wndList.Attach(Item(IDC_USER_LIST));
  // The letters of the window's commands; the control's search by first letter would move the
  // selection before the command acts on it.
  m_wndList.SetCommandLetters("AaDdEeHhIiPpRrSs");
  Layout();
  if (m_hParent) {
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hParent, GCLP_HICONSM));
    if (icon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // IDs and JOB numbers are typed in half-width letters: the input method is off while the
  // window is open and gets its state back when it closes.
  m_bImeWasOpen = m_services.inputMethod.SetOpen(false);

  m_services.registry.Forget();
  m_model.Open();
  EnableQuillonControls();
  ::SetTimer(m_hWnd, kQuillonPollTimer, kQuillonPollMs, nullptr);

  m_hImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 7, 0);
  if (m_hImages) {
    for (int id : kMarkIcons) {
      auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                                  IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
      if (icon) {
        ImageList_AddIcon(m_hImages, icon);
        ::DestroyIcon(icon);
      }
    }
    m_wndList.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hImages));
  }
  if (m_hChatFont) m_wndList.Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
  SetUpColumns();
  m_nOnlyQuillon = m_model.WindowSettings().onlyQuillon;
  m_nQuillonHandle = m_model.WindowSettings().quillonHandle;
  UpdateData(false);
  ShowRows(m_model.FocusRow());
  ::SetFocus(m_wndList.Hwnd());
  return false;  // the focus is set
}

void CUserListDialog::SetUpColumns() {
  const tarvo::UserListWindowSettings& w = m_model.WindowSettings();
  const int widths[] = {w.jobWidth, w.channelWidth, w.idWidth, w.handleWidth};
  const wchar_t* titles[] = {L"JOB", L"CH", L"ID", L"HANDLE"};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.cx = widths[i];
    col.pszText = const_cast<wchar_t*>(titles[i]);
    col.iSubItem = i;
    m_wndList.Send(LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
  }
}

void CUserListDialog::EnableQuillonControls() {
  const bool running = m_model.QuillonRunning();
  for (int id : {IDC_ONLY_QUILLON, IDC_QUILLON_HANDLE, IDC_EDIT_PERSONAL})
    ::EnableWindow(Item(id), running);
}

void CUserListDialog::ShowRows(int focusRow) {
  HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  m_wndList.Send(WM_SETREDRAW, FALSE);
  m_wndList.Send(LVM_DELETEALLITEMS);
  const auto& rows = m_model.Rows();
  m_wndList.Send(LVM_SETITEMCOUNT, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Texts and images are asked for at every paint: the control keeps no copy.
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = rows[i];
    m_wndList.Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  m_wndList.Send(WM_SETREDRAW, TRUE);
  if (focusRow >= 0) m_wndList.SelectItem(focusRow);
  SetItemText(IDC_USER_COUNT, m_model.CountText());
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
  ::SetCursor(oldCursor);
}

void CUserListDialog::Layout() {
  RECT unit{0, 0, 4, 8};
  ::MapDialogRect(m_hWnd, &unit);
  const int gap = unit.right;
  const RECT client = tarvo::win::ClientRect(m_hWnd);
  int bottom = client.bottom - gap;
  int topRowTop = bottom;
  for (const std::vector<int>& row : ControlRows()) {
    int right = client.right - gap;
    int height = 0;
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
      HWND control = Item(*it);
      if (!control) continue;
      const RECT r = tarvo::win::WindowRectIn(control, m_hWnd);
      const int w = tarvo::win::Width(r);
      const int h = tarvo::win::Height(r);
      height = std::max(height, h);
      ::SetWindowPos(control, nullptr, right - w, bottom - h, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      right -= w + gap;
    }
    topRowTop = bottom - height;
    bottom = topRowTop - gap / 2;
  }
  // The count at the left of the topmost row.
  if (HWND count = Item(IDC_USER_COUNT))
    ::SetWindowPos(count, nullptr, gap, topRowTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(Item(IDC_USER_LIST), nullptr, gap, gap, std::max<int>(0, client.right - 2 * gap),
                 std::max<int>(0, topRowTop - 2 * gap), SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CUserListDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_ONLY_QUILLON, m_nOnlyQuillon);
  dx.Check(IDC_QUILLON_HANDLE, m_nQuillonHandle);
}

void CUserListDialog::OnGetDispInfo(NMLVDISPINFOW& info) {
  const int row = info.item.iItem;
  if (info.item.mask & LVIF_TEXT) {
    m_strCell = tarvo::win::ToWide(m_model.CellText(row, info.item.iSubItem));
    // Ours until the next answer: the control copies or draws it before asking again.
    info.item.pszText = m_strCell.data();
  }
  if (info.item.mask & LVIF_IMAGE) info.item.iImage = m_services.lists.UserImage(row);
}

void CUserListDialog::OnColumnClick(int column) {
  HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  // The selected user stays selected wherever the sort puts the row.
  const int sel = m_wndList.SelectedItem();
  const auto& before = m_model.Rows();
  const int entry = sel >= 0 && sel < static_cast<int>(before.size()) ? before[sel] : -1;
  m_model.ClickColumn(column);
  ShowRows(entry >= 0 ? m_model.RowOfEntry(entry) : m_model.FocusRow());
  ::SetCursor(oldCursor);
}

void CUserListDialog::FlipCheck(int id) {
  ::CheckDlgButton(m_hWnd, id,
                   ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void CUserListDialog::OnListKey(WORD key) {
  if (::GetKeyState(VK_MENU) & 0x8000) return;
  const bool running = m_model.QuillonRunning();
  UINT command = 0;
  switch (key) {
    case VK_DELETE:
    case 'D':
      command = IDC_DELETE;
      break;
    case 'A':
      if (!running) return;
      FlipCheck(IDC_QUILLON_HANDLE);
      command = IDC_QUILLON_HANDLE;
      break;
    case 'E':
      if (!running) return;
      command = IDC_EDIT_PERSONAL;
      break;
    case 'H':
      command = ID_HELP;
      break;
    case 'I':
      if (!running) return;
      FlipCheck(IDC_ONLY_QUILLON);
      command = IDC_ONLY_QUILLON;
      break;
    case 'P':
      command = IDC_MAKE_PAGE_PARTNER;
      break;
    case 'R':
      command = IDC_CLEAR_ALL;
      break;
    case 'S':
      command = IDC_MAKE_SEND_PARTNER;
      break;
    default:
      return;
  }
  ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

bool CUserListDialog::OnNotify(const NMHDR& hdr, LRESULT* result) {
  if (hdr.idFrom != IDC_USER_LIST) return false;
  switch (hdr.code) {
    case LVN_GETDISPINFOW:
      OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
      *result = 0;
      return true;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(&hdr)->iSubItem);
      *result = 0;
      return true;
    case LVN_KEYDOWN:
      OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(&hdr)->wVKey);
      *result = 0;
      return true;
    case NM_DBLCLK:
      if (reinterpret_cast<const NMITEMACTIVATE*>(&hdr)->iItem >= 0)
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      *result = 0;
      return true;
    default:
      return false;
  }
}

void CUserListDialog::OnOnlyQuillon() {
  UpdateData(true);
  m_services.registry.Forget();
  m_model.SetQuillonHandle(m_nQuillonHandle != 0);
  m_model.SetOnlyQuillon(m_nOnlyQuillon != 0, m_wndList.SelectedItem());
  ShowRows(m_model.FocusRow());
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnQuillonHandle() {
  UpdateData(true);
  m_model.SetQuillonHandle(m_nQuillonHandle != 0);
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnEdit() {
  const tarvo::UserEntry* e = m_model.RowEntry(m_wndList.SelectedItem());
  if (e && m_model.QuillonRunning() && m_services.editPersonalData) {
    const tarvo::UserEntry user = *e;  // the entry may move while the windows run
    m_services.editPersonalData(m_hWnd, user.id, user.handle);
    // A registration or a new handle changes the marks and the picker's handles.
    m_services.registry.Forget();
    ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
  }
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnMakePartner(bool page) {
  const int row = m_wndList.SelectedItem();
  const bool made =
      page ? m_services.lists.MakePagePartner(row) : m_services.lists.MakeSendPartner(row);
  if (made) m_wndList.Send(LVM_REDRAWITEMS, row, row);
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnClearAll() {
  m_wndList.Send(LVM_DELETEALLITEMS);
  m_model.ClearAll();
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnDelete() {
  const int row = m_wndList.SelectedItem();
  // The PAGE partner on the user's JOB goes too.
  if (row >= 0 && m_services.lists.DeleteUserRow(row)) {
    m_wndList.Send(LVM_DELETEITEM, static_cast<WPARAM>(row));
    m_wndList.SelectItem(std::min(row, m_wndList.ItemCount() - 1));
  }
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnHelp() {
  if (m_hParent) ::SendMessageW(m_hParent, WM_COMMAND, ID_HELP, 0);
  ::SetFocus(m_wndList.Hwnd());
}

void CUserListDialog::OnTimer() {
  // Each tick asks the picker anew whether it runs.
  m_services.registry.Forget();
  switch (m_model.PollQuillon()) {
    case tarvo::QuillonPoll::kUnchanged:
      return;
    case tarvo::QuillonPoll::kRefresh:
      EnableQuillonControls();
      ShowRows(m_model.FocusRow());
      return;
    case tarvo::QuillonPoll::kRepaint:
      EnableQuillonControls();
      ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
      return;
  }
}

void CUserListDialog::OnOK() {
  const auto inputs = m_model.Choose(m_wndList.SelectedItem());
  if (!inputs) return;  // no row: the window stays open
  CHelperDialog helper(m_hWnd, m_services.helperFormats, *inputs, m_hChatFont);
  if (helper.DoModal() == IDOK) {
    m_strResult = helper.m_strResult;
    EndDialog(IDOK);
  } else {
    ::SetFocus(m_wndList.Hwnd());
  }
}

bool CUserListDialog::OnCommand(UINT id, UINT code, HWND) {
  if (code != BN_CLICKED) {
    switch (id) {
      case IDC_ONLY_QUILLON:
      case IDC_QUILLON_HANDLE:
      case IDC_EDIT_PERSONAL:
      case IDC_MAKE_PAGE_PARTNER:
      case IDC_MAKE_SEND_PARTNER:
      case IDC_CLEAR_ALL:
      case IDC_DELETE:
      case ID_HELP:
        return true;
      default:
        return false;
    }
  }
  switch (id) {
    case IDC_ONLY_QUILLON:
      OnOnlyQuillon();
      return true;
    case IDC_QUILLON_HANDLE:
      OnQuillonHandle();
      return true;
    case IDC_EDIT_PERSONAL:
      OnEdit();
      return true;
    case IDC_MAKE_PAGE_PARTNER:
      OnMakePartner(true);
      return true;
    case IDC_MAKE_SEND_PARTNER:
      OnMakePartner(false);
      return true;
    case IDC_CLEAR_ALL:
      OnClearAll();
      return true;
    case IDC_DELETE:
      OnDelete();
      return true;
    case ID_HELP:
      OnHelp();
      return true;
    default:
      return false;
  }
}

void CUserListDialog::OnDestroy() {
  if (m_bImeWasOpen) m_services.inputMethod.SetOpen(true);
  ::KillTimer(m_hWnd, kQuillonPollTimer);
  tarvo::UserListWindowSettings& w = m_model.WindowSettings();
  w.jobWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, 0));
  w.channelWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, 1));
  w.idWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, 2));
  w.handleWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, 3));
  w.onlyQuillon = ::IsDlgButtonChecked(m_hWnd, IDC_ONLY_QUILLON) == BST_CHECKED ? 1 : 0;
  w.quillonHandle = ::IsDlgButtonChecked(m_hWnd, IDC_QUILLON_HANDLE) == BST_CHECKED ? 1 : 0;
  m_model.Close(m_wndList.SelectedItem());
  m_wndList.Unsubclass();
  // The control destroys its image list itself.
  m_hImages = nullptr;
}

INT_PTR CUserListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) Layout();
      return TRUE;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(*reinterpret_cast<NMHDR*>(lp), &result)) {
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
      }
      return FALSE;
    }
    case WM_TIMER:
      if (wp == kQuillonPollTimer) OnTimer();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      break;  // the base saves the placement
    default:
      break;
  }
  return CPersistantDialog::DialogProc(msg, wp, lp);
}
