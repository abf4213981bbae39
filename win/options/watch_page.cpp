/*
 * Edits a copy of the watch's settings and hands the whole copy back on apply. The three check
 * boxes are kept as 0/1 ints for the data exchange, and the word list lives in its own list
 * object. The sound file's edit and browse button are enabled only while the sound box is checked.
 */
#include "win/options/watch_page.h"

#include <algorithm>

#include "core/text/string_table.h"
#include "core/watch/line_watch.h"
#include "res/resource.h"
#include "win/framework/dialog.h"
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
  // The list and the enabled state are set only here, once the dialog's controls exist.
  ShowListItems(IDC_WATCH_WORDS, m_list);
  EnableSoundFile();
  return true;
}

void CPropertyWatch::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_WATCH_PRIVATE, m_nPrivate);
  dx.Check(IDC_WATCH_TASKBAR, m_nTaskbar);
  dx.Check(IDC_WATCH_SOUND, m_nSound);
  dx.Text(IDC_WATCH_SOUND_FILE, m_values.soundFile);
}

bool CPropertyWatch::OnCommand(UINT id, UINT code, HWND) {
  // The word list's add and delete commands are offered first; anything the list does not take
  // falls through to the switch.
  if (OnListCommand(IDC_WATCH_WORDS, id, code, m_list,
                    [this] { return AskWatchWordEntry(m_hWnd, m_strings); }))
    return true;
  switch (id) {
    case IDC_WATCH_SOUND_BROWSE:
      if (code != BN_CLICKED) return false;
      OnBrowse();
      return true;
    case IDC_WATCH_SOUND:
      if (code != BN_CLICKED) return false;
      EnableSoundFile();
      return true;
    default:
      return false;
  }
}

void CPropertyWatch::EnableSoundFile() {
  // This reads the check box itself rather than m_nSound, which changes only on a data exchange,
  // so a click enables the file controls at once.
  const BOOL on = ::IsDlgButtonChecked(m_hWnd, IDC_WATCH_SOUND) == BST_CHECKED ? TRUE : FALSE;
  ::EnableWindow(Item(IDC_WATCH_SOUND_FILE), on);
  ::EnableWindow(Item(IDC_WATCH_SOUND_BROWSE), on);
}

void CPropertyWatch::OnBrowse() {
  // Pairs of a name and a pattern, each ended by a bar that stands for the zero the dialog
  // wants.
  std::wstring filter = tarvo::win::ToWide(m_strings.Load(IDS_WATCH_SOUND_FILTER));
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  // The edit's change marks the page modified.
  if (const auto file =
          tarvo::win::AskOpenFile(m_hWnd, filter, L"wav", {}, ItemText(IDC_WATCH_SOUND_FILE)))
    SetItemText(IDC_WATCH_SOUND_FILE, *file);
  ::SetFocus(Item(IDC_WATCH_SOUND_FILE));
}

bool CPropertyWatch::OnApply() {
  if (!ReadControls()) return false;
  tarvo::WatchSettings settings = m_values;
  settings.privateMessages = m_nPrivate != 0;
  settings.taskbar = m_nTaskbar != 0;
  settings.sound = m_nSound != 0;
  // The words are replaced, and wordsSet is raised, only when the list was edited; otherwise both
  // stay as they were copied from the watch.
  if (m_list.Modified()) {
    settings.words = m_list.Apply();
    settings.wordsSet = true;
  }
  m_watch.ApplySettings(settings);
  // A later apply in the same sheet starts from what was applied now.
  m_values = settings;
  return PropertyPage::OnApply();
}
