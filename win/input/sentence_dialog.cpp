/*
 * Shows the sentences a SentencePicker reads from a file in a list box and hands back the one
 * chosen. CSentenceWindow's command builds the dialog on the stack and runs it modally, keeping a
 * pointer so that a new font reaches the open list; on IDOK it passes the sentence to the output's
 * SendOrInsert. The dialog turns the input method off from init to destroy, and at destroy gives
 * the picker the list's selection before closing it.
 */
#include "win/input/sentence_dialog.h"

#include <algorithm>

#include "core/platform/file_system.h"
#include "core/shell/services.h"
#include "res/resource.h"
#include "win/framework/list_layout.h"
#include "win/framework/text_convert.h"

CSentenceDialog::CSentenceDialog(HWND parent, tarvo::IProfile& profile, tarvo::IInputMethod& ime,
                                 tarvo::IFileSystem& files, std::string path, HFONT font)
    : CPersistentDialog(IDD_SENTENCE, parent, profile),
      m_profile(profile),
      m_imeOff(ime),
      m_help(tarvo::help_section::kSentences, [this] { ::SetFocus(ListBox()); }),
      m_files(files),
      m_strPath(std::move(path)),
      m_hChatFont(font) {}

HWND CSentenceDialog::ListBox() const { return Item(IDC_SENTENCE_LIST); }

bool CSentenceDialog::OnInitDialog() {
  CPersistentDialog::OnInitDialog();
  Layout();
  tarvo::win::ShowOwnerIcon(m_hWnd, m_hParent);
  // Begun before the file is opened, so that the End in OnDestroy matches it even when the dialog
  // ends at once.
  m_imeOff.Begin();
  if (m_hChatFont)
    ::SendMessageW(ListBox(), WM_SETFONT, reinterpret_cast<WPARAM>(m_hChatFont), FALSE);
  // Without the file there is nothing to choose: the window ends at once, silently.
  m_bOpened = m_picker.Open(m_files, m_strPath, m_profile, m_strSection);
  if (!m_bOpened) {
    EndDialog(IDCANCEL);
    return false;
  }
  HWND box = ListBox();
  for (const std::string& line : m_picker.Lines()) {
    const std::wstring w = tarvo::win::ToWide(line);
    ::SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(m_picker.Selection()), 0);
  ::SetFocus(box);
  return false;  // the focus is set
}

void CSentenceDialog::SetChatFont(HFONT font) {
  m_hChatFont = font;
  if (HWND box = m_hWnd ? ListBox() : nullptr)
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CSentenceDialog::Layout() {
  tarvo::win::LayOutList(m_hWnd, {IDC_SENTENCE_LIST, {{static_cast<int>(ID_HELP)}}});
}

void CSentenceDialog::OnOK() {
  const LRESULT sel = ::SendMessageW(ListBox(), LB_GETCURSEL, 0, 0);
  // LB_ERR, meaning no line is selected, reaches the picker as -1.
  m_picker.Select(sel == LB_ERR ? -1 : static_cast<int>(sel));
  // The sentence comes from the file as read, not from the list box, which stops at a NUL byte.
  EndDialog(m_picker.Ok(&m_strSentence) ? IDOK : IDCANCEL);
}

bool CSentenceDialog::OnCommand(UINT id, UINT code, HWND) {
  if (id != IDC_SENTENCE_LIST) return false;
  // A double-click in the list acts as OK; other list notifications are used up too.
  if (code == LBN_DBLCLK) OnOK();
  return true;
}

void CSentenceDialog::OnDestroy() {
  m_imeOff.End();
  // A file that never opened has no selection to record and no picker to close.
  if (!m_bOpened) return;
  const LRESULT sel = ::SendMessageW(ListBox(), LB_GETCURSEL, 0, 0);
  m_picker.Select(sel == LB_ERR ? -1 : static_cast<int>(sel));
  m_picker.Close(m_profile, m_strSection);
}

INT_PTR CSentenceDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_help.OnMessage(m_hWnd, msg, wp)) return TRUE;
  switch (msg) {
    case WM_SIZE:
      // The zero size of a minimized window is not laid out.
      if (wp != SIZE_MINIMIZED) Layout();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      break;  // the base saves the placement
    default:
      break;
  }
  return CPersistentDialog::DialogProc(msg, wp, lp);
}

CSentenceWindow::CSentenceWindow(const Services& services, std::string exeFolder)
    : m_services(services),
      m_strPath(tarvo::SentenceFilePath(exeFolder)),
      m_commands{
          {ID_EDIT_SENTENCE, [this] { OnSentence(); }},
      } {}

void CSentenceWindow::SetChatFont(HFONT font, int /*dpi*/) {
  m_hChatFont = font;
  if (m_pDialog) m_pDialog->SetChatFont(font);
}

void CSentenceWindow::OnSentence() {
  if (m_pDialog) return;  // a second request queued behind the first
  CSentenceDialog dialog(m_hOwner, m_services.profile, m_services.inputMethod, m_services.files,
                         m_strPath, m_hChatFont);
  // DoModal returns only once the dialog is closed, so the pointer lives no longer than the
  // window, and SetChatFont reaches the list through it meanwhile.
  m_pDialog = &dialog;
  const INT_PTR result = dialog.DoModal();
  m_pDialog = nullptr;
  // The sentence is read after DoModal, from the dialog object, which still lives until the end of
  // the function.
  if (result == IDOK) m_services.output.SendOrInsert(dialog.m_strSentence);
}
