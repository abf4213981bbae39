#include "core/lists/handle_list.h"

#include <algorithm>

#include "core/input/escapes.h"

namespace tarvo {

HandleList::HandleList(IProfile& profile, const IStringTable& strings)
    : m_profile(profile), m_settings(HandleSettings::Load(profile, strings)) {}

void HandleList::SaveSettings() const { m_settings.Save(m_profile); }

void HandleList::AddHandle(const std::string& handle) {
  auto it = std::find(m_arrHandles.begin(), m_arrHandles.end(), handle);
  if (it != m_arrHandles.end()) m_arrHandles.erase(it);
  m_arrHandles.push_back(handle);
}

void HandleList::ClearHandles() { m_arrHandles.clear(); }

const std::vector<std::string>& HandleList::OpenLines() {
  m_arrLines = m_arrHandles;
  m_nShownHandles = static_cast<int>(m_arrHandles.size());
  if (!m_settings.fixedHandle.empty()) m_arrLines.push_back(m_settings.fixedHandle);
  return m_arrLines;
}

int HandleList::InitialSelection() const {
  if (m_arrLines.size() == 1) return 0;
  return m_nShownHandles - 1;  // the last stored handle; -1 when the box is empty
}

bool HandleList::IsFixedLine(int line) const {
  return line == m_nShownHandles && line < static_cast<int>(m_arrLines.size());
}

bool HandleList::DeleteLine(int line) {
  if (line < 0 || line >= m_nShownHandles) return false;  // no line, or the fixed handle line
  auto it = std::find(m_arrHandles.begin(), m_arrHandles.end(), m_arrLines[line]);
  if (it != m_arrHandles.end()) m_arrHandles.erase(it);
  m_arrLines.erase(m_arrLines.begin() + line);
  --m_nShownHandles;
  return true;
}

void HandleList::ClearAll() {
  ClearHandles();
  m_arrLines.clear();
  m_nShownHandles = 0;
  if (!m_settings.fixedHandle.empty()) m_arrLines.push_back(m_settings.fixedHandle);
}

std::optional<std::string> HandleList::Choose(int line) const {
  if (line < 0 || line >= static_cast<int>(m_arrLines.size())) return std::nullopt;
  if (IsFixedLine(line))
    return m_settings.prefix + m_arrLines[line];  // no suffix after the fixed handle
  // The line is escape-expanded when sent: a received handle goes out as it was written.
  return m_settings.prefix + LiteralForEscapes(m_arrLines[line]) + m_settings.suffix;
}

}  // namespace tarvo
