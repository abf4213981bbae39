#include "core/logs/log_tail.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/platform/file_system.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

// The last LF among the n bytes at p, or npos. Eight bytes are looked at together: every byte
// of the lines asked for is passed over once, and most of them are no LF.
std::size_t LastLf(const char* p, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  constexpr std::uint64_t kLfs = kOnes * '\n';
  for (; n >= 8; n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p + n - 8, 8);
    const std::uint64_t x = word ^ kLfs;  // a zero byte where an LF was
    if ((x - kOnes) & ~x & kHighBits) break;
  }
  while (n > 0) {
    if (p[--n] == '\n') return n;
  }
  return std::string_view::npos;
}

// Lines found from the end of a text handed over a piece at a time, each piece the bytes just
// before the last one. The line being found keeps its bytes only up to a bound, from its front:
// a line that goes on for megabytes costs the bound, not its length.
class BackwardLines {
 public:
  BackwardLines(std::size_t count, std::size_t maxLineBytes)
      : m_nCount(count), m_nMaxLine(maxLineBytes), m_nKeep(maxLineBytes + 1) {
    m_newestFirst.reserve(std::min<std::size_t>(count, 1024));
  }

  // True once the lines asked for are found.
  bool Take(std::string_view piece) {
    std::size_t end = piece.size();
    while (end > 0) {
      const std::size_t at = LastLf(piece.data(), end);
      if (at == std::string_view::npos) break;
      EndLine(piece.substr(at + 1, end - at - 1));
      if (m_newestFirst.size() == m_nCount) return true;
      end = at;
    }
    Hold(piece.substr(0, end));
    return false;
  }

  // The start of the text: what is held is its first line.
  void AtStart() { EndLine({}); }

  std::vector<std::string> Lines() {
    std::reverse(m_newestFirst.begin(), m_newestFirst.end());
    return std::move(m_newestFirst);
  }

 private:
  // Puts bytes in front of what is held of the line, keeping its first m_nKeep bytes.
  void Hold(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() >= m_nKeep) {
      m_bCut = m_bCut || bytes.size() > m_nKeep || !m_held.empty();
      m_held.assign(bytes.substr(0, m_nKeep));
      return;
    }
    m_held.insert(0, bytes);
    if (m_held.size() > m_nKeep) {
      m_held.resize(m_nKeep);
      m_bCut = true;
    }
  }

  // The line's beginning is found: head is its front, the held bytes the rest.
  void EndLine(std::string_view head) {
    // The text ends in LF (or is empty): after it there is no line.
    if (!m_bHasLf && head.empty() && m_held.empty()) {
      m_bHasLf = true;
      return;
    }
    std::string_view line = head;
    if (!m_held.empty()) {
      Hold(head);
      line = m_held;
    }
    // Only a CR before the LF is a line end; the last line's own CR, if any, is its text.
    if (m_bHasLf && !m_bCut && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (m_bCut || line.size() > m_nMaxLine)
      line = line.substr(0, FloorCharBoundary(line, m_nMaxLine));
    m_newestFirst.emplace_back(line);
    m_held.clear();
    m_bCut = false;
    m_bHasLf = true;
  }

  const std::size_t m_nCount;
  const std::size_t m_nMaxLine;
  // One byte more than a line keeps: a line of exactly the bound followed by CR is still told
  // from a longer one.
  const std::size_t m_nKeep;
  std::vector<std::string> m_newestFirst;
  std::string m_held;     // the line's bytes after the pieces still to come, its front only
  bool m_bCut = false;    // bytes of the line after the held ones were let go
  bool m_bHasLf = false;  // the line being found ends in LF: all but the text's last one do
};

}  // namespace

LogTail ReadLastLines(IReadFile& file, std::size_t count, const LogTailLimits& limits) {
  LogTail tail;
  if (count == 0) return tail;
  const std::int64_t size = file.Size();
  if (size < 0) {
    tail.end = LogTailEnd::kReadFailed;
    return tail;
  }
  const std::uint64_t total = static_cast<std::uint64_t>(size);
  const std::size_t largest = std::max<std::size_t>(limits.pieceBytes, 1);
  // The first piece is about what the lines asked for take; a file of longer lines is read on
  // in pieces twice as large each time.
  const std::uint64_t guess = std::min<std::uint64_t>(count, largest) * limits.lineBytesGuess;
  std::size_t pieceBytes = static_cast<std::size_t>(
      std::min<std::uint64_t>({largest, std::max<std::uint64_t>(guess, 1), total}));
  std::unique_ptr<char[]> piece(new char[pieceBytes]);
  BackwardLines lines(count, limits.maxLineBytes);
  std::uint64_t pos = total;  // the bytes from here to the end have been taken
  bool found = false;
  for (bool first = true; !found && pos > 0; first = false) {
    const std::uint64_t scanned = total - pos;
    if (scanned >= limits.maxScanBytes) {
      tail.end = LogTailEnd::kScanLimit;
      break;
    }
    if (!first && pieceBytes < largest) {
      pieceBytes = std::min(2 * pieceBytes, largest);
      piece.reset(new char[pieceBytes]);
    }
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>({pieceBytes, pos, limits.maxScanBytes - scanned}));
    const std::uint64_t from = pos - n;
    // A file that cannot move is still read when the one piece it needs is where it starts.
    if (!file.Seek(from) && !(from == 0 && pos == total)) {
      tail.end = LogTailEnd::kReadFailed;
      break;
    }
    // Fewer bytes than the size promised: an error, or a file cut short since.
    if (file.Read(piece.get(), n) != n) {
      tail.end = LogTailEnd::kReadFailed;
      break;
    }
    pos = from;
    found = lines.Take(std::string_view(piece.get(), n));
  }
  if (!found && pos == 0) lines.AtStart();
  tail.lines = lines.Lines();
  return tail;
}

LogTail ReadLastLines(IFileSystem& files, const std::string& path, std::size_t count,
                      const LogTailLimits& limits) {
  const std::unique_ptr<IReadFile> file = files.OpenRead(path);
  if (!file) return {{}, LogTailEnd::kNoFile};
  return ReadLastLines(*file, count, limits);
}

}  // namespace tarvo
