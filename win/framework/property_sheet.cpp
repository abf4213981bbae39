/*
 * Runs a modeless PropertySheet as a modal dialog. DoModal builds one PROPSHEETPAGEW per page with
 * MakeSheetPage, whose lParam carries the page object, so PageThunk can attach it to its window on
 * WM_INITDIALOG. DoModal then disables the parent's root window and pumps RunModalLoop until the
 * sheet has no current page, with SheetKey feeding keys to the sheet's own navigation. Each page
 * turns PSN_* notifications into virtual calls and writes their results to DWLP_MSGRESULT, and
 * DoModal reports IDOK if any page recorded a successful apply.
 */
#include "win/framework/property_sheet.h"

#include <commctrl.h>

namespace tarvo::win {
namespace {

HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The sheet's keyboard navigation. A page change by the keyboard (Ctrl+Tab, Ctrl+Page Down)
// may leave the focus in a control of the page it hid, where typing would go on unseen: when
// the focus was in that page, it is put on the tabs, as a click on a tab puts it.
bool SheetKey(HWND sheet, MSG& msg) {
  auto navigate = [&] {
    return ::SendMessageW(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg)) != 0;
  };
  if (msg.message != WM_KEYDOWN) return navigate();
  const HWND before = CurrentPage(sheet);
  const HWND focus = ::GetFocus();
  // Taken before navigating, because afterwards the current page is already the new one.
  const bool focusInPage = before && focus && ::IsChild(before, focus);
  if (!navigate()) return false;
  // Navigation can close the sheet (Enter on OK, Escape), so the handle is checked before it is
  // sent anything more.
  if (!focusInPage || !::IsWindow(sheet)) return true;
  const HWND after = CurrentPage(sheet);
  if (after && after != before) {
    if (auto tabs = reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)))
      ::SetFocus(tabs);
  }
  return true;
}

}  // namespace

void PropertyPage::SetModified(bool modified) {
  if (!m_hWnd) return;
  HWND sheet = ::GetParent(m_hWnd);
  ::SendMessageW(sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd),
                 0);
}

PROPSHEETPAGEW PropertyPage::MakeSheetPage() {
  PROPSHEETPAGEW p{};
  p.dwSize = sizeof(p);
  p.dwFlags = PSP_DEFAULT;
  p.hInstance = ::GetModuleHandleW(nullptr);
  p.pszTemplate = MAKEINTRESOURCEW(m_nTemplate);
  p.pfnDlgProc = &PropertyPage::PageThunk;
  p.lParam = reinterpret_cast<LPARAM>(this);
  if (!m_strTitle.empty()) {
    p.dwFlags |= PSP_USETITLE;
    p.pszTitle = m_strTitle.c_str();
  }
  return p;
}

INT_PTR PropertyPage::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    const INT_PTR result = Dialog::DialogProc(msg, wp, lp);
    // Set only after the base WM_INITDIALOG has filled the controls, so the change notifications
    // sent while filling them do not mark the page modified.
    m_bFilled = true;
    return result;
  }
  if (msg == WM_COMMAND && m_bFilled && ChangesBoundControl(LOWORD(wp), HIWORD(wp))) SetModified();
  if (msg != WM_NOTIFY) return Dialog::DialogProc(msg, wp, lp);
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  LONG_PTR result = 0;
  // Results go through DWLP_MSGRESULT: for PSN_SETACTIVE, -1 refuses the page; for PSN_KILLACTIVE,
  // TRUE keeps the user on it; PSNRET_INVALID_NOCHANGEPAGE keeps the sheet open on this page.
  switch (hdr->code) {
    case PSN_SETACTIVE:
      result = OnSetActive() ? 0 : -1;
      break;
    case PSN_KILLACTIVE:
      result = OnKillActive() ? FALSE : TRUE;
      break;
    case PSN_APPLY:
      if (OnApply()) {
        m_bApplied = true;
        result = PSNRET_NOERROR;
      } else {
        result = PSNRET_INVALID_NOCHANGEPAGE;
      }
      break;
    case PSN_RESET:
      OnReset();
      break;
    default:
      // Other notifications return FALSE and leave DWLP_MSGRESULT untouched.
      return FALSE;
  }
  ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK PropertyPage::PageThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* page = dynamic_cast<PropertyPage*>(Window::FromHandle(hwnd));
  if (!page && msg == WM_INITDIALOG) {
    // A page is given its sheet description; ours carries the object.
    auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lp);
    page = psp ? reinterpret_cast<PropertyPage*>(psp->lParam) : nullptr;
    if (page) page->AttachHandle(hwnd);
  }
  // Messages that arrive before WM_INITDIALOG find no object and get default handling.
  if (!page) return FALSE;
  return Dialog::Dispatch(page, msg, wp, lp);
}

INT_PTR PropertySheetDlg::DoModal(int startPage) {
  std::vector<PROPSHEETPAGEW> pages;
  for (PropertyPage* p : m_arrPages) pages.push_back(p->MakeSheetPage());
  PROPSHEETHEADERW h{};
  h.dwSize = sizeof(h);
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  h.hwndParent = m_hParent;
  h.hInstance = ::GetModuleHandleW(nullptr);
  h.pszCaption = m_strCaption.c_str();
  h.nPages = static_cast<UINT>(pages.size());
  h.nStartPage = static_cast<UINT>(startPage);
  h.ppsp = pages.data();
  // The root window is disabled rather than the parent itself, and only when it was enabled, so
  // re-enabling afterwards never enables a window that was already disabled.
  HWND top = m_hParent ? ::GetAncestor(m_hParent, GA_ROOT) : nullptr;
  const bool disable = top && ::IsWindowEnabled(top);
  auto sheet = reinterpret_cast<HWND>(::PropertySheetW(&h));
  // A modeless PropertySheetW returns the sheet's handle, or 0 or -1 on failure.
  if (!sheet || sheet == reinterpret_cast<HWND>(-1)) return IDCANCEL;
  if (disable) ::EnableWindow(top, FALSE);
  // OK and Cancel leave the sheet without a current page; the close box too.
  RunModalLoop(
      [sheet] {
        return !::IsWindow(sheet) || ::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) == 0;
      },
      [sheet](MSG& msg) { return SheetKey(sheet, msg); }, Window::FromHandle(top));
  // Re-enabled before the sheet is destroyed, so the system can hand activation back to the owner.
  if (disable) ::EnableWindow(top, TRUE);
  if (::IsWindow(sheet)) ::DestroyWindow(sheet);
  // Any page that applied counts: pressing Apply and then Cancel still gives IDOK.
  for (PropertyPage* p : m_arrPages)
    if (p->WasApplied()) return IDOK;
  return IDCANCEL;
}

}  // namespace tarvo::win
