#include "win/lists/partner_list_dialog.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <algorithm>

#include "core/input/helper_formats.h"
#include "core/lists/chat_lists.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/lists/helper_dialog.h"

namespace {
constexpr UINT_PTR kQuillonPollTimer = 1;
constexpr UINT kQuillonPollMs = 1000;
// Posted to the window itself when the model changed, so that a burst of received lines
// rebuilds the rows once, after the lines are taken.
constexpr UINT WM_PARTNERS_CHANGED = WM_APP + 1;
}  // namespace

CPartnerListDialog::CPartnerListDialog(UINT templateId, UINT listId, bool page,
                                       const Services& services)
    : CPersistantDialog(templateId, nullptr, services.profile),
      m_nListId(listId),
      m_bPage(page),
      m_services(services),
      m_model(page ? static_cast<tarvo::PartnerList&>(services.lists.Pages())
                   : static_cast<tarvo::PartnerList&>(services.lists.Sends())) {
  m_model.SetChangeHandler([this] { OnModelChanged(); });
}

CPageListDialog::CPageListDialog(const Services& services)
    : CPartnerListDialog(IDD_PAGE_LIST, IDC_PAGE_LIST, true, services) {}

CSendListDialog::CSendListDialog(const Services& services)
    : CPartnerListDialog(IDD_SEND_LIST, IDC_SEND_LIST, false, services) {}

void CPartnerListDialog::SetPickMode(bool on) { m_model.SetPickMode(on); }

bool CPartnerListDialog::OnInitDialog() {
  CPersistantDialog::OnInitDialog();
  m_wndList.Attach(Item(static_cast<int>(m_nListId)));
  // The letters of the window's commands; the control's search by first letter would move the
  // selection before Delete acts on it.
  m_wndList.SetCommandLetters("AaDdHhRr");
  m_bRefreshPosted = false;
  Layout();
  if (m_hParent) {
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hParent, GCLP_HICONSM));
    if (icon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // IDs and JOB numbers are typed in half-width letters: the input method is off while the
  // window is open and gets its state back when it closes.
  m_bImeWasOpen = m_services.inputMethod.SetOpen(false);

  m_model.Open();
  ::EnableWindow(Item(IDC_QUILLON_HANDLE), m_model.QuillonRunning());
  ::SetTimer(m_hWnd, kQuillonPollTimer, kQuillonPollMs, nullptr);

  m_hImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (m_hImages) {
    auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                MAKEINTRESOURCEW(IDI_MARK_REGISTERED), IMAGE_ICON,
                                                16, 16, LR_DEFAULTCOLOR));
    if (icon) {
      ImageList_AddIcon(m_hImages, icon);
      ::DestroyIcon(icon);
    }
    m_wndList.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hImages));
  }
  if (m_hChatFont) m_wndList.Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
  SetUpColumns();
  m_nQuillonHandle = m_model.WindowSettings().quillonHandle;
  UpdateData(false);
  Refresh(false);
  ::SetFocus(m_wndList.Hwnd());
  return false;  // the focus is set
}

void CPartnerListDialog::SetUpColumns() {
  const tarvo::PartnerWindowSettings& w = m_model.WindowSettings();
  std::vector<int> widths;
  if (m_bPage) widths.push_back(w.jobWidth);
  widths.push_back(w.idWidth);
  widths.push_back(w.handleWidth);
  const std::vector<std::string> titles = m_model.ColumnTitles();
  for (std::size_t i = 0; i < titles.size() && i < widths.size(); ++i) {
    std::wstring title = tarvo::win::ToWide(titles[i]);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.cx = widths[i];
    col.pszText = title.data();
    col.iSubItem = static_cast<int>(i);
    m_wndList.Send(LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
  }
}

void CPartnerListDialog::Refresh(bool keepSelection) {
  HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  int keptEntry = -1;
  if (keepSelection) {
    const int sel = m_wndList.SelectedItem();
    const auto& rows = m_model.Rows();
    if (sel >= 0 && sel < static_cast<int>(rows.size())) keptEntry = rows[sel];
  }
  m_model.Refresh();
  m_nShownRevision = m_model.Revision();

  m_wndList.Send(WM_SETREDRAW, FALSE);
  m_wndList.Send(LVM_DELETEALLITEMS);
  const auto& rows = m_model.Rows();
  m_wndList.Send(LVM_SETITEMCOUNT, rows.size());
  int target = m_model.FocusRow();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Texts and images are asked for at every paint: the control keeps no copy.
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = rows[i];
    m_wndList.Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (rows[i] == keptEntry) target = static_cast<int>(i);
  }
  m_wndList.Send(WM_SETREDRAW, TRUE);
  m_wndList.SelectItem(target);
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
  ::SetCursor(oldCursor);
}

void CPartnerListDialog::OnModelChanged() {
  if (!m_hWnd || m_bRefreshPosted) return;
  m_bRefreshPosted = ::PostMessageW(m_hWnd, WM_PARTNERS_CHANGED, 0, 0) != FALSE;
}

void CPartnerListDialog::Layout() {
  // Help rightmost, then Delete, then Clear all; the check box above them.
  LayoutListWindow(static_cast<int>(m_nListId),
                   {static_cast<int>(ID_HELP), IDC_DELETE, IDC_CLEAR_ALL}, IDC_QUILLON_HANDLE);
}

void CPartnerListDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_QUILLON_HANDLE, m_nQuillonHandle);
}

void CPartnerListDialog::OnGetDispInfo(NMLVDISPINFOW& info) {
  const int row = info.item.iItem;
  if (info.item.mask & LVIF_TEXT) {
    m_strCell = tarvo::win::ToWide(m_model.CellText(row, info.item.iSubItem));
    // Ours until the next answer: the control copies or draws it before asking again.
    info.item.pszText = m_strCell.data();
  }
  if (info.item.mask & LVIF_IMAGE) info.item.iImage = m_model.ImageIndex(row);
}

void CPartnerListDialog::OnListKey(WORD key) {
  if (::GetKeyState(VK_MENU) & 0x8000) return;
  UINT command = 0;
  switch (key) {
    case VK_DELETE:
    case 'D':
      command = IDC_DELETE;
      break;
    case 'A':
      if (!m_model.QuillonRunning()) return;
      ::CheckDlgButton(m_hWnd, IDC_QUILLON_HANDLE,
                       ::IsDlgButtonChecked(m_hWnd, IDC_QUILLON_HANDLE) == BST_CHECKED
                           ? BST_UNCHECKED
                           : BST_CHECKED);
      command = IDC_QUILLON_HANDLE;
      break;
    case 'H':
      command = ID_HELP;
      break;
    case 'R':
      command = IDC_CLEAR_ALL;
      break;
    default:
      return;
  }
  ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

bool CPartnerListDialog::OnNotify(const NMHDR& hdr, LRESULT* result) {
  if (hdr.idFrom != m_nListId) return false;
  switch (hdr.code) {
    case LVN_GETDISPINFOW:
      OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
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

void CPartnerListDialog::OnQuillonHandle() {
  UpdateData(true);
  m_model.SetQuillonHandle(m_nQuillonHandle != 0);
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
  ::SetFocus(m_wndList.Hwnd());
}

void CPartnerListDialog::OnClearAll() {
  m_wndList.Send(LVM_DELETEALLITEMS);
  m_model.ClearAll();
  m_nShownRevision = m_model.Revision();
  ::SetFocus(m_wndList.Hwnd());
}

void CPartnerListDialog::OnDelete() {
  const int row = m_wndList.SelectedItem();
  if (row >= 0) {
    // The user list loses the same user: by JOB for a PAGE partner, by ID for a SEND partner.
    const bool deleted =
        m_bPage ? m_services.lists.DeletePageRow(row) : m_services.lists.DeleteSendRow(row);
    if (deleted) {
      m_wndList.Send(LVM_DELETEITEM, static_cast<WPARAM>(row));
      m_nShownRevision = m_model.Revision();
      m_wndList.SelectItem(std::min(row, m_wndList.ItemCount() - 1));
    }
  }
  ::SetFocus(m_wndList.Hwnd());
}

void CPartnerListDialog::OnHelp() {
  if (m_hParent) ::SendMessageW(m_hParent, WM_COMMAND, ID_HELP, 0);
  ::SetFocus(m_wndList.Hwnd());
}

void CPartnerListDialog::OnTimer() {
  if (!m_model.PollQuillon()) return;
  ::EnableWindow(Item(IDC_QUILLON_HANDLE), m_model.QuillonRunning());
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
}

void CPartnerListDialog::OnOK() {
  const tarvo::PartnerChoice choice = m_model.Choose(m_wndList.SelectedItem());
  switch (choice.action) {
    case tarvo::PartnerChoice::Action::kNone:
      return;  // no row: the window stays open
    case tarvo::PartnerChoice::Action::kEnd:
      m_strResult = choice.result;
      EndDialog(IDOK);
      return;
    case tarvo::PartnerChoice::Action::kRunHelper: {
      CHelperDialog helper(m_hWnd, m_services.helperFormats, choice.helper, m_hChatFont);
      if (helper.DoModal() == IDOK) {
        m_strResult = helper.m_strResult;
        EndDialog(IDOK);
      } else {
        ::SetFocus(m_wndList.Hwnd());
      }
      return;
    }
  }
}

bool CPartnerListDialog::OnCommand(UINT id, UINT code, HWND) {
  switch (id) {
    case IDC_QUILLON_HANDLE:
      if (code == BN_CLICKED) OnQuillonHandle();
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

void CPartnerListDialog::OnDestroy() {
  if (m_bImeWasOpen) m_services.inputMethod.SetOpen(true);
  ::KillTimer(m_hWnd, kQuillonPollTimer);
  tarvo::PartnerWindowSettings& w = m_model.WindowSettings();
  int column = 0;
  if (m_bPage) w.jobWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, column++));
  w.idWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, column++));
  w.handleWidth = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, column++));
  w.quillonHandle = ::IsDlgButtonChecked(m_hWnd, IDC_QUILLON_HANDLE) == BST_CHECKED ? 1 : 0;
  m_model.Close();
  m_model.SetPickMode(false);
  m_wndList.Unsubclass();
  // The control destroys its image list itself.
  m_hImages = nullptr;
}

INT_PTR CPartnerListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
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
    case WM_PARTNERS_CHANGED:
      m_bRefreshPosted = false;
      if (m_model.Revision() != m_nShownRevision) Refresh(true);
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      break;  // the base saves the placement
    default:
      break;
  }
  return CPersistantDialog::DialogProc(msg, wp, lp);
}
