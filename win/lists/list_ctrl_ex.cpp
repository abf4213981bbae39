/*
 * A subclassed list view that draws its own report rows. It asks the parent for every cell's text
 * and image through LVN_GETDISPINFOW notifications it sends itself, and cuts each text to its
 * column's width as measured in the row's device context. It tells screen readers of selection and
 * focus changes and answers accessibility queries through m_access. Children are numbered from 1,
 * so child n is item n - 1. CCommandLetterList drops the characters of the command letters, so
 * that a letter acting as a command does not also move the selection.
 */
#include "win/lists/list_ctrl_ex.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/lists/spoken_row.h"
#include "core/lists/text_cut.h"
#include "core/platform/text_measure.h"
#include "win/framework/dpi.h"
#include "win/framework/text_convert.h"

namespace {

// At 96 DPI.
constexpr int kImageWidth = 16;
constexpr int kImageGap = 2;  // from the row's left edge to the image, and to the first text

// Widths of Shift-JIS text in the font selected into a device context.
class DcMeasure : public tarvo::ITextMeasure {
 public:
  // Converts to wide text before measuring, because CutTextToWidth works on Shift-JIS bytes while
  // the device context measures wide text.
  explicit DcMeasure(HDC dc) : m_hDC(dc) {}
  int TextWidth(std::string_view text) const override {
    const std::wstring w = tarvo::win::ToWide(text);
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, w.c_str(), static_cast<int>(w.size()), &size);
    return size.cx;
  }
  int LineHeight() const override {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(m_hDC, &tm);
    return tm.tmHeight;
  }

 private:
  HDC m_hDC;
};

// Right and centred columns keep their alignment; every other format is drawn left-aligned.
UINT AlignmentOf(int format) {
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return DT_RIGHT;
    case LVCFMT_CENTER:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

}  // namespace

bool CListCtrlEx::Attach(HWND list) { return list && Subclass(list); }

bool CListCtrlEx::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  // Rows drawn here need the report view and owner drawing whatever the caller asked for.
  style = (style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDRAWFIXED | WS_CHILD;
  HWND hwnd = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                ::GetModuleHandleW(nullptr), nullptr);
  return Attach(hwnd);
}

int CListCtrlEx::ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

// Starting at -1 searches from the first item; the result is -1 when no item is selected.
int CListCtrlEx::SelectedItem() const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int CListCtrlEx::FocusedItem() const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Indexes outside the list are ignored. A valid item takes both focus and selection and is
// scrolled into view.
void CListCtrlEx::SelectItem(int item) {
  if (item < 0 || item >= ItemCount()) return;
  LVITEMW lvi{};
  lvi.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  lvi.state = LVIS_FOCUSED | LVIS_SELECTED;
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
  Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

// Filled in as the list view's own notification would be, so the parent's handler cannot tell it
// from one the control sent.
void CListCtrlEx::AskParent(NMLVDISPINFOW& info, int item, LPARAM param) {
  info.hdr.hwndFrom = m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  info.hdr.code = LVN_GETDISPINFOW;
  info.item.iItem = item;
  info.item.lParam = param;
  ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

std::wstring CListCtrlEx::CellText(int item, int column, LPARAM param) {
  wchar_t buffer[512] = {};
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT;
  info.item.iSubItem = column;
  info.item.pszText = buffer;
  info.item.cchTextMax = static_cast<int>(std::size(buffer));
  AskParent(info, item, param);
  // The parent either fills our buffer or points the field at a buffer of its own.
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKW) return {};
  return std::wstring(info.item.pszText);
}

int CListCtrlEx::ItemImage(int item, LPARAM param) {
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_IMAGE;
  // Preset to -1 so that a parent that does not set the image leaves the row without one.
  info.item.iImage = -1;
  AskParent(info, item, param);
  return info.item.iImage;
}

// Paints the row in order: the image cell, then each column cell, then the rest of the row, then
// the focus rectangle. Finally it restores the device context's colour, mode and font and deletes
// the brush made for this row.
void CListCtrlEx::DrawItem(const DRAWITEMSTRUCT& dis) {
  if (dis.CtlType != ODT_LISTVIEW) return;
  const int item = static_cast<int>(dis.itemID);
  HDC dc = dis.hDC;
  const RECT row = dis.rcItem;

  LVITEMW lvi{};
  lvi.mask = LVIF_PARAM | LVIF_STATE;
  lvi.iItem = item;
  lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
  // Either the item's own state or the drawing state marks the row as selected.
  const bool selected = (lvi.state & LVIS_SELECTED) != 0 || (dis.itemState & ODS_SELECTED) != 0;

  const COLORREF text = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT))) oldFont = ::SelectObject(dc, font);
  const COLORREF oldText = ::SetTextColor(dc, text);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  HBRUSH brush = ::CreateSolidBrush(back);

  // The image, when the control has a small image list and the row's image is in it. The
  // image list is made for the display's scaling; the gaps follow it too.
  const int dpi = tarvo::win::DpiOf(m_hWnd);
  const int gap = tarvo::win::Scaled(kImageGap, dpi);
  int textLeft = row.left + gap;
  if (HIMAGELIST images = reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL))) {
    // The scaled width is only a default; ImageList_GetIconSize overwrites both values with the
    // list's real image size.
    int cx = tarvo::win::Scaled(kImageWidth, dpi), cy = cx;
    ImageList_GetIconSize(images, &cx, &cy);
    RECT imageCell{row.left, row.top, row.left + gap + cx, row.bottom};
    ::FillRect(dc, &imageCell, brush);
    const int image = ItemImage(item, lvi.lParam);
    if (image >= 0 && image < ImageList_GetImageCount(images)) {
      const int y = row.top + (row.bottom - row.top - cy) / 2;
      ImageList_Draw(images, image, dc, row.left + gap, y,
                     selected ? (ILD_TRANSPARENT | ILD_BLEND50) : ILD_TRANSPARENT);
    }
    textLeft += cx;
  }
  const int imageEnd = textLeft;

  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  DcMeasure measure(dc);
  int right = row.left;
  // Each column's right edge is the running sum of column widths from row.left. With widths 100
  // and 80 and text starting at row.left + 20, the first cell spans 20 to 100 and the second 100
  // to 180.
  for (int column = 0;; ++column) {
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH;
    if (!Send(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col))) break;
    right += col.cx;
    RECT cell{textLeft, row.top, std::max(textLeft, right), row.bottom};
    ::FillRect(dc, &cell, brush);
    // The first column is padded by the image gap, the others by one average character width.
    cell.left += column == 0 ? gap : tm.tmAveCharWidth;
    const std::string cut = tarvo::CutTextToWidth(
        tarvo::win::ToSjis(CellText(item, column, lvi.lParam)), cell.right - cell.left, measure);
    const std::wstring shown = tarvo::win::ToWide(cut);
    // A column too narrow for its padding is filled but gets no text.
    if (cell.right > cell.left)
      ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &cell,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentOf(col.fmt));
    // textLeft never moves left, so a column ending inside the image area gets an empty cell.
    textLeft = std::max(textLeft, right);
  }
  // The rest of the row right of the last column.
  if (textLeft < row.right) {
    RECT rest{textLeft, row.top, row.right, row.bottom};
    ::FillRect(dc, &rest, brush);
  }

  // Drawn only while the control itself has the focus, and starting after the image.
  if (::GetFocus() == m_hWnd && (lvi.state & LVIS_FOCUSED)) {
    RECT focus{imageEnd, row.top, row.right, row.bottom};
    ::DrawFocusRect(dc, &focus);
  }

  ::DeleteObject(brush);
  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldText);
  if (oldFont) ::SelectObject(dc, oldFont);
}

void CListCtrlEx::InvalidateFocusRow() {
  const int focus = FocusedItem();
  // Items above the top index are not on screen, so there is nothing to repaint.
  if (focus < 0 || focus < static_cast<int>(Send(LVM_GETTOPINDEX))) return;
  RECT r{};
  // LVM_GETITEMRECT takes the kind of rectangle it should return in the left field.
  r.left = LVIR_BOUNDS;
  if (Send(LVM_GETITEMRECT, static_cast<WPARAM>(focus), reinterpret_cast<LPARAM>(&r)))
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CListCtrlEx::TellReaders(const NMLISTVIEW& change) const {
  // Only state changes of a real item are announced.
  if (change.hdr.code != LVN_ITEMCHANGED || change.iItem < 0 || !(change.uChanged & LVIF_STATE))
    return;
  const auto took = [&](UINT flag) {
    return (change.uNewState & flag) != 0 && (change.uOldState & flag) == 0;
  };
  // Not every list control says so itself (Wine's does not), and a reader that is told twice
  // of the same row takes it once.
  const LONG child = change.iItem + 1;
  if (took(LVIS_SELECTED)) ::NotifyWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, child);
  if (took(LVIS_FOCUSED) && ::GetFocus() == m_hWnd)
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, child);
}

bool CListCtrlEx::OnReflectedMessage(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    TellReaders(*reinterpret_cast<const NMLISTVIEW*>(lp));
    return false;  // the window acts on it too
  }
  if (msg != WM_DRAWITEM) return false;
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  *result = TRUE;
  return true;
}

LRESULT CCommandLetterList::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The key itself already went to the window as a command; its character would also select the
  // next line starting with that letter, before the command acts on the selection.
  if (msg == WM_CHAR && wp != 0 && wp < 0x80 &&
      std::strchr(m_strCommandLetters.c_str(), static_cast<int>(wp)))
    return 0;
  return Window::WindowProc(msg, wp, lp);
}

std::wstring CListCtrlEx::RowText(int item) {
  LVITEMW lvi{};
  lvi.mask = LVIF_PARAM;
  lvi.iItem = item;
  if (!Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvi))) return {};
  std::vector<std::string> cells;
  for (int column = 0;; ++column) {
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    if (!Send(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col))) break;
    // A column the user closed shows nothing of its cells.
    if (col.cx > 0) cells.push_back(tarvo::win::ToSjis(CellText(item, column, lvi.lParam)));
  }
  // Only the cells of open columns are passed to SpokenRow.
  return tarvo::win::ToWide(tarvo::SpokenRow(cells));
}

long CListCtrlEx::Role() { return tarvo::win::access_role::kList; }

int CListCtrlEx::ChildCount() { return ItemCount(); }

std::wstring CListCtrlEx::ChildName(int child) { return RowText(child - 1); }

std::wstring CListCtrlEx::ChildDescription(int child) {
  return m_describe ? m_describe(child - 1) : std::wstring();
}

long CListCtrlEx::ChildRole(int) { return tarvo::win::access_role::kListItem; }

long CListCtrlEx::ChildState(int child) {
  namespace state = tarvo::win::access_state;
  const int item = child - 1;
  const auto flags = static_cast<UINT>(
      Send(LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED | LVIS_FOCUSED));
  long st = state::kSelectable | state::kFocusable;
  if (flags & LVIS_SELECTED) st |= state::kSelected;
  if ((flags & LVIS_FOCUSED) && ::GetFocus() == m_hWnd) st |= state::kFocused;
  // A row counts as offscreen when it has no rectangle or its rectangle misses the client area.
  if (!ChildRect(child)) st |= state::kOffscreen;
  return st;
}

std::optional<RECT> CListCtrlEx::ChildRect(int child) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  if (!Send(LVM_GETITEMRECT, static_cast<WPARAM>(child - 1), reinterpret_cast<LPARAM>(&r)))
    return std::nullopt;
  const RECT client = tarvo::win::ClientRect(m_hWnd);
  RECT shown{};
  if (!::IntersectRect(&shown, &r, &client)) return std::nullopt;
  // The whole item rectangle is returned, not just the part clipped to the client area.
  return r;
}

int CListCtrlEx::FocusedChild() { return FocusedItem() + 1; }

int CListCtrlEx::SelectedChild() { return SelectedItem() + 1; }

bool CListCtrlEx::SelectChild(int child, long flags) {
  if (flags & tarvo::win::kSelectTakeFocus) ::SetFocus(m_hWnd);
  if (flags & tarvo::win::kSelectTakeSelection) SelectItem(child - 1);
  // True when the flags asked for focus, selection or both.
  return (flags & (tarvo::win::kSelectTakeFocus | tarvo::win::kSelectTakeSelection)) != 0;
}

LRESULT CListCtrlEx::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // m_access sees every message first, and a message it answers never reaches the list view.
  if (LRESULT answer = 0; m_access.OnMessage(m_hWnd, msg, wp, lp, &answer)) return answer;
  // The focus rectangle comes and goes with the focus.
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) InvalidateFocusRow();
  return CCommandLetterList::WindowProc(msg, wp, lp);
}
