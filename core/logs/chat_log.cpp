#include "core/logs/chat_log.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/logs/log_status.h"
#include "core/platform/file_system.h"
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

void LogText::Clear() {
  m_size = 0;
  // A batch held through a long failure should not keep its memory once it is gone.
  if (m_bytes.size() > (1u << 16)) std::string().swap(m_bytes);
}

void LogText::Grow(std::size_t n) {
  m_bytes.resize(std::max({m_bytes.size() * 2, m_size + n, 2 * ChatLogFile::kBatchBytes}));
}

void LogText::Append(std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
}

void LogText::EraseFront(std::size_t n) {
  n = std::min(n, m_size);
  std::memmove(m_bytes.data(), m_bytes.data() + n, m_size - n);
  m_size -= n;
}

std::size_t ChatLogFile::UnwrittenBytes() const {
  std::size_t n = m_buffer.Size();
  for (const Held& h : m_held) n += h.text.size();
  return n;
}

// The file is a text file: every LF goes out as CR LF whatever the platform. The buffer holds
// the bytes as they go to the file, so a write (or a retry of a held batch) is a plain copy.
void ChatLogFile::AppendText(std::string_view text, LineTime time) {
  for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(lf + 1)) {
    AppendTime(time);
    m_buffer.Append(text.substr(0, lf));
    m_buffer.Append("\r\n");
  }
  AppendTime(time);
  m_buffer.Append(text);
}

void ChatLogFile::Start(std::string path, std::string_view startLine) {
  m_path = std::move(path);
  m_buffer.Clear();
  m_bPieceOpen = false;
  AppendText(startLine);
  m_flushAt = kBatchBytes;
}

void ChatLogFile::AppendPiece(std::string_view piece, LineTime time) {
  if (!m_bPieceOpen) AppendTime(time);
  m_buffer.Append(piece);
  m_bPieceOpen = true;
  if (m_buffer.Size() >= m_flushAt) FlushBatch();
}

void ChatLogFile::EndPiece() {
  if (!m_bPieceOpen) return;
  m_buffer.Append("\r\n");
  m_bPieceOpen = false;
}

void ChatLogFile::Append(std::string_view line, LineTime time) {
  EndPiece();
  // A chat line holds no LF (it was cut at one); other text has each LF written as CR LF.
  if (line.empty() || !std::memchr(line.data(), '\n', line.size())) {
    AppendLine(line, time);
    return;
  }
  AppendText(line, time);
  m_buffer.Append("\r\n");
  if (m_buffer.Size() >= m_flushAt) FlushBatch();
}

void ChatLogFile::FlushBatch() {
  if (Flush()) {
    m_flushAt = kBatchBytes;
  } else {
    // Try again once another batch has come together, not at every line.
    m_flushAt = m_buffer.Size() + kBatchBytes;
  }
}

void ChatLogFile::End(std::string_view endLine) {
  if (!IsOpen()) return;
  EndPiece();
  AppendText(endLine);
  if (!Flush()) {
    m_held.push_back({m_path, std::string(m_buffer.View())});
    m_buffer.Clear();
  }
  m_path.clear();
  m_flushAt = kBatchBytes;
}

std::size_t ChatLogFile::WriteOut(const std::string& path, std::string_view text) {
  const std::size_t written = std::min(m_files.Append(path, text), text.size());
  if (written == text.size() && m_failing) {
    m_failing = false;
    if (m_status) m_status->OnLogWriteRecovered(path);
  }
  return written;
}

bool ChatLogFile::Flush() {
  while (!m_held.empty()) {
    Held& held = m_held.front();
    const std::size_t written = WriteOut(held.path, held.text);
    if (written < held.text.size()) {
      // What reached the file stays there; only the rest is tried again.
      held.text.erase(0, written);
      Failed(held.path);
      return false;
    }
    m_held.erase(m_held.begin());
  }
  if (m_buffer.Empty()) return true;
  const std::size_t written = WriteOut(m_path, m_buffer.View());
  if (written < m_buffer.Size()) {
    m_buffer.EraseFront(written);
    Failed(m_path);
    return false;
  }
  m_buffer.Clear();
  return true;
}

void ChatLogFile::Tick(std::int64_t nowSeconds) {
  if (UnwrittenBytes() == 0) {
    m_bWaiting = false;
    return;
  }
  // A clock set back must not hold the text for the difference.
  if (!m_bWaiting || nowSeconds < m_nWaitingSince) {
    m_bWaiting = true;
    m_nWaitingSince = nowSeconds;
    return;
  }
  if (nowSeconds - m_nWaitingSince < kMaxWaitSeconds) return;
  if (IsOpen()) {
    FlushBatch();
  } else {
    Flush();
  }
  m_bWaiting = UnwrittenBytes() != 0;
  m_nWaitingSince = nowSeconds;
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
    const bool fromHeld = !m_held.empty();
    const std::string_view text = fromHeld ? std::string_view(m_held.front().text) : Buffer();
    const std::size_t excess = total - kMaxHeldBytes;
    // Whole lines only: cut just after the first LF that removes enough.
    std::size_t cut = text.size();
    if (excess < text.size()) {
      const std::size_t lf = text.find('\n', excess - 1);
      if (lf != std::string_view::npos) cut = lf + 1;
    }
    total -= cut;
    if (fromHeld) {
      m_held.front().text.erase(0, cut);
      if (m_held.front().text.empty()) m_held.erase(m_held.begin());
    } else {
      m_buffer.EraseFront(cut);
      if (m_buffer.Empty()) break;
    }
  }
}

}  // namespace tarvo
