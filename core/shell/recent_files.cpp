#include "core/shell/recent_files.h"

#include <algorithm>

#include "core/settings/profile.h"
#include "core/text/sjis.h"

namespace tarvo {

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Positions of the path separators, walking by characters: the second byte of a double-byte
// character may be a backslash (0x5C) without being one.
std::vector<std::size_t> SeparatorPositions(std::string_view path) {
  std::vector<std::size_t> seps;
  for (std::size_t i = 0; i < path.size(); i += CharLen(path, i)) {
    if (CharLen(path, i) == 1 && IsSeparator(path[i])) seps.push_back(i);
  }
  return seps;
}

// Bytes of the root that always stays: "C:\", "\\server\share\" or "\"; 0 for a relative path.
std::size_t RootLength(std::string_view path, const std::vector<std::size_t>& seps) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // The server and share names belong to the root: it ends after the fourth separator.
    return seps.size() >= 4 ? seps[3] + 1 : 0;
  }
  if (path.size() >= 3 && !IsLeadByte(path[0]) && path[1] == ':' && IsSeparator(path[2])) return 3;
  if (!path.empty() && IsSeparator(path[0])) return 1;
  return 0;
}

}  // namespace

RecentFiles::RecentFiles(std::size_t capacity, std::string section)
    : m_nCapacity(capacity), m_strSection(std::move(section)) {}

std::string RecentFiles::KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

void RecentFiles::Load(const IProfile& profile) {
  m_arrFiles.clear();
  for (std::size_t i = 0; i < m_nCapacity; ++i) {
    std::string path = profile.GetString(m_strSection, KeyOf(i), "");
    if (!path.empty()) m_arrFiles.push_back(std::move(path));
  }
}

void RecentFiles::Save(IProfile& profile) const {
  for (std::size_t i = 0; i < m_nCapacity; ++i) {
    if (i < m_arrFiles.size())
      profile.WriteString(m_strSection, KeyOf(i), m_arrFiles[i]);
    else
      profile.DeleteValue(m_strSection, KeyOf(i));
  }
}

void RecentFiles::Add(std::string_view path) {
  if (path.empty() || m_nCapacity == 0) return;
  const std::string key = ToUpperSjis(path);
  auto same = std::find_if(m_arrFiles.begin(), m_arrFiles.end(),
                           [&](const std::string& e) { return ToUpperSjis(e) == key; });
  if (same != m_arrFiles.end()) m_arrFiles.erase(same);
  m_arrFiles.insert(m_arrFiles.begin(), std::string(path));
  if (m_arrFiles.size() > m_nCapacity) m_arrFiles.resize(m_nCapacity);
}

void RecentFiles::Remove(std::size_t index) {
  if (index < m_arrFiles.size()) m_arrFiles.erase(m_arrFiles.begin() + index);
}

std::string AbbreviatePath(std::string_view path, std::size_t maxLen) {
  if (path.size() <= maxLen) return std::string(path);
  const std::vector<std::size_t> seps = SeparatorPositions(path);
  const std::size_t nameStart = seps.empty() ? 0 : seps.back() + 1;
  const std::string_view name = path.substr(nameStart);
  if (name.size() > maxLen) {
    if (maxLen <= kEllipsis.size())
      return std::string(name.substr(0, FloorCharBoundary(name, maxLen)));
    const std::size_t keep = FloorCharBoundary(name, maxLen - kEllipsis.size());
    return std::string(name.substr(0, keep)) + std::string(kEllipsis);
  }
  const std::size_t root = std::min(RootLength(path, seps), nameStart);
  // Leave out the directories after the root one at a time, from the left, until it fits: the
  // kept tail always starts at a separator, so "..." stands for whole directory names.
  for (std::size_t sep : seps) {
    if (sep <= root) continue;
    std::string shortened =
        std::string(path.substr(0, root)) + std::string(kEllipsis) + std::string(path.substr(sep));
    if (shortened.size() <= maxLen) return shortened;
  }
  return std::string(name);
}

std::string RecentMenuText(std::size_t index, std::string_view path, std::size_t maxLen) {
  std::string text = index < 9 ? "&" : "";
  text += std::to_string(index + 1) + " ";
  const std::string shown = AbbreviatePath(path, maxLen);
  for (std::size_t i = 0; i < shown.size(); i += CharLen(shown, i)) {
    const std::size_t n = CharLen(shown, i);
    if (n == 1 && shown[i] == '&') text += '&';
    text.append(shown, i, n);
  }
  return text;
}

}  // namespace tarvo
