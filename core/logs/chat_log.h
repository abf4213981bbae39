// The chat log file: text collected in memory and appended to the period's file in batches, the
// file opened only for the moment of each write. A batch that cannot be written is held and goes
// out with the next attempt, so a missing folder or a full disk loses nothing until the held
// text passes kMaxHeldBytes; what part of a batch did reach the file is never written again.
// A quiet chat still reaches the disk within seconds: text that has waited kMaxWaitSeconds goes
// out at the next tick even below a batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/line_time.h"
#include "core/text/time_format.h"

namespace tarvo {

class IFileSystem;
class ILogStatus;

// Drive and directory of a folder setting: everything up to its last path separator (a drive
// alone when it has none). Text after the last separator is a file name and is not used.
std::string_view LogFolderPart(std::string_view folder);

// The file name for a period that starts at t: the name pattern formatted with t, a dot and the
// extension unless the extension is empty or already begins with a dot, made safe so that it
// always names a file inside the folder.
std::string LogFileName(std::string_view namePattern, std::string_view ext, const LocalTime& t);

// The open period's text as it goes to the file. Appending a line is the hot path of logging:
// the bytes live in a string kept sized ahead of the text and are filled by copying, with the
// text's length kept apart.
class LogText {
 public:
  std::string_view View() const { return std::string_view(m_bytes.data(), m_size); }
  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }
  void Clear();
  // Room for n more bytes at the end of the text; returns where they go.
  char* Extend(std::size_t n) {
    if (m_bytes.size() - m_size < n) Grow(n);
    char* at = m_bytes.data() + m_size;
    m_size += n;
    return at;
  }
  void Append(std::string_view bytes);
  void EraseFront(std::size_t n);

 private:
  void Grow(std::size_t n);

  std::string m_bytes;
  std::size_t m_size = 0;
};

class ChatLogFile {
 public:
  static constexpr std::size_t kBatchBytes = 4096;
  static constexpr std::size_t kMaxHeldBytes = 1 << 20;
  static constexpr std::int64_t kMaxWaitSeconds = 5;

  explicit ChatLogFile(IFileSystem& files) : m_files(files) {}

  void SetStatus(ILogStatus* status) { m_status = status; }

  // Opens a period: the buffer begins with its start line.
  void Start(std::string path, std::string_view startLine);
  // A time other than kNoLineTime puts "HH:MM:SS" and a tab in front of a line (of each line of
  // a text with LFs); a line that comes in pieces gets it once, before its first piece.

  // One logged line; an LF is added. Writes when the batch is full.
  void Append(std::string_view line, LineTime time = kNoLineTime);
  // The same for a line that holds no LF (a chat line, cut at its LF): copied with its CR LF.
  // It ends a line begun with AppendPiece.
  void AppendLine(std::string_view line, LineTime time = kNoLineTime) {
    const std::size_t prefix = time != kNoLineTime && !m_bPieceOpen ? kLogTimePrefixBytes : 0;
    m_bPieceOpen = false;
    char* at = m_buffer.Extend(prefix + line.size() + 2);
    if (prefix) {
      WriteTime(time, at);
      at += prefix;
    }
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    if (m_buffer.Size() >= m_flushAt) FlushBatch();
  }
  // The front of a chat line that is still coming (no LF in it), copied as it is: the line goes
  // on with more pieces and ends with AppendLine. Any other line, or the period's end, ends it
  // first, so that it never runs into theirs.
  void AppendPiece(std::string_view piece, LineTime time = kNoLineTime);
  // Adds the end line, writes, and closes the period. Nothing when no period is open.
  void End(std::string_view endLine);
  // The clock's seconds (any steady count: only differences matter), given after text was
  // logged and now and then while the chat is quiet. Writes what has waited kMaxWaitSeconds; a
  // write that fails is tried again after as long.
  void Tick(std::int64_t nowSeconds);

  bool IsOpen() const { return !m_path.empty(); }
  const std::string& Path() const { return m_path; }
  // The open period's text not yet written, as it goes to the file (LF written as CR LF).
  std::string_view Buffer() const { return m_buffer.View(); }
  // Text not yet in a file: the open period's buffer and what closed periods could not write.
  std::size_t UnwrittenBytes() const;

 private:
  struct Held {
    std::string path;
    std::string text;
  };

  // Appends text with each LF as CR LF, each line after the time unless it is kNoLineTime.
  void AppendText(std::string_view text, LineTime time = kNoLineTime);
  void AppendTime(LineTime time) {
    if (time != kNoLineTime) WriteTime(time, m_buffer.Extend(kLogTimePrefixBytes));
  }
  // The lines of a block share their time: it is formatted once and copied for each.
  void WriteTime(LineTime time, char* at) {
    if (time != m_prefixTime) {
      WriteLogTimePrefix(time, m_prefix);
      m_prefixTime = time;
    }
    std::memcpy(at, m_prefix, kLogTimePrefixBytes);
  }
  // Appends text to the file; returns how many bytes from its start reached it.
  std::size_t WriteOut(const std::string& path, std::string_view text);
  // Writes held text of closed periods, then the buffer; false at the first failure.
  bool Flush();
  // Flush for a full batch: on a failure the next try waits for another batch.
  void FlushBatch();
  void Failed(const std::string& path);
  void DropOldestBeyondLimit();
  void EndPiece();

  IFileSystem& m_files;
  ILogStatus* m_status = nullptr;
  std::string m_path;
  LogText m_buffer;
  std::vector<Held> m_held;  // closed periods whose last write failed, oldest first
  std::size_t m_flushAt = kBatchBytes;
  bool m_failing = false;
  bool m_bPieceOpen = false;            // the text ends inside a chat line begun with AppendPiece
  bool m_bWaiting = false;              // unwritten text has been seen by Tick
  std::int64_t m_nWaitingSince = 0;     // the tick that first saw it
  LineTime m_prefixTime = kNoLineTime;  // the time m_prefix holds
  char m_prefix[kLogTimePrefixBytes] = {};
};

}  // namespace tarvo
