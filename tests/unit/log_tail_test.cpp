#include "core/logs/log_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;
using V = std::vector<std::string>;

// A file that counts what is read from it, may refuse to move, and may fail to read the bytes
// before an offset.
class TestFile : public MemoryReadFile {
 public:
  explicit TestFile(std::string data) : MemoryReadFile(data), m_nSize(data.size()) {}
  std::size_t Read(char* buffer, std::size_t n) override {
    if (m_nPos < failBelow) return 0;
    const std::size_t got = MemoryReadFile::Read(buffer, n);
    m_nPos += got;
    read += got;
    return got;
  }
  bool Seek(std::uint64_t offset) override {
    if (!seekable || !MemoryReadFile::Seek(offset)) return false;
    m_nPos = offset;
    return true;
  }
  std::int64_t Size() const override { return sizeKnown ? static_cast<std::int64_t>(m_nSize) : -1; }

  std::size_t read = 0;
  bool seekable = true;
  bool sizeKnown = true;
  std::uint64_t failBelow = 0;

 private:
  std::size_t m_nSize;
  std::uint64_t m_nPos = 0;
};

// The lines of a text read from the front: cut at LF, a CR before the LF taken off with it, a
// last line without a line end kept.
V ForwardLines(const std::string& text) {
  V lines;
  std::size_t from = 0;
  for (std::size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1) {
    std::string line = text.substr(from, lf - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

V LastOf(const V& lines, std::size_t n) {
  return V(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

// Every piece size, so that the seams fall everywhere: inside two-byte characters (among them
// ones whose second byte is 0x5C or 0x7C), between CR and LF, on empty lines; and every count,
// from none to more than the file holds. The pieces are of one size, or begin at a guess from
// the count and grow.
TEST(LogTail, GivesTheLastLinesWhereverThePiecesAreCut) {
  const std::string body = Sj("  12  TALK   ABC12345 表示 > ソフトの能力\r\n") + "\r\n" +
                           Sj("ｶﾞﾝﾀﾞﾑ|LF only\n") + "a CR\rinside\r\n" + "\n" + Sj("十分ですね");
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"ends with CR LF", body + "\r\n"},
      {"ends with LF", body + "\n"},
      {"last line without a line end", body},
      {"last line ends in a lone CR", body + "\r"},
      {"starts with an empty line", "\r\n" + body + "\r\n"},
      {"one line without a line end", Sj("表")},
      {"only a line end", "\r\n"},
  };
  for (const auto& f : files) {
    const V all = ForwardLines(f.text);
    for (std::size_t piece = 1; piece <= f.text.size() + 1; ++piece) {
      for (std::size_t count = 0; count <= all.size() + 1; ++count) {
        for (const bool growing : {false, true}) {
          SCOPED_TRACE(std::string(f.name) + ", pieces of " + std::to_string(piece) +
                       (growing ? " a line, growing" : "") + ", " + std::to_string(count) +
                       " lines");
          TestFile file(f.text);
          LogTailLimits limits;
          limits.pieceBytes = growing ? f.text.size() : piece;
          limits.lineBytesGuess = growing ? piece : f.text.size();
          const LogTail tail = ReadLastLines(file, count, limits);
          EXPECT_EQ(tail.end, LogTailEnd::kRead);
          ASSERT_EQ(tail.lines, LastOf(all, count));
        }
      }
    }
  }
}

// Only the pieces that hold the lines asked for are read, however long the file.
TEST(LogTail, ReadsOnlyTheEndOfALongFile) {
  const std::string line = Sj("  12  TALK   ABC12345 ハンドル > こんばんは\r\n");
  std::string text;
  for (int k = 0; k < 20000; ++k) text += line;
  const V all = ForwardLines(text);
  for (const std::size_t count : {1, 100, 1000}) {
    SCOPED_TRACE(std::to_string(count) + " lines");
    TestFile file(text);
    const LogTail tail = ReadLastLines(file, count);
    EXPECT_EQ(tail.lines, LastOf(all, count));
    EXPECT_LE(file.read,
              std::max<std::size_t>(count * line.size() * 2, LogTailLimits{}.pieceBytes));
  }
}

TEST(LogTail, AnEmptyOrMissingFileGivesNoLines) {
  MemoryFileSystem files;
  files.Files()["empty.log"] = "";
  const LogTail empty = ReadLastLines(files, "empty.log", 100);
  EXPECT_EQ(empty.end, LogTailEnd::kRead);
  EXPECT_TRUE(empty.lines.empty());
  const LogTail missing = ReadLastLines(files, "missing.log", 100);
  EXPECT_EQ(missing.end, LogTailEnd::kNoFile);
  EXPECT_TRUE(missing.lines.empty());
}

// A line longer than the bound keeps its front up to the bound, never half a character of it,
// whatever pieces it is read in; a CR LF just past the bound still ends it.
TEST(LogTail, ALongLineIsCutAtACharacterBoundary) {
  const struct {
    std::string line;
    std::string kept;
  } cases[] = {
      {"abcdefgh", "abcdef"},
      {Sj("abcde表gh"), "abcde"},      // the character across the bound goes whole
      {Sj("abcd表gh"), Sj("abcd表")},  // and one that ends on it stays
      {"abcdef\r", "abcdef"},          // the line end after exactly the bound
      {"abcde\r\r", "abcde\r"},        // a CR inside the line is its text
  };
  for (const auto& c : cases) {
    for (std::size_t piece = 1; piece <= 12; ++piece) {
      SCOPED_TRACE(testing::Utf8(c.line) + ", pieces of " + std::to_string(piece));
      TestFile file("first\r\n" + c.line + "\nlast\r\n");
      LogTailLimits limits;
      limits.pieceBytes = piece;
      limits.maxLineBytes = 6;
      const LogTail tail = ReadLastLines(file, 5, limits);
      ASSERT_EQ(tail.lines, (V{"first", c.kept, "last"}));
    }
  }
}

// Reading that stops part way gives the newest whole lines read before, and says why; the line
// it stopped in is left out, since its front was never read.
TEST(LogTail, ReadingStoppedPartWayGivesTheWholeLinesReadBefore) {
  const std::string text = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";  // "three" at 10 .. 16
  LogTailLimits limits;
  limits.pieceBytes = 4;
  {
    SCOPED_TRACE("a read error in the middle of the third line");
    TestFile file(text);
    file.failBelow = 12;  // the piece of bytes 9 .. 12 fails
    const LogTail tail = ReadLastLines(file, 10, limits);
    EXPECT_EQ(tail.end, LogTailEnd::kReadFailed);
    EXPECT_EQ(tail.lines, (V{"four", "five"}));
  }
  {
    SCOPED_TRACE("no more than the scan bound read");
    TestFile file(text);
    limits.maxScanBytes = 16;
    const LogTail tail = ReadLastLines(file, 10, limits);
    EXPECT_EQ(tail.end, LogTailEnd::kScanLimit);
    EXPECT_EQ(tail.lines, (V{"four", "five"}));
    EXPECT_EQ(file.read, 16u);
  }
  {
    SCOPED_TRACE("a file that cannot move past its first piece");
    TestFile file(text);
    file.seekable = false;
    limits.maxScanBytes = 1 << 20;
    EXPECT_EQ(ReadLastLines(file, 10, limits).end, LogTailEnd::kReadFailed);
    limits.pieceBytes = 4096;  // the whole file in the one piece it starts with
    EXPECT_EQ(ReadLastLines(file, 10, limits).lines, ForwardLines(text));
  }
  {
    SCOPED_TRACE("a file that cannot tell its size");
    TestFile file(text);
    file.sizeKnown = false;
    const LogTail tail = ReadLastLines(file, 10, limits);
    EXPECT_EQ(tail.end, LogTailEnd::kReadFailed);
    EXPECT_TRUE(tail.lines.empty());
  }
}

}  // namespace
}  // namespace tarvo
