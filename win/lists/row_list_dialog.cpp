/*
 * The shared body of the list view windows (user, PAGE and SEND). Opening opens the model through
 * the derived window, then builds the marks' image list, the font, the columns and the rows;
 * closing writes the column widths and the check box back before the model closes. Rows go in as
 * callbacks, so every paint asks OnGetDispInfo for the cell text and RowImage for the mark. A
 * one-second timer asks the derived window's PollPicker and refreshes or repaints by its answer. A
 * row's OK may run the helper window, whose text ends this window.
 */
#include "win/lists/row_list_dialog.h"

#include <algorithm>

#include "res/resource.h"
#include "win/framework/dpi.h"
#include "win/framework/text_convert.h"
#include "win/lists/helper_dialog.h"

namespace {
// The poll timer's id: OnClose kills it by this id, and DialogProc runs OnTimer only for it.
constexpr UINT_PTR kPickerPollTimer = 1;
constexpr UINT kPickerPollMs = 1000;
constexpr int kMarkSize = 16;  // the marks' size at 96 DPI
}  // namespace

// The row description gives a screen reader the marks in words for each row, in place of the icon.
CRowListDialog::CRowListDialog(const Spec& spec, std::vector<int> markIcons,
                               tarvo::ListWindowModel& model, const Services& services)
    : CListDialog(spec, m_wndList, services.profile, services.inputMethod),
      m_arrMarkIcons(std::move(markIcons)),
      m_model(model),
      m_helperFormats(services.helperFormats) {
  AddButtons({{IDC_QUILLON_HANDLE, [this] { OnQuillonHandle(); }}});
  m_wndList.SetRowDescription([this](int row) { return tarvo::win::ToWide(RowMarksText(row)); });
}

// OpenModel comes first: the buttons, the check box, the columns and the rows all read the opened
// model.
bool CRowListDialog::OnOpen() {
  OpenModel();
  EnablePickerButtons();
  ::SetTimer(m_hWnd, kPickerPollTimer, kPickerPollMs, nullptr);
  SetUpImages();
  SetListFont();
  SetUpColumns();
  // Set before UpdateData(false) so that the check box shows the model's value.
  m_nQuillonHandle = m_model.QuillonHandle() ? 1 : 0;
  UpdateData(false);
  ShowModelRows();
  FocusList();
  return false;  // the focus is set
}

void CRowListDialog::SetUpImages() {
  // The marks are drawn at each scaling the icons hold; the one for this display is taken whole.
  constexpr int kMade[] = {100, 150, 200};
  // The side is kMarkSize scaled by the percent chosen among kMade for the display's DPI.
  const int size = tarvo::ScaleByPercent(kMarkSize, tarvo::ImageScalePercent(m_nDpi, kMade));
  m_hImages = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK,
                               static_cast<int>(m_arrMarkIcons.size()), 0);
  // Without an image list the rows show no marks.
  if (!m_hImages) return;
  for (int id : m_arrMarkIcons) {
    auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                                IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    // An icon that did not load is left out of the image list.
    if (icon) {
      ImageList_AddIcon(m_hImages, icon);
      ::DestroyIcon(icon);
    }
  }
  m_wndList.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hImages));
}

void CRowListDialog::SetUpColumns() {
  const std::vector<std::string> titles = m_model.ColumnTitles();
  const std::vector<int> widths = m_model.ColumnWidths();
  // Titles and widths are paired only up to the shorter of the two lists.
  for (std::size_t i = 0; i < titles.size() && i < widths.size(); ++i) {
    std::wstring title = tarvo::win::ToWide(titles[i]);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    // Kept as at 96 DPI, as a program that did not know the scaling was given them.
    col.cx = tarvo::ScaleForDpi(widths[i], m_nDpi);
    col.pszText = title.data();
    col.iSubItem = static_cast<int>(i);
    m_wndList.Send(LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
  }
}

void CRowListDialog::OnDpiChanged(int dpi) {
  // The columns keep their width against the text, the marks are taken at the new size.
  const int columns = static_cast<int>(m_model.ColumnTitles().size());
  for (int i = 0; i < columns; ++i) {
    // The width is read in pixels at the old DPI and rescaled to the new one; m_nDpi changes only
    // afterwards, because the loop needs the old value.
    const int width = static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, i));
    m_wndList.Send(LVM_SETCOLUMNWIDTH, i, tarvo::Rescale(width, m_nDpi, dpi));
  }
  m_nDpi = dpi;
  // The list destroys only the image list it holds at its end: the one replaced goes now.
  HIMAGELIST old = m_hImages;
  SetUpImages();
  if (old && old != m_hImages) ImageList_Destroy(old);
  // Every row is redrawn so that the marks are taken from the new image list.
  m_wndList.Send(LVM_REDRAWITEMS, 0, m_wndList.ItemCount());
  ::InvalidateRect(m_wndList.Hwnd(), nullptr, TRUE);
}

void CRowListDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_QUILLON_HANDLE, m_nQuillonHandle);
}

void CRowListDialog::FillRows(const std::vector<int>& rows, int select) {
  CWaitCursor wait;
  // Redraw is off while all rows are replaced, so the list is not painted once per inserted row.
  m_wndList.Send(WM_SETREDRAW, FALSE);
  m_wndList.Send(LVM_DELETEALLITEMS);
  // The control makes room for every row before they are inserted.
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
  // The row is selected after redraw is back on.
  m_wndList.SelectItem(select);
  RepaintRows();
}

int CRowListDialog::SelectedEntry(const std::vector<int>& rows) const {
  const int sel = m_wndList.SelectedItem();
  // The selection is a position in `rows`, so a selection past its end gives -1 as well.
  return sel >= 0 && sel < static_cast<int>(rows.size()) ? rows[sel] : -1;
}

void CRowListDialog::OnGetDispInfo(NMLVDISPINFOW& info) {
  const int row = info.item.iItem;
  if (info.item.mask & LVIF_TEXT) {
    // The model is asked by list position, which the derived windows keep in line with their
    // `rows`.
    m_strCell = tarvo::win::ToWide(m_model.CellText(row, info.item.iSubItem));
    // Ours until the next answer: the control copies or draws it before asking again.
    info.item.pszText = m_strCell.data();
  }
  if (info.item.mask & LVIF_IMAGE) info.item.iImage = RowImage(row);
}

bool CRowListDialog::OnNotify(const NMHDR& hdr) {
  // Only the list's notifications are handled; others go on to the base.
  if (hdr.idFrom != static_cast<UINT_PTR>(ListId())) return false;
  switch (hdr.code) {
    case LVN_GETDISPINFOW:
      OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
      return true;
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(&hdr)->iSubItem);
      return true;
    case LVN_KEYDOWN:
      // Keys with Alt held are not given to OnListKey.
      if (!(::GetKeyState(VK_MENU) & 0x8000))
        OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(&hdr)->wVKey);
      return true;
    case NM_DBLCLK:
      // A double-click on empty space, where iItem is -1, does nothing. OK is posted, so it runs
      // after this notification returns.
      if (reinterpret_cast<const NMITEMACTIVATE*>(&hdr)->iItem >= 0)
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return true;
    default:
      return false;
  }
}

void CRowListDialog::OnQuillonHandle() {
  UpdateData(true);
  // The check box value is read by UpdateData before the model takes it; the rows repaint because
  // their cells are asked for at paint.
  m_model.SetQuillonHandle(m_nQuillonHandle != 0);
  RepaintRows();
  FocusList();
}

void CRowListDialog::DeleteSelectedRow(const std::function<bool(int)>& remove) {
  const int row = m_wndList.SelectedItem();
  if (row >= 0 && remove(row)) {
    m_wndList.Send(LVM_DELETEITEM, static_cast<WPARAM>(row));
    // The row that took the deleted one's place is selected, or the new last row. Deleting row 4
    // of 5 leaves 4 rows, so min(4, 3) selects row 3; an empty list gives -1.
    m_wndList.SelectItem(std::min(row, m_wndList.ItemCount() - 1));
  }
  FocusList();
}

void CRowListDialog::ClearRows(const std::function<void()>& clear) {
  m_wndList.Send(LVM_DELETEALLITEMS);
  clear();
  FocusList();
}

void CRowListDialog::RunHelper(const tarvo::HelperInputs& inputs) {
  CHelperDialog helper(m_hWnd, m_helperFormats, inputs, ChatFont());
  // m_pHelper points at this local only while DoModal runs, so OnChatFontChanged reaches the
  // helper only then.
  m_pHelper = &helper;
  const INT_PTR result = helper.DoModal();
  m_pHelper = nullptr;
  if (result == IDOK) {
    // The text is copied before the helper goes out of scope.
    m_strResult = helper.m_strResult;
    EndDialog(IDOK);
  } else {
    FocusList();
  }
}

void CRowListDialog::OnChatFontChanged(HFONT font) {
  if (m_pHelper) m_pHelper->SetChatFont(font);
}

void CRowListDialog::OnTimer() {
  // For kUnchanged the buttons and rows are left as they are.
  switch (PollPicker()) {
    case tarvo::QuillonPoll::kUnchanged:
      return;
    case tarvo::QuillonPoll::kRefresh:
      EnablePickerButtons();
      ShowModelRows();
      return;
    case tarvo::QuillonPoll::kRepaint:
      EnablePickerButtons();
      RepaintRows();
      return;
  }
}

void CRowListDialog::OnClose() {
  ::KillTimer(m_hWnd, kPickerPollTimer);
  std::vector<int> widths(m_model.ColumnTitles().size());
  for (std::size_t i = 0; i < widths.size(); ++i)
    widths[i] =
        tarvo::UnscaleForDpi(static_cast<int>(m_wndList.Send(LVM_GETCOLUMNWIDTH, i)), m_nDpi);
  m_model.SetColumnWidths(widths);
  // The check box's state is read directly here.
  m_model.SetQuillonHandle(Checked(IDC_QUILLON_HANDLE));
  CloseModel();
  // The control destroys its image list itself.
  m_hImages = nullptr;
}

INT_PTR CRowListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NOTIFY:
      if (!OnNotify(*reinterpret_cast<NMHDR*>(lp))) return FALSE;
      ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_TIMER:
      if (wp == kPickerPollTimer) OnTimer();
      // Every WM_TIMER is answered here and not passed on to the base.
      return TRUE;
    case WM_DPICHANGED:
      OnDpiChanged(tarvo::win::DpiOfDpiChanged(wp));
      break;  // the base moves the window and scales the template's controls
    default:
      break;
  }
  return CListDialog::DialogProc(msg, wp, lp);
}
