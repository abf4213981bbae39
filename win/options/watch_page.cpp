#include "win/options/watch_page.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "core/text/string_table.h"
#include "core/watch/line_watch.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/options/entry_dialogs.h"

CPropertyWatch::CPropertyWatch(tarvo::LineWatch& watch, const tarvo::IStringTable& strings)
    : COptionPage(IDD_PROP_WATCH),
      m_watch(watch),
      m_strings(strings),
      m_values(watch.Settings()),
      m_list(watch.Settings().words),
      m_nPrivate(m_values.privateMessages ? 1 : 0),
      m_nTaskbar(m_values.taskbar ? 1 : 0),
      m_nSound(m_values.sound ? 1 : 0) {}

bool CPropertyWatch::OnInitDialog() {
  COptionPage::OnInitDialog();
  ShowItems();
  EnableSoundFile();
  return true;
}

void CPropertyWatch::ShowItems() {
  HWND box = Item(IDC_WATCH_WORDS);
  ::SendMessageW(box, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : m_list.Items()) {
    std::wstring w = tarvo::win::ToWide(item);
    ::SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(m_list.Selection()), 0);
}

void CPropertyWatch::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_WATCH_PRIVATE, m_nPrivate);
  dx.Check(IDC_WATCH_TASKBAR, m_nTaskbar);
  dx.Check(IDC_WATCH_SOUND, m_nSound);
  dx.Text(IDC_WATCH_SOUND_FILE, m_values.soundFile);
}

bool CPropertyWatch::OnCommand(UINT id, UINT code, HWND) {
  switch (id) {
    case IDC_WATCH_WORDS:
      if (code != LBN_SELCHANGE) return false;
      m_list.Select(static_cast<int>(::SendMessageW(Item(id), LB_GETCURSEL, 0, 0)));
      return true;
    case IDC_ADD:
      if (code != BN_CLICKED) return false;
      OnAdd();
      return true;
    case IDC_DELETE:
      if (code != BN_CLICKED) return false;
      OnDelete();
      return true;
    case IDC_WATCH_SOUND_BROWSE:
      if (code != BN_CLICKED) return false;
      OnBrowse();
      return true;
    case IDC_WATCH_SOUND:
      if (code != BN_CLICKED) return false;
      EnableSoundFile();
      MarkModified();
      return true;
    case IDC_WATCH_PRIVATE:
    case IDC_WATCH_TASKBAR:
      if (code != BN_CLICKED) return false;
      MarkModified();
      return true;
    case IDC_WATCH_SOUND_FILE:
      if (code != EN_CHANGE) return false;
      MarkModified();
      return true;
    default:
      return false;
  }
}

void CPropertyWatch::EnableSoundFile() {
  const BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_WATCH_SOUND) == BST_CHECKED ? TRUE : FALSE;
  ::EnableWindow(Item(IDC_WATCH_SOUND_FILE), on);
  ::EnableWindow(Item(IDC_WATCH_SOUND_BROWSE), on);
}

void CPropertyWatch::OnAdd() {
  if (std::optional<std::string> entry = AskWatchWordEntry(m_hWnd)) {
    m_list.Add(*entry);
    ShowItems();
    SetModified();
  }
  ::SetFocus(Item(IDC_WATCH_WORDS));
}

void CPropertyWatch::OnDelete() {
  m_list.Delete();
  ShowItems();
  SetModified();
  ::SetFocus(Item(IDC_WATCH_WORDS));
}

void CPropertyWatch::OnBrowse() {
  // Pairs of a name and a pattern, each ended by a bar that stands for the zero the dialog
  // wants.
  std::wstring filter = tarvo::win::ToWide(m_strings.Load(IDS_WATCH_SOUND_FILTER));
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  // Long enough for any path the file system allows.
  std::wstring file(32768, L'\0');
  const std::wstring current = tarvo::win::ToWide(ItemText(IDC_WATCH_SOUND_FILE));
  std::wmemcpy(file.data(), current.data(), std::min(current.size(), file.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrDefExt = L"wav";
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (::GetOpenFileNameW(&ofn)) {
    file.resize(std::wcslen(file.c_str()));
    // The edit's change marks the page modified.
    SetItemText(IDC_WATCH_SOUND_FILE, tarvo::win::ToSjis(file));
  }
  ::SetFocus(Item(IDC_WATCH_SOUND_FILE));
}

bool CPropertyWatch::OnApply() {
  if (!ReadControls()) return false;
  tarvo::WatchSettings settings = m_values;
  settings.privateMessages = m_nPrivate != 0;
  settings.taskbar = m_nTaskbar != 0;
  settings.sound = m_nSound != 0;
  if (m_list.Modified()) {
    // The user's own list from now on, even an empty one.
    settings.words = m_list.Apply();
    settings.wordsSet = true;
  } else {
    // The watch may have taken the user's handle as its first word while the page was open.
    settings.words = m_watch.Settings().words;
    settings.wordsSet = m_watch.Settings().wordsSet;
  }
  m_watch.ApplySettings(settings);
  m_values = settings;
  return PropertyPage::OnApply();
}
