// The recent-file list of the application: loaded from and saved to the profile, and shown in a
// popup menu in place of its placeholder item, one item per entry with the commands firstId,
// firstId + 1, ...
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/shell/recent_files.h"

namespace tarvo {
class IProfile;
}

namespace tarvo::win {

class RecentFileList {
 public:
  // maxShown: how many bytes of a path the menu shows.
  RecentFileList(UINT firstId, std::size_t capacity, std::string section, std::size_t maxShown);

  void Load(const IProfile& profile);
  // Writes nothing when the list was never loaded: an instance that ended before reading its
  // settings (a second start) would empty the list of the instance that runs.
  void Save(IProfile& profile) const;

  void Add(std::string_view path) { m_files.Add(path); }
  void Remove(std::size_t index) { m_files.Remove(index); }
  std::size_t Size() const { return m_files.Size(); }
  std::string Path(std::size_t index) const;

  // The entry of a command, or -1 when the command is not one of the list's.
  int IndexOf(UINT id) const;

  // Called for every popup menu about to open: in the one that holds the placeholder (or the
  // entries shown last time), the entries replace it; with no entries the placeholder comes
  // back. The command states (enabled or greyed) are applied afterwards like any command's.
  void UpdateMenu(HMENU popup);

 private:
  UINT m_nFirstId;
  std::size_t m_nMaxShown;
  tarvo::RecentFiles m_files;
  bool m_bLoaded = false;
  std::wstring m_strPlaceholder;  // the placeholder's text, taken from the menu when first seen
};

}  // namespace tarvo::win
