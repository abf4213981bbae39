/*
 * Shows the lines of a HelperChoice built from the format table and the inputs, centred over the
 * window that opened it. At OK or on a double-click, the list box's selection goes through the
 * choice's Select and Ok, which fill m_strResult.
 */
#include "win/lists/helper_dialog.h"

#include <algorithm>

#include "res/resource.h"
#include "win/framework/text_convert.h"

CHelperDialog::CHelperDialog(HWND parent, const tarvo::HelperFormatTable& formats,
                             const tarvo::HelperInputs& inputs, HFONT font)
    : Dialog(IDD_HELPER, parent), m_choice(formats, inputs), m_hFont(font) {}

HWND CHelperDialog::ListBox() const { return Item(IDC_HELPER_LIST); }

bool CHelperDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // Over the list window that opened it, rather than in the middle of the screen.
  if (m_hParent) {
    // Both rectangles are in screen coordinates, so the centred position can go straight to
    // SetWindowPos.
    const RECT owner = tarvo::win::WindowRectIn(m_hParent, nullptr);
    const RECT self = tarvo::win::WindowRectIn(m_hWnd, nullptr);
    // For example, an owner from 100 to 500 (400 wide) and a dialog 200 wide give x = 100 + 100 =
    // 200. A dialog wider than its owner can give a negative value, which is held at 0 below.
    const int x = owner.left + (tarvo::win::Width(owner) - tarvo::win::Width(self)) / 2;
    const int y = owner.top + (tarvo::win::Height(owner) - tarvo::win::Height(self)) / 2;
    ::SetWindowPos(m_hWnd, nullptr, std::max(0, x), std::max(0, y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  HWND box = ListBox();
  if (m_hFont) ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
  for (const std::string& line : m_choice.Lines()) {
    const std::wstring w = tarvo::win::ToWide(line);
    ::SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(m_choice.Selection()), 0);
  ::SetFocus(box);
  return false;  // the focus is set
}

void CHelperDialog::SetChatFont(HFONT font) {
  m_hFont = font;
  // Before the window exists only the stored font changes, and OnInitDialog applies it when the
  // list is filled.
  if (HWND box = m_hWnd ? ListBox() : nullptr)
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CHelperDialog::OnOK() {
  LRESULT sel = ::SendMessageW(ListBox(), LB_GETCURSEL, 0, 0);
  // LB_ERR, meaning no line is selected, reaches the choice as -1.
  m_choice.Select(sel == LB_ERR ? -1 : static_cast<int>(sel));
  // With no line selected nothing is chosen: as if cancelled.
  EndDialog(m_choice.Ok(&m_strResult) ? IDOK : IDCANCEL);
}

bool CHelperDialog::OnCommand(UINT id, UINT code, HWND) {
  if (id == IDC_HELPER_LIST) {
    if (code == LBN_DBLCLK) OnOK();
    return true;
  }
  return false;
}
