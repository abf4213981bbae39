#include "win/lists/list_dialog.h"

#include "res/resource.h"

CListDialog::CListDialog(const Spec& spec, CCommandLetterList& list, tarvo::IProfile& profile,
                         tarvo::IInputMethod& ime)
    : CPersistentDialog(spec.templateId, nullptr, profile),
      m_spec(spec),
      m_list(list),
      m_ime(ime) {}

bool CListDialog::OnInitDialog() {
  CPersistentDialog::OnInitDialog();
  m_list.Subclass(Item(m_spec.layout.list));
  m_list.SetCommandLetters(tarvo::CommandLetters(m_spec.keys));
  tarvo::win::LayOutList(m_hWnd, m_spec.layout);
  if (m_hParent) {
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hParent, GCLP_HICONSM));
    if (icon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // Handles, IDs and JOB numbers are typed in half-width letters as often as not: the window
  // opens with the input method off and gives back its state when it closes.
  m_bImeWasOpen = m_ime.SetOpen(false);
  return OnOpen();
}

void CListDialog::SetChatFont(HFONT font) {
  m_hChatFont = font;
  if (!m_hWnd || !m_list.Hwnd()) return;
  SetListFont();
  ::InvalidateRect(m_list.Hwnd(), nullptr, TRUE);
  OnChatFontChanged(font);
}

void CListDialog::SetListFont() {
  if (m_hChatFont) m_list.Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
}

bool CListDialog::OnListKey(UINT key) {
  const tarvo::ListKey* k = tarvo::KeyCommand(m_spec.keys, key, PickerRunning());
  if (!k) return false;
  if (k->flipsCheck)
    ::CheckDlgButton(m_hWnd, static_cast<int>(k->command),
                     Checked(static_cast<int>(k->command)) ? BST_UNCHECKED : BST_CHECKED);
  ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(k->command, BN_CLICKED), 0);
  return true;
}

void CListDialog::EnablePickerButtons() {
  const bool running = PickerRunning();
  for (unsigned id : tarvo::PickerCommands(m_spec.keys))
    ::EnableWindow(Item(static_cast<int>(id)), running);
}

void CListDialog::OnHelp() {
  tarvo::win::ShowHelpFor(m_hWnd, m_spec.helpSection);
  FocusList();
}

bool CListDialog::OnCommand(UINT id, UINT code, HWND) {
  for (const auto& [button, action] : m_buttons) {
    if (button != id) continue;
    if (code == BN_CLICKED) action();
    return true;
  }
  if (id != ID_HELP) return false;
  if (code == BN_CLICKED) OnHelp();
  return true;
}

void CListDialog::Close() {
  if (m_bImeWasOpen) m_ime.SetOpen(true);
  OnClose();
  m_list.Unsubclass();
}

INT_PTR CListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) tarvo::win::LayOutList(m_hWnd, m_spec.layout);
      return TRUE;
    case WM_DESTROY:
      Close();
      break;  // the base saves the placement
    default:
      break;
  }
  return CPersistentDialog::DialogProc(msg, wp, lp);
}
