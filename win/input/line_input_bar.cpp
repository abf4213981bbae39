#include "win/input/line_input_bar.h"

#include <algorithm>

#include "core/input/paste.h"
#include "res/resource.h"
#include "win/framework/edit_commands.h"
#include "win/framework/frame.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
constexpr int kMargin = 3;         // blank around the combo box, at 96 DPI
constexpr int kDroppedItems = 12;  // rows of the history list when it is open
}  // namespace

// ---------------------------------------------------------------------------------------------
// CLineInputEdit

std::string CLineInputEdit::GetText() const { return tarvo::win::WindowTextSjis(m_hWnd); }

void CLineInputEdit::SetText(const std::string& sjis) {
  ::SetWindowTextW(m_hWnd, tarvo::win::ToWide(sjis).c_str());
}

tarvo::EditSelection CLineInputEdit::GetSelection() const {
  // Asked through pointers: the packed answer holds only 16 bits of each end.
  DWORD start = 0, end = 0;
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void CLineInputEdit::SetSelection(const tarvo::EditSelection& sel) {
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(sel.start), static_cast<LPARAM>(sel.end));
}

void CLineInputEdit::ScrollCaret() { ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0); }

namespace {
// Keys that only ready another (Shift for Shift+Tab, Ctrl for Ctrl+Z) leave a completion's cycle
// alone.
bool IsModifierKey(WPARAM vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
      return true;
    default:
      return false;
  }
}
}  // namespace

LRESULT CLineInputEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  auto otherInput = [this] {
    if (m_onOtherInput) m_onOtherInput();
  };
  switch (msg) {
    case WM_GETDLGCODE: {
      // A dialog around the line would move the focus with Tab; the line keeps Tab only while it
      // has a handle to complete.
      LRESULT code = Default(msg, wp, lp);
      if (wp == VK_TAB && m_wantsTab && m_wantsTab()) code |= DLGC_WANTTAB | DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wp == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && m_onTab &&
          m_onTab((::GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
        m_bEatTabChar = true;
        return 0;
      }
      m_bEatTabChar = false;
      if (!IsModifierKey(wp)) otherInput();
      break;
    case WM_SYSKEYDOWN:
      if (!IsModifierKey(wp)) otherInput();
      break;
    case WM_CHAR:
      if (wp == L'\t' && m_bEatTabChar) {
        m_bEatTabChar = false;
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_IME_STARTCOMPOSITION:
      otherInput();
      break;
    case WM_KILLFOCUS:
      m_selSaved = GetSelection();
      otherInput();
      break;
    case WM_PASTE:
      if (m_onPaste && m_onPaste()) return 0;
      break;
    case WM_SETFOCUS: {
      // Back in the input line, the caret and selection are where the user left them instead of
      // everything being selected.
      LRESULT r = Default(msg, wp, lp);
      SetSelection(m_selSaved);
      ScrollCaret();
      return r;
    }
    default:
      break;
  }
  return Default(msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// CLineInputBar

bool CLineInputBar::Create(tarvo::win::FrameWindow* frame, UINT id) {
  if (!DialogBar::Create(frame, IDD_LINE_INPUT_BAR, tarvo::DockSide::kBottom, kBorderTop, id))
    return false;
  m_hCombo = ::GetDlgItem(m_hWnd, IDC_INPUT_LINE);
  if (!m_hCombo) return false;
  // The history opens with the Down arrow.
  ::SendMessageW(m_hCombo, CB_SETEXTENDEDUI, TRUE, 0);
  HWND edit = ::FindWindowExW(m_hCombo, nullptr, L"Edit", nullptr);
  if (!edit || !m_wndEdit.Subclass(edit)) return false;
  OnSize();
  frame->RecalcLayout();
  return true;
}

int CLineInputBar::CalcThickness(bool horizontal, int length) {
  if (!horizontal || !m_hCombo) return DialogBar::CalcThickness(horizontal, length);
  RECT r{};
  ::GetWindowRect(m_hCombo, &r);
  return tarvo::win::Height(r) + BorderThickness() + 2 * Scaled(kMargin);
}

void CLineInputBar::OnSize() {
  if (!m_hCombo) return;
  RECT bar = tarvo::win::ClientRect(m_hWnd);
  RECT closed{};
  ::GetWindowRect(m_hCombo, &closed);
  // A drop-down combo box takes the height of its open list as its window height.
  const int item = static_cast<int>(::SendMessageW(m_hCombo, CB_GETITEMHEIGHT, 0, 0));
  const int margin = Scaled(kMargin);
  const int dropped =
      tarvo::win::Height(closed) + kDroppedItems * (item > 0 ? item : Scaled(16)) + Scaled(2);
  ::SetWindowPos(m_hCombo, nullptr, margin, margin, tarvo::win::Width(bar) - 2 * margin, dropped,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLineInputBar::SetChatFont(HFONT font, int /*dpi*/) {
  if (m_hWnd) Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CLineInputBar::OnSetFont(HFONT font, bool redraw) {
  if (!m_hCombo) return;
  ::SendMessageW(m_hCombo, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
  // The combo box is as high as its font now wants: the bar follows.
  OnSize();
  if (m_pFrame) m_pFrame->RecalcLayout();
}

bool CLineInputBar::HasFocus() const {
  return m_wndEdit.Hwnd() && ::GetFocus() == m_wndEdit.Hwnd();
}

bool CLineInputBar::IsListDropped() const {
  return m_hCombo && ::SendMessageW(m_hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void CLineInputBar::FocusInputLine() {
  // Straight to the edit part: the combo box would select the whole line on its way there.
  if (m_wndEdit.Hwnd() && !HasFocus()) ::SetFocus(m_wndEdit.Hwnd());
}

void CLineInputBar::InsertText(const std::string& sjis) {
  FocusInputLine();
  EndCompletion();
  std::wstring w = tarvo::win::ToWide(sjis);
  ::SendMessageW(m_wndEdit.Hwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
}

void CLineInputBar::SwapTemporary() {
  EndCompletion();
  tarvo::InputBuffer next = m_model.SwapTemporary({m_wndEdit.GetText(), m_wndEdit.GetSelection()});
  m_wndEdit.SetText(next.text);
  m_wndEdit.SetSelection(next.selection);
  m_wndEdit.ScrollCaret();
}

void CLineInputBar::ApplyHistory(const tarvo::InputHistory::Edit& edit, const std::string& line) {
  if (edit.removeIndex >= 0)
    ::SendMessageW(m_hCombo, CB_DELETESTRING, static_cast<WPARAM>(edit.removeIndex), 0);
  if (edit.inserted) {
    std::wstring w = tarvo::win::ToWide(line);
    ::SendMessageW(m_hCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  int count = static_cast<int>(::SendMessageW(m_hCombo, CB_GETCOUNT, 0, 0));
  while (count > static_cast<int>(edit.keep))
    ::SendMessageW(m_hCombo, CB_DELETESTRING, static_cast<WPARAM>(--count), 0);
}

void CLineInputBar::RestoreToHistory(const std::vector<std::string>& lines) {
  if (!m_hCombo) return;
  for (const std::string& line : lines) ApplyHistory(m_model.RecordHistory(line), line);
}

std::string CLineInputBar::TakeLine() {
  EndCompletion();
  std::string text = m_wndEdit.GetText();
  m_wndEdit.SetText("");
  // The sent line cannot be brought back with undo.
  ::SendMessageW(m_wndEdit.Hwnd(), EM_EMPTYUNDOBUFFER, 0, 0);
  tarvo::LineInputModel::Taken taken = m_model.TakeLine(std::move(text));
  ApplyHistory(taken.history, taken.line);
  // No history entry stays chosen: the Down arrow starts again from the newest line.
  ::SendMessageW(m_hCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if (taken.restore) {
    m_wndEdit.SetText(taken.shown.text);
    m_wndEdit.SetSelection(taken.shown.selection);
    m_wndEdit.ScrollCaret();
  }
  return taken.line;
}

bool CLineInputBar::PreTranslateKey(const MSG& msg) {
  if (!m_hWnd || !HasFocus()) return false;
  const bool insertOrEnter = msg.wParam == VK_INSERT || msg.wParam == VK_RETURN;
  if (msg.message == WM_KEYDOWN) {
    // With or without Shift and Ctrl: the filter runs before the accelerators.
    if (msg.wParam == VK_INSERT) {
      SwapTemporary();
      return true;
    }
    if (msg.wParam == VK_RETURN) {
      // Enter in the open list only closes it; the chosen line stays in the input line.
      if (IsListDropped())
        ::SendMessageW(m_hCombo, CB_SHOWDROPDOWN, FALSE, 0);
      else if (m_pFrame)
        ::PostMessageW(m_pFrame->Hwnd(), tarvo::win::WM_INPUTLINE, 0, 0);
      return true;
    }
  } else if (msg.message == WM_KEYUP && insertOrEnter) {
    return true;
  }
  return false;
}

bool CLineInputBar::OnPaste() {
  if (!m_sendLines || !m_pStrings) return false;
  std::string text;
  if (!::OpenClipboard(m_hWnd)) return false;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* w = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = tarvo::win::ToSjis(w);
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  const std::vector<std::string> lines = tarvo::SplitPastedLines(text);
  // One line pastes as the edit control pastes it.
  if (lines.size() < 2) return false;
  switch (tarvo::win::MessageBoxWithArg(m_hWnd, *m_pStrings, IDS_PASTE_LINES_QUESTION,
                                        std::to_string(lines.size()),
                                        MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      m_sendLines(lines);
      break;
    case IDNO:
      InsertText(tarvo::JoinPastedLines(lines));
      break;
    default:
      break;
  }
  return true;
}

CLineInputBar::CLineInputBar(tarvo::IProfile& profile, tarvo::IInputMethod& inputMethod)
    : m_profile(profile),
      m_inputMethod(inputMethod),
      m_completion(tarvo::CompletionSettings::Load(profile)) {
  m_wndEdit.m_onPaste = [this] { return OnPaste(); };
  m_wndEdit.m_wantsTab = [this] { return WantsTab(); };
  m_wndEdit.m_onTab = [this](bool back) { return OnTab(back); };
  m_wndEdit.m_onOtherInput = [this] { EndCompletion(); };
  m_commands = {
      {ID_INDICATOR_TEMP_INPUT, nullptr, [this] { return m_model.IsTemporary(); }},
  };
  tarvo::win::AddEditCommands(
      m_commands, [this] { return m_wndEdit.Hwnd(); }, [this] { return HasFocus(); });
}

LRESULT CLineInputBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      OnSize();
      break;
    case WM_SETFOCUS:
      FocusInputLine();
      return 0;
    case WM_SETFONT:
      OnSetFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
      return 0;
    case WM_GETFONT:
      return m_hCombo ? ::SendMessageW(m_hCombo, WM_GETFONT, 0, 0) : 0;
    case WM_COMMAND:
      // The combo box's notifications are the bar's own business, not commands.
      if (reinterpret_cast<HWND>(lp) == m_hCombo) return 0;
      break;
    default:
      break;
  }
  return DialogBar::WindowProc(msg, wp, lp);
}
