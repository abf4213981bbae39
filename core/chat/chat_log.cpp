#include "core/chat/chat_log.h"

#include <utility>

#include "core/chat/doc_services.h"
#include "core/text/sjis.h"

namespace tarvo {

std::string_view LogFolderPart(std::string_view folder) {
  std::size_t end = 0;
  if (folder.size() >= 2 && !IsLeadByte(folder[0]) && folder[1] == ':') end = 2;
  // Walk by character: the trail byte of a double-byte character may be 0x5C.
  for (std::size_t p = 0; p < folder.size();) {
    const std::size_t n = CharLen(folder, p);
    if (n == 1 && (folder[p] == '\\' || folder[p] == '/')) end = p + 1;
    p += n;
  }
  return folder.substr(0, end);
}

std::string LogFileName(std::string_view namePattern, std::string_view ext, const LocalTime& t) {
  std::string name = FormatTime(namePattern, t);
  if (!ext.empty()) {
    if (ext[0] != '.') name += '.';
    name += ext;
  }
  return SafeFileName(name);
}

std::size_t ChatLogFile::UnwrittenBytes() const {
  std::size_t n = m_buffer.size();
  for (const Held& h : m_held) n += h.text.size();
  return n;
}

// The file is a text file: every LF goes out as CR LF whatever the platform. The buffer holds
// the bytes as they go to the file, so a write (or a retry of a held batch) is a plain copy.
void ChatLogFile::AppendText(std::string& to, std::string_view text) {
  for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(lf + 1)) {
    to.append(text.substr(0, lf));
    to += "\r\n";
  }
  to.append(text);
}

void ChatLogFile::Start(std::string path, std::string_view startLine) {
  m_path = std::move(path);
  m_buffer.clear();
  AppendText(m_buffer, startLine);
  m_flushAt = kBatchBytes;
}

void ChatLogFile::Append(std::string_view line) {
  if (m_buffer.capacity() < kBatchBytes + 256) m_buffer.reserve(2 * kBatchBytes);
  AppendText(m_buffer, line);
  m_buffer += "\r\n";
  if (m_buffer.size() < m_flushAt) return;
  if (Flush()) {
    m_flushAt = kBatchBytes;
  } else {
    // Try again once another batch has come together, not at every line.
    m_flushAt = m_buffer.size() + kBatchBytes;
  }
}

void ChatLogFile::End(std::string_view endLine) {
  if (!IsOpen()) return;
  AppendText(m_buffer, endLine);
  if (!Flush()) {
    m_held.push_back({m_path, std::move(m_buffer)});
    m_buffer.clear();
  }
  m_path.clear();
  m_flushAt = kBatchBytes;
}

bool ChatLogFile::WriteOut(const std::string& path, const std::string& text) {
  const bool ok = m_files.Append(path, text);
  if (ok && m_failing) {
    m_failing = false;
    if (m_status) m_status->OnLogWriteRecovered(path);
  }
  return ok;
}

bool ChatLogFile::Flush() {
  while (!m_held.empty()) {
    if (!WriteOut(m_held.front().path, m_held.front().text)) {
      Failed(m_held.front().path);
      return false;
    }
    m_held.erase(m_held.begin());
  }
  if (m_buffer.empty()) return true;
  if (!WriteOut(m_path, m_buffer)) {
    Failed(m_path);
    return false;
  }
  m_buffer.clear();
  return true;
}

void ChatLogFile::Failed(const std::string& path) {
  if (!m_failing) {
    m_failing = true;
    if (m_status) m_status->OnLogWriteFailed(path);
  }
  DropOldestBeyondLimit();
}

void ChatLogFile::DropOldestBeyondLimit() {
  std::size_t total = UnwrittenBytes();
  while (total > kMaxHeldBytes) {
    std::string& text = m_held.empty() ? m_buffer : m_held.front().text;
    const std::size_t excess = total - kMaxHeldBytes;
    // Whole lines only: cut just after the first LF that removes enough.
    std::size_t cut = text.size();
    if (excess < text.size()) {
      const std::size_t lf = text.find('\n', excess - 1);
      if (lf != std::string::npos) cut = lf + 1;
    }
    text.erase(0, cut);
    total -= cut;
    if (text.empty() && !m_held.empty()) m_held.erase(m_held.begin());
    if (m_held.empty() && m_buffer.empty()) break;
  }
}

}  // namespace tarvo
