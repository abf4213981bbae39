/*
 * Restores and saves a dialog's place on the screen. OnInitDialog derives a profile section from
 * the caption, asks PlaceDialog for a screen rectangle from the stored values and the current
 * rectangle relative to the parent's client origin, and moves the window there. OnDestroy, run on
 * WM_DESTROY, writes the current rectangle back with SaveDialogRect. m_strSection, m_rcInitial and
 * m_nDpi carry state from the first step to the last, and WM_DPICHANGED keeps m_nDpi current so
 * that saving uses the DPI of the display the window is on at close.
 */
#include "win/framework/persistent_dialog.h"

#include "core/lists/list_common.h"
#include "core/shell/placement.h"
#include "win/framework/dpi.h"
#include "win/framework/text_convert.h"

bool CPersistentDialog::Sizable() const {
  return (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_THICKFRAME) != 0;
}

// Screen coordinates of the parent's client origin, or (0, 0) for a dialog without a parent, so
// stored rectangles are relative to the parent's client area.
POINT CPersistentDialog::ParentOrigin() const {
  POINT origin{0, 0};
  HWND parent = ::GetParent(m_hWnd);
  if (parent) ::ClientToScreen(parent, &origin);
  return origin;
}

tarvo::Rect CPersistentDialog::RectInParent() const {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  POINT origin = ParentOrigin();
  return tarvo::Rect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

bool CPersistentDialog::OnInitDialog() {
  // Set before PlaceDialog reads the section and before OnDestroy writes to it; both must use the
  // same name.
  m_strSection = tarvo::DialogSection(tarvo::win::WindowTextSjis(m_hWnd));

  POINT origin = ParentOrigin();
  m_nDpi = tarvo::win::DpiOf(m_hWnd);
  tarvo::DialogPlacement p =
      tarvo::PlaceDialog(m_profile, m_strSection, RectInParent(), Sizable(), origin.x, origin.y,
                         ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), m_nDpi);
  // Kept for the save, which passes it back to SaveDialogRect along with the final rectangle.
  m_rcInitial = p.initial;
  ::SetWindowPos(m_hWnd, nullptr, p.screen.left, p.screen.top, p.screen.Width(), p.screen.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);

  // The window is placed by the user alone: no restore, minimize or maximize.
  if (HMENU sys = ::GetSystemMenu(m_hWnd, FALSE)) {
    ::DeleteMenu(sys, SC_RESTORE, MF_BYCOMMAND);
    ::DeleteMenu(sys, SC_MINIMIZE, MF_BYCOMMAND);
    ::DeleteMenu(sys, SC_MAXIMIZE, MF_BYCOMMAND);
  }
  return Dialog::OnInitDialog();
}

void CPersistentDialog::OnDestroy() {
  tarvo::SaveDialogRect(m_profile, m_strSection, m_rcInitial, RectInParent(), Sizable(), m_nDpi);
}

INT_PTR CPersistentDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Saved before the base dialog procedure sees WM_DESTROY, while the window handle still
    // answers GetWindowRect.
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_DPICHANGED:
      // The placement is kept in the pixels of the display the window is on when it closes.
      m_nDpi = tarvo::win::DpiOfDpiChanged(wp);
      break;
    default:
      break;
  }
  return Dialog::DialogProc(msg, wp, lp);
}
