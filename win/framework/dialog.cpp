/*
 * Moves values between dialog controls and members, runs dialogs made from resource templates, and
 * asks the system for a file to open. UpdateData builds a DataExchange over the dialog and lets
 * DoDataExchange call its typed exchanges. Each bound control is recorded with its change
 * notification, so that ChangesBoundControl can later tell a user's edit from other notifications.
 * DoModal creates the dialog modeless and runs RunModalLoop until EndDialog sets m_bEnded.
 * Dispatch guards each message against exceptions and detaches the object at WM_NCDESTROY. Text
 * edits are held to a Shift-JIS byte count by a subclass that takes back any change that would
 * exceed it.
 */
#include "win/framework/dialog.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
#include <commdlg.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "core/text/sjis.h"
#include "win/framework/text_convert.h"

namespace tarvo::win {

// ---------------------------------------------------------------------------------------------
// DataExchange

void DataExchange::Fail(int id) {
  // Once set, every later exchange in the same pass still binds its control but then returns, so
  // the focus stays on the first control that failed.
  m_bFailed = true;
  HWND item = ::GetDlgItem(m_hDlg, id);
  if (item) {
    ::SetFocus(item);
    ::SendMessageW(item, EM_SETSEL, 0, -1);
  }
  ::MessageBeep(MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------------------------
// Edits limited in Shift-JIS bytes

namespace {

// One id for both SetWindowSubclass and RemoveWindowSubclass; a second LimitEditBytes on the same
// edit replaces the stored byte limit instead of adding a second subclass.
constexpr UINT_PTR kByteLimitSubclass = 0x5462;

// The messages after which an edit may hold more text than before.
bool MayAddText(UINT msg) {
  // Only these can lengthen the text; every other message passes straight through without the two
  // Shift-JIS conversions.
  switch (msg) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
      return true;
    default:
      return false;
  }
}

// The byte limit arrives as the subclass's reference data.
LRESULT CALLBACK ByteLimitProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                               DWORD_PTR maxBytes) {
  // The subclass must be removed before the edit is gone.
  if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(edit, &ByteLimitProc, kByteLimitSubclass);
    return ::DefSubclassProc(edit, msg, wp, lp);
  }
  if (!MayAddText(msg)) return ::DefSubclassProc(edit, msg, wp, lp);
  // Text and selection are taken before the default handling so that both can be put back.
  const std::wstring before = WindowTextWide(edit);
  DWORD selStart = 0, selEnd = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
  const LRESULT result = ::DefSubclassProc(edit, msg, wp, lp);
  // Counted after the edit applied the change. With a limit of 10 and 9 single-byte characters, a
  // typed double-byte character makes 11 bytes, so the old text and caret return.
  const std::size_t bytes = ToSjis(WindowTextWide(edit)).size();
  // A text that was already too long (set by the program) may still shrink.
  if (bytes > maxBytes && bytes > ToSjis(before).size()) {
    ::SetWindowTextW(edit, before.c_str());
    ::SendMessageW(edit, EM_SETSEL, selStart, selEnd);
    ::MessageBeep(MB_OK);
  }
  // The control's own result is returned even when the change was taken back.
  return result;
}

}  // namespace

void LimitEditBytes(HWND edit, size_t maxBytes) {
  // 0 is the default of DataExchange::Text and means no limit, so nothing is installed.
  if (!edit || maxBytes == 0) return;
  // A character is at least one byte: the edit's own limit never lets more through.
  ::SendMessageW(edit, EM_LIMITTEXT, maxBytes, 0);
  ::SetWindowSubclass(edit, &ByteLimitProc, kByteLimitSubclass, maxBytes);
}

// Binding comes before the failure check, so the bound list names every control even after an
// earlier failure.
void DataExchange::Text(int id, std::string& value, size_t maxBytes) {
  Bind(id, EN_CHANGE);
  if (m_bFailed) return;
  HWND item = ::GetDlgItem(m_hDlg, id);
  if (!item) return;
  if (m_bSaving) {
    value = WindowTextSjis(item);
    // Only a text the program put there can be longer; never keep half a character at the cut.
    if (maxBytes > 0 && value.size() > maxBytes) value.resize(FloorCharBoundary(value, maxBytes));
  } else {
    // The limit is installed before the text is set. WM_SETTEXT is not among MayAddText's
    // messages, so a longer text from the program is shown whole, and only user input is refused.
    LimitEditBytes(item, maxBytes);
    ::SetWindowTextW(item, ToWide(value).c_str());
  }
}

void DataExchange::Int(int id, int& value) {
  Bind(id, EN_CHANGE);
  if (m_bFailed) return;
  HWND item = ::GetDlgItem(m_hDlg, id);
  if (!item) return;
  if (m_bSaving) {
    wchar_t buf[32] = {};
    ::GetWindowTextW(item, buf, 32);
    // wcstol skips leading white space, and the loop below skips trailing spaces and tabs. So " 42
    // " converts, while "42x" or an empty field fails.
    wchar_t* end = nullptr;
    errno = 0;
    long v = std::wcstol(buf, &end, 10);
    while (end && (*end == L' ' || *end == L'\t')) ++end;
    // end == buf: no digits; *end left: trailing characters; ERANGE or the int bounds: too large.
    // The int test matters only where long is wider than int.
    if (end == buf || (end && *end) || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
      Fail(id);
      return;
    }
    value = static_cast<int>(v);
  } else {
    ::SetWindowTextW(item, std::to_wstring(value).c_str());
  }
}

void DataExchange::IntRange(int id, int& value, int minValue, int maxValue) {
  // Works on a copy, so the member keeps its value when the text does not convert or is out of
  // range.
  int v = value;
  Int(id, v);
  if (m_bFailed) return;
  if (m_bSaving) {
    if (v < minValue || v > maxValue) {
      Fail(id);
      return;
    }
    value = v;
  }
}

void DataExchange::Check(int id, int& value) {
  Bind(id, BN_CLICKED);
  if (m_bFailed) return;
  if (m_bSaving)
    value = ::IsDlgButtonChecked(m_hDlg, id) == BST_CHECKED ? 1 : 0;
  else
    ::CheckDlgButton(m_hDlg, id, value ? BST_CHECKED : BST_UNCHECKED);
}

void DataExchange::Radio(int firstId, int count, int& index) {
  for (int i = 0; i < count; ++i) Bind(firstId + i, BN_CLICKED);
  if (m_bFailed) return;
  // If several buttons are checked, the last one wins; none gives -1.
  if (m_bSaving) {
    index = -1;
    for (int i = 0; i < count; ++i)
      if (::IsDlgButtonChecked(m_hDlg, firstId + i) == BST_CHECKED) index = i;
  } else {
    // Loading with -1 or any index outside the group unchecks every button.
    for (int i = 0; i < count; ++i)
      ::CheckDlgButton(m_hDlg, firstId + i, i == index ? BST_CHECKED : BST_UNCHECKED);
  }
}

void DataExchange::Choice(int id, int& index) {
  Bind(id, CBN_SELCHANGE);
  if (m_bFailed) return;
  HWND item = ::GetDlgItem(m_hDlg, id);
  if (!item) return;
  if (m_bSaving) {
    const LRESULT chosen = ::SendMessageW(item, CB_GETCURSEL, 0, 0);
    // CB_ERR means no entry is chosen, and the member then keeps its value.
    if (chosen != CB_ERR) index = static_cast<int>(chosen);
  } else {
    ::SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Dialog

INT_PTR Dialog::DoModal() {
  // Reset for each run, so one object can be shown again; IDCANCEL stands if the window goes
  // without EndDialog.
  m_bModal = true;
  m_bEnded = false;
  m_nResult = IDCANCEL;
  // The owner's top-level window takes no input while the dialog runs, as with the platform's
  // own modal dialogs.
  HWND top = m_hParent ? ::GetAncestor(m_hParent, GA_ROOT) : nullptr;
  // Only an owner that was enabled is disabled, so the re-enable afterwards never enables a window
  // that someone else disabled.
  const bool disable = top && ::IsWindowEnabled(top);
  HWND hwnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplate),
                                   m_hParent, &Dialog::DialogThunk, reinterpret_cast<LPARAM>(this));
  if (!hwnd) {
    m_bModal = false;
    return -1;
  }
  // OnInitDialog may already have called EndDialog during creation, and then the dialog is never
  // shown.
  if (!m_bEnded) {
    if (disable) ::EnableWindow(top, FALSE);
    ::ShowWindow(hwnd, SW_SHOW);
    // The wait also ends if the window was destroyed some other way: DetachHandle at WM_NCDESTROY
    // clears m_hWnd.
    RunModalLoop([this] { return m_bEnded || !m_hWnd; }, {}, Window::FromHandle(top));
    // The owner is enabled before the dialog goes, so that it gets the activation back.
    if (disable) ::EnableWindow(top, TRUE);
  }
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  m_bModal = false;
  return m_nResult;
}

bool Dialog::CreateModeless() {
  m_bModal = false;
  HWND hwnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplate),
                                   m_hParent, &Dialog::DialogThunk, reinterpret_cast<LPARAM>(this));
  return hwnd != nullptr;
}

void Dialog::EndDialog(INT_PTR result) {
  if (!m_hWnd) return;
  // A modal dialog only records the result here; DoModal destroys the window once its loop sees
  // m_bEnded.
  if (m_bModal) {
    m_nResult = result;
    m_bEnded = true;
  } else {
    ::DestroyWindow(m_hWnd);
  }
}

bool Dialog::UpdateData(bool save) {
  // Cleared on each pass, so ChangesBoundControl reflects only the latest exchange.
  m_bound.clear();
  DataExchange dx(m_hWnd, save, &m_bound);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool Dialog::ChangesBoundControl(UINT id, UINT code) const {
  return std::any_of(m_bound.begin(), m_bound.end(), [&](const DataExchange::Bound& b) {
    return static_cast<UINT>(b.id) == id && b.change == code;
  });
}

std::string Dialog::ItemText(int id) const {
  HWND item = Item(id);
  if (!item) return {};
  return WindowTextSjis(item);
}

void Dialog::SetItemText(int id, const std::string& sjis) {
  ::SetDlgItemTextW(m_hWnd, id, ToWide(sjis).c_str());
}

// True means IsDialogMessageW consumed the message, and the loop must neither translate nor
// dispatch it.
bool Dialog::PreTranslateMessage(MSG& msg) {
  // Tab, arrows, Enter and Escape move between the dialog's controls.
  if (m_hWnd && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
    return ::IsDialogMessageW(m_hWnd, &msg) != 0;
  return false;
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // On failure the dialog stays open with the focus set by Fail.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

INT_PTR Dialog::DialogProc(UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND: {
      UINT id = LOWORD(wp);
      UINT code = HIWORD(wp);
      // OnCommand sees every command first, so a derived dialog can take over OK and Cancel.
      if (OnCommand(id, code, nullptr)) return TRUE;
      if (id == IDOK && code == BN_CLICKED) {
        OnOK();
        return TRUE;
      }
      if (id == IDCANCEL && code == BN_CLICKED) {
        OnCancel();
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

INT_PTR Dialog::Dispatch(Dialog* d, UINT msg, WPARAM wp, LPARAM lp) {
  INT_PTR r = FALSE;
  // As for windows: no exception leaves for the system's dialog code.
  try {
    // Any exception is reported through AfterFailedMessage and turned into FALSE.
    r = DispatchUnguarded(d, msg, wp, lp);
  } catch (...) {
    AfterFailedMessage(d->m_hWnd, msg);
    r = FALSE;
  }
  // Runs even when the handler threw, so the object is always detached from a destroyed window.
  if (msg == WM_NCDESTROY) {
    d->DetachHandle();
    d->OnFinalMessage();
  }
  return r;
}

INT_PTR Dialog::DispatchUnguarded(Dialog* d, UINT msg, WPARAM wp, LPARAM lp) {
  // lp != 0 selects commands sent by controls; commands from menus and accelerators carry no
  // control handle.
  if ((msg == WM_COMMAND && lp != 0) || msg == WM_NOTIFY || msg == WM_DRAWITEM) {
    // A control's notification goes to its own object first (subclassed controls).
    LRESULT r = 0;
    if (Window::ReflectToChild(msg, wp, lp, &r)) {
      ::SetWindowLongPtrW(d->m_hWnd, DWLP_MSGRESULT, r);
      return TRUE;
    }
  }
  return d->DialogProc(msg, wp, lp);
}

INT_PTR CALLBACK Dialog::DialogThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = dynamic_cast<Dialog*>(Window::FromHandle(hwnd));
  // Messages before WM_INITDIALOG find no object and get FALSE. The object comes from the lParam
  // given to CreateDialogParamW.
  if (!d && msg == WM_INITDIALOG) {
    d = reinterpret_cast<Dialog*>(lp);
    if (d) d->AttachHandle(hwnd);
  }
  if (!d) return FALSE;
  return Dispatch(d, msg, wp, lp);
}

std::optional<std::string> AskOpenFile(HWND owner, const std::wstring& filter,
                                       const wchar_t* defaultExt, const std::wstring& title,
                                       const std::string& initial) {
  // Long enough for any path the file system allows.
  std::wstring file(32768, L'\0');
  const std::wstring start = ToWide(initial);
  // Copies at most size - 1 characters, so a zero always follows the initial path.
  std::wmemcpy(file.data(), start.data(), std::min(start.size(), file.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  if (!title.empty()) ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = defaultExt;
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  // Cancel or an error gives no path.
  if (!::GetOpenFileNameW(&ofn)) return std::nullopt;
  // Trims the buffer to the path's first zero before converting it to Shift-JIS.
  file.resize(std::wcslen(file.c_str()));
  return ToSjis(file);
}

}  // namespace tarvo::win
