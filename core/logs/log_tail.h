// The last lines of a log file, read from its end backwards a piece at a time, so that what it
// costs depends on the lines asked for and not on the size of the file: a log of a whole
// evening opens as fast as one begun a minute ago.
//
// Lines are cut only at LF, which is never the second byte of a Shift-JIS character, so a piece
// may begin or end anywhere (inside a two-byte character, between CR and LF) without a line
// being cut wrongly. A line ends at CR LF or at LF alone; a last line without a line end still
// counts as a line (the log may have been stopped in the middle of one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class IFileSystem;
class IReadFile;

struct LogTailLimits {
  // The largest piece read at once. The first is the lines asked for times lineBytesGuess (a
  // chat line with its head is rarely longer), so that a few lines cost a small read.
  std::size_t pieceBytes = 1 << 16;
  std::size_t lineBytesGuess = 128;
  // A longer line keeps its first bytes up to this, cut at a character boundary, so that memory
  // stays within the lines asked for times this whatever the file holds.
  std::size_t maxLineBytes = 1 << 16;
  // No more than this is read from the end: a line that begins further back (in a file that is
  // no chat log, or one line of megabytes) is left out with all before it.
  std::uint64_t maxScanBytes = 1 << 24;
};

// How the reading ended. Whatever the end, the lines given are whole lines of the file (cut at
// maxLineBytes), the newest ones, in the file's order: a reader stopped part way leaves out only
// the line it was in and the older ones.
enum class LogTailEnd {
  kRead,        // the lines asked for, or every line of a file that holds fewer (none when empty)
  kNoFile,      // the file could not be opened (most often: no log yet today); no lines
  kReadFailed,  // the file could not be read (or moved in) part way; the lines read before
  kScanLimit,   // maxScanBytes were read before the lines asked for were found
};

struct LogTail {
  std::vector<std::string> lines;  // oldest first, without their line ends
  LogTailEnd end = LogTailEnd::kRead;
};

// The last count lines of the file. A file that cannot tell its size, or cannot move to a piece
// other than its first, gives kReadFailed.
LogTail ReadLastLines(IReadFile& file, std::size_t count, const LogTailLimits& limits = {});
// The same for the file at path.
LogTail ReadLastLines(IFileSystem& files, const std::string& path, std::size_t count,
                      const LogTailLimits& limits = {});

}  // namespace tarvo
