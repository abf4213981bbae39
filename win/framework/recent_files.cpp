/*
 * Adapts tarvo::RecentFiles to a popup menu. Entries map to consecutive command IDs starting at
 * m_nFirstId, IndexOf maps a command back to an entry, and UpdateMenu replaces the popup's items
 * that carry those IDs with the current entries. m_bLoaded guards Save, so a list that was never
 * loaded never overwrites the stored entries.
 */
#include "win/framework/recent_files.h"

#include "win/framework/text_convert.h"

namespace tarvo::win {

RecentFileList::RecentFileList(UINT firstId, std::size_t capacity, std::string section,
                               std::size_t maxShown)
    : m_nFirstId(firstId), m_nMaxShown(maxShown), m_files(capacity, std::move(section)) {}

void RecentFileList::Load(const IProfile& profile) {
  m_files.Load(profile);
  m_bLoaded = true;
}

void RecentFileList::Save(IProfile& profile) const {
  if (m_bLoaded) m_files.Save(profile);
}

std::string RecentFileList::Path(std::size_t index) const {
  return index < m_files.Size() ? m_files.Entries()[index] : std::string();
}

int RecentFileList::IndexOf(UINT id) const {
  // The range spans the capacity, not the size: with firstId 100 and capacity 4, command 103 gives
  // 3 even when only two entries exist, and Path then returns an empty string for it.
  if (id < m_nFirstId || id >= m_nFirstId + m_files.Capacity()) return -1;
  return static_cast<int>(id - m_nFirstId);
}

void RecentFileList::UpdateMenu(HMENU popup) {
  const UINT lastId = m_nFirstId + static_cast<UINT>(m_files.Capacity()) - 1;
  const int count = ::GetMenuItemCount(popup);
  int at = -1;
  // From the end, so that deleting leaves the positions still to look at unchanged.
  for (int i = count - 1; i >= 0; --i) {
    const UINT id = ::GetMenuItemID(popup, i);
    // Submenu items report -1 and are skipped, as are commands outside the list's range.
    if (id == static_cast<UINT>(-1) || id < m_nFirstId || id > lastId) continue;
    // Taken only from the item with firstId while no text has been saved yet; later calls find
    // entries there instead and keep the saved text.
    if (m_strPlaceholder.empty() && id == m_nFirstId) {
      wchar_t text[256] = {};
      ::GetMenuStringW(popup, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
      m_strPlaceholder = text;
    }
    ::DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    // Because the loop runs downward, at ends as the lowest position removed: with items removed
    // at 3 and 2, at is 2, and the entries are inserted from there.
    at = i;
  }
  if (at < 0) return;  // not the menu of the list
  // An empty list puts back one greyed item carrying firstId and the saved placeholder text.
  if (m_files.Size() == 0) {
    ::InsertMenuW(popup, static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_nFirstId,
                  m_strPlaceholder.c_str());
    return;
  }
  for (std::size_t i = 0; i < m_files.Size(); ++i) {
    const std::wstring text = ToWide(tarvo::RecentMenuText(i, m_files.Entries()[i], m_nMaxShown));
    ::InsertMenuW(popup, static_cast<UINT>(at) + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                  m_nFirstId + static_cast<UINT>(i), text.c_str());
  }
}

}  // namespace tarvo::win
