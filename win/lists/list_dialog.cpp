/*
 * Implements the base of the list windows. Opening subclasses the derived window's list, gives it
 * the command letters of the key table, lays out the controls, takes the owner's icon and turns
 * the input method off before handing over to OnOpen. Keys of the list become posted button
 * clicks, and clicks go through the buttons table. On WM_DESTROY, Close undoes the opening in
 * reverse: input method back, OnClose, then the list unsubclassed.
 */
#include "win/lists/list_dialog.h"

#include "res/resource.h"

CListDialog::CListDialog(const Spec& spec, CCommandLetterList& list, tarvo::IProfile& profile,
                         tarvo::IInputMethod& ime)
    : CPersistentDialog(spec.templateId, nullptr, profile),
      m_spec(spec),
      m_list(list),
      m_imeOff(ime),
      m_help(spec.helpSection, [this] { FocusList(); }) {}

bool CListDialog::OnInitDialog() {
  CPersistentDialog::OnInitDialog();
  m_list.Subclass(Item(m_spec.layout.list));
  m_list.SetCommandLetters(tarvo::CommandLetters(m_spec.keys));
  tarvo::win::LayOutList(m_hWnd, m_spec.layout);
  tarvo::win::ShowOwnerIcon(m_hWnd, m_hParent);
  m_imeOff.Begin();
  return OnOpen();
}

void CListDialog::SetChatFont(HFONT font) {
  m_hChatFont = font;
  // Before the window or its list exists, the font is only kept for SetListFont to apply.
  if (!m_hWnd || !m_list.Hwnd()) return;
  SetListFont();
  ::InvalidateRect(m_list.Hwnd(), nullptr, TRUE);
  OnChatFontChanged(font);
}

void CListDialog::SetListFont() {
  // FALSE asks for no redraw; SetChatFont invalidates the list right after.
  if (m_hChatFont) m_list.Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
}

bool CListDialog::OnListKey(UINT key) {
  const tarvo::ListKey* k = tarvo::KeyCommand(m_spec.keys, key, PickerRunning());
  if (!k) return false;
  // The check box is turned over before the click is posted, so its handler reads the new state.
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

bool CListDialog::OnCommand(UINT id, UINT code, HWND) {
  // The first entry with the id wins; a matched id returns true even for notifications other than
  // a click.
  for (const auto& [button, action] : m_buttons) {
    if (button != id) continue;
    if (code == BN_CLICKED) action();
    return true;
  }
  return false;
}

void CListDialog::Close() {
  m_imeOff.End();
  OnClose();
  m_list.Unsubclass();
}

INT_PTR CListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_help.OnMessage(m_hWnd, msg, wp)) return TRUE;
  switch (msg) {
    case WM_SIZE:
      // Layout is skipped while minimized.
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
