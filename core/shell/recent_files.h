// The recent-file list: the files most recently opened, newest first, kept in the profile as
// "File1", "File2", ... of one section, and the texts the File menu shows for them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IProfile;

class RecentFiles {
 public:
  // capacity entries under section, keys "File1" to "File<capacity>".
  RecentFiles(std::size_t capacity, std::string section);

  // Missing and empty values are skipped, so the list is always packed from "File1".
  void Load(const IProfile& profile);
  // Every entry under its number; the numbers left over are deleted, so a shorter list does not
  // pick up old entries.
  void Save(IProfile& profile) const;

  // The path goes to the top. One already listed moves there instead of appearing twice (file
  // names compare without regard to case); beyond the capacity the oldest entry drops out.
  void Add(std::string_view path);
  // Does nothing for an index that is not in the list.
  void Remove(std::size_t index);

  const std::vector<std::string>& Entries() const { return m_arrFiles; }
  std::size_t Size() const { return m_arrFiles.size(); }
  std::size_t Capacity() const { return m_nCapacity; }
  static std::string KeyOf(std::size_t index);  // "File1" for index 0

 private:
  std::size_t m_nCapacity;
  std::string m_strSection;
  std::vector<std::string> m_arrFiles;
};

// A Shift-JIS path shortened to at most maxLen bytes for a menu (a double-byte character counts
// two, as wide as it shows, and is never split). A path that fits stays as it is. Otherwise the
// root (drive, UNC share or leading backslash) and the file name stay and directories are left
// out from the root onwards, replaced by "...": C:\...\logs\chat.txt. When even that does not
// fit, the file name alone, and a file name that is itself too long is cut and ends in "...".
std::string AbbreviatePath(std::string_view path, std::size_t maxLen);

// The menu text of entry `index` (0-based): its number as the mnemonic, a blank and the
// abbreviated path, with every "&" of the path doubled so that it shows as itself.
std::string RecentMenuText(std::size_t index, std::string_view path, std::size_t maxLen = 30);

}  // namespace tarvo
