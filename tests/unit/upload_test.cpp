/*
 * Checks the upload path from end to end. TextModeReader splits raw bytes into lines under
 * text-mode rules. UploadTransfer opens a file or pasted text over an in-memory file system and
 * hands out one CR-ended line per NextLine step until it ends. The file also covers how
 * UploadProgress scales large sizes for the bar, and the helpers that build the title, caption,
 * messages and open-file filter. Each Upload test gets a fresh MemoryFileSystem and string table,
 * and calls Open before any NextLine.
 */
#include <gtest/gtest.h>

#include "core/upload/upload_reader.h"
#include "core/upload/upload_transfer.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/upload_memory_files.h"

namespace tarvo {
namespace {
using testing::MemoryFileSystem;
using testing::NativeStringTable;
using testing::Sj;

// Feeds the bytes through a TextModeReader that reads at most chunk bytes at a time, collecting
// every line until ReadLine reports the end.
std::vector<std::string> ReadAll(const std::string& data, std::size_t chunk) {
  MemoryReadFile file(data);
  TextModeReader reader(file, chunk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line)) lines.push_back(line);
  return lines;
}

TEST(UploadReader, FollowsTheTextModeRules) {
  using V = std::vector<std::string>;
  struct Case {
    std::string data;
    V lines;
  } cases[] = {
      {"a\r\nb\r\n", V{"a", "b"}},
      {"a\nb", V{"a", "b"}},  // the last line needs no line end
      {"", V{}},
      {"\n", V{""}},
      {"\r\n\r\n", V{"", ""}},
      {"a\r\r\nb", V{"a\r", "b"}},  // only the CR before LF goes
      {"a\rb\n", V{"a\rb"}},
      {"a\r", V{"a\r"}},
      {"ab\x1A"
       "cd\n",
       V{"ab"}},  // Ctrl+Z ends the file
      {"\x1A"
       "a\n",
       V{}},
      {"a\r\x1A\n", V{"a\r"}},
      {Sj("ソ\r\n表\n"), V{Sj("ソ"), Sj("表")}},
  };
  // Reads of 1, 2 or 3 bytes split CR/LF pairs and the Ctrl+Z cases across reads, so the reader
  // must carry a pending CR over to the next read; 4096 reads each case in one go.
  for (const auto& c : cases)
    for (std::size_t chunk : {1u, 2u, 3u, 4096u})  // CR and LF on either side of a read
      EXPECT_EQ(ReadAll(c.data, chunk), c.lines) << "chunk " << chunk;
}

class Upload : public ::testing::Test {
 protected:
  // The transfer starts in kOpening and sends nothing until Open succeeds.
  UploadTransfer Start(const std::string& path) { return UploadTransfer(fs, strings, path); }
  MemoryFileSystem fs;
  NativeStringTable strings;
};

TEST_F(Upload, SendsOneLinePerStepAndEndsAtTheStepAfterTheLast) {
  fs.files["C:\\up\\three.txt"] = "one\r\n\r\nthree";
  UploadTransfer s = Start("C:\\up\\three.txt");
  EXPECT_EQ(s.State(), UploadState::kOpening);
  auto opened = s.Open();
  ASSERT_TRUE(opened.opened);
  EXPECT_TRUE(opened.message.empty());
  EXPECT_EQ(s.State(), UploadState::kSending);
  EXPECT_TRUE(s.OnLineReceived());
  EXPECT_EQ(s.NextLine(), "one\r");
  EXPECT_EQ(s.NextLine(), "\r");  // an empty line goes as a lone CR
  EXPECT_EQ(s.NextLine(), "three\r");
  EXPECT_EQ(s.State(), UploadState::kSending);
  EXPECT_EQ(s.NextLine(), std::nullopt);
  EXPECT_EQ(s.State(), UploadState::kEnded);
  EXPECT_EQ(s.Result(), UploadResult::kOk);
  EXPECT_FALSE(s.OnLineReceived());
  EXPECT_EQ(s.NextLine(), std::nullopt);  // a step still queued does nothing
}

TEST_F(Upload, PastedLinesGoLikeAFileWithoutTouchingTheFiles) {
  UploadTransfer s = UploadTransfer::FromText(fs, strings, Sj("一行目\n\n三行目\n"));
  ASSERT_TRUE(s.Open().opened);
  EXPECT_TRUE(s.FromMemory());
  // The range is the byte count of the pasted text: two lines of three double-byte characters are
  // 6 bytes each, plus three LFs, giving 15.
  EXPECT_EQ(s.Progress().Range(), 15);
  EXPECT_EQ(s.NextLine(), Sj("一行目\r"));
  EXPECT_EQ(s.NextLine(), "\r");
  EXPECT_EQ(s.NextLine(), Sj("三行目\r"));
  EXPECT_EQ(s.NextLine(), std::nullopt);
  EXPECT_EQ(s.Result(), UploadResult::kOk);
  // Once the last line is taken the bar is shown full, whatever the counted position.
  EXPECT_EQ(s.Progress().BarPosition(), s.Progress().BarRange());
  EXPECT_TRUE(fs.files.empty());
}

TEST_F(Upload, EmptyFileEndsAtTheFirstStep) {
  fs.files["e.txt"] = "";
  UploadTransfer s = Start("e.txt");
  ASSERT_TRUE(s.Open().opened);
  EXPECT_EQ(s.NextLine(), std::nullopt);
  EXPECT_EQ(s.Result(), UploadResult::kOk);
}

TEST_F(Upload, MissingOrUnopenableFileEndsWithItsMessage) {
  fs.files["C:\\x\\locked.txt"] = "a\n";
  fs.locked.insert("C:\\x\\locked.txt");
  struct Case {
    std::string path, message;
  } cases[] = {
      {"C:\\x\\gone.txt", Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ C:\\x\\gone.txt が見つかりません。")},
      {"C:\\x\\locked.txt", Sj("ｱｯﾌﾟﾛｰﾄﾞﾌｧｲﾙ C:\\x\\locked.txt のｵｰﾌﾟﾝに失敗しました。")},
  };
  for (const auto& c : cases) {
    UploadTransfer s = Start(c.path);
    auto outcome = s.Open();
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(s.State(), UploadState::kEnded);
    // A file that cannot be opened ends as kCancel, while a user's Cancel ends as kOk.
    EXPECT_EQ(s.Result(), UploadResult::kCancel);
    EXPECT_EQ(s.NextLine(), std::nullopt);
  }
}

TEST_F(Upload, CancelEndsLikeAFinishedUpload) {
  fs.files["c.txt"] = "a\nb\nc\n";
  UploadTransfer s = Start("c.txt");
  ASSERT_TRUE(s.Open().opened);
  EXPECT_EQ(s.NextLine(), "a\r");
  s.Cancel();
  EXPECT_EQ(s.State(), UploadState::kEnded);
  EXPECT_EQ(s.Result(), UploadResult::kOk);
  EXPECT_EQ(s.NextLine(), std::nullopt);
}

TEST_F(Upload, ProgressCountsLinePlusOneAgainstTheFileSize) {
  fs.files["crlf.txt"] = "ab\r\ncd\r\n";  // 8 bytes
  UploadTransfer s = Start("crlf.txt");
  ASSERT_TRUE(s.Open().opened);
  while (s.NextLine()) {
  }
  EXPECT_EQ(s.Progress().Range(), 8);
  // Each line counts its length plus one: "ab" and "cd" give 3 + 3 = 6 of 8 bytes, because the CR
  // of each CRLF is not counted.
  EXPECT_EQ(s.Progress().Position(), 6);  // a little short of the full bar

  fs.files["noend.txt"] = "ab";
  UploadTransfer t = Start("noend.txt");
  ASSERT_TRUE(t.Open().opened);
  t.NextLine();
  // "ab" without a line end counts 2 + 1 = 3, one past the 2-byte range, yet the bar stops at its
  // range.
  EXPECT_EQ(t.Progress().Position(), 3);
  EXPECT_EQ(t.Progress().BarPosition(), t.Progress().BarRange());  // never past the end
}

TEST_F(Upload, AnUndeliveredLineComesAgainAtTheNextStep) {
  fs.files["r.txt"] = "a\nb\n";
  UploadTransfer s = Start("r.txt");
  ASSERT_TRUE(s.Open().opened);
  std::optional<std::string> line = s.NextLine();
  ASSERT_EQ(line, "a\r");
  s.Undelivered(*line);
  EXPECT_TRUE(s.HasUndelivered());
  EXPECT_EQ(s.NextLine(), "a\r");  // again, and counted once
  EXPECT_FALSE(s.HasUndelivered());
  // The resent "a" counts only once: 1 byte plus one for its end gives 2.
  EXPECT_EQ(s.Progress().Position(), 2);
  EXPECT_EQ(s.NextLine(), "b\r");
  s.Undelivered("b\r");
  s.Cancel();  // a cancelled upload forgets it
  EXPECT_FALSE(s.HasUndelivered());
  EXPECT_EQ(s.NextLine(), std::nullopt);
}

TEST_F(Upload, BinaryBytesAndLongLinesGoThroughWithoutZeroBytes) {
  std::string bin("x\0y\x01\xff\x81", 6);
  std::string longLine(1 << 20, 'L');
  fs.files["b.bin"] = bin + "\n" + longLine;
  UploadTransfer s = Start("b.bin");
  ASSERT_TRUE(s.Open().opened);
  // The zero byte is left out of the sent line, while the other binary bytes go through unchanged.
  EXPECT_EQ(s.NextLine(), std::string("xy\x01\xff\x81\r"));
  EXPECT_EQ(s.NextLine(), longLine + "\r");
  EXPECT_EQ(s.NextLine(), std::nullopt);
  // The zero byte still counts: six binary bytes plus the LF give 7, and the long line adds its
  // length plus one.
  EXPECT_EQ(s.Progress().Position(), 7 + (1 << 20) + 1);  // the file's bytes as they were read
}

// A range beyond int is scaled down with its position, keeping their ratio: 0x100000000 becomes
// 0x40000000 and its half becomes 0x20000000. A negative range gives an empty bar.
TEST(UploadProgress, LargeFilesGetAFullRange) {
  struct Case {
    std::int64_t range, position;
    int barRange, barPosition;
  } cases[] = {
      {70000, 35000, 70000, 35000},
      {0x7FFFFFFF, 10, 0x7FFFFFFF, 10},
      {0x100000000LL, 0x80000000LL, 0x40000000, 0x20000000},  // 4 GiB, halfway
      {-1, 5, 0, 0},
  };
  for (const auto& c : cases) {
    UploadProgress p;
    p.SetRange(c.range);
    p.Advance(c.position);
    EXPECT_EQ(p.BarRange(), c.barRange) << c.range;
    EXPECT_EQ(p.BarPosition(), c.barPosition) << c.range;
  }
}

TEST(UploadTexts, TitleCaptionAndMessage) {
  struct Case {
    std::string path, title;
  } cases[] = {
      {"C:\\dir\\up.txt", "up.txt"},
      {Sj("C:\\ソ.txt"), Sj("ソ.txt")},  // the trail byte of ソ is a backslash byte
      {Sj("D:\\表\\ソ"), Sj("ソ")},
      {"a/b.txt", "b.txt"},
      {"C:x.txt", "x.txt"},
      {"plain", "plain"},
  };
  // The title is what follows the last backslash, slash or drive colon. A Shift-JIS trail byte
  // equal to the backslash byte must not be taken for a separator.
  for (const auto& c : cases) EXPECT_EQ(UploadFileTitle(c.path), c.title) << testing::Utf8(c.path);
  EXPECT_EQ(FormatUploadCaption(Sj("ﾌｧｲﾙ \"%s\" をｱｯﾌﾟﾛｰﾄﾞしています。"), "C:\\d\\a.txt"),
            Sj("ﾌｧｲﾙ \"a.txt\" をｱｯﾌﾟﾛｰﾄﾞしています。"));
  EXPECT_EQ(FormatMessage1("x %1 y %1", "P"), "x P y P");
  // Each %1 is replaced in a single pass over the pattern, so text that came from the argument is
  // never scanned again.
  EXPECT_EQ(FormatMessage1("%1%", "%1"), "%1%");  // the argument is not expanded again
}

TEST(UploadTexts, OpenFileFilterFromTheDocumentString) {
  using namespace std::string_literals;
  const std::string all = Sj("すべてのﾌｧｲﾙ (*.*)");
  // The document string is split at newlines. Its fourth and fifth fields give the filter's name
  // and extension, which become name, NUL, "*" plus extension, NUL, before the all-files entry.
  // The whole list ends with a double NUL.
  EXPECT_EQ(UploadFileFilter(Sj("Tarvo95\n\nTarvo\nﾃｷｽﾄﾌｧｲﾙ (*.txt)\n.txt\nTarvo.Document"), all),
            Sj("ﾃｷｽﾄﾌｧｲﾙ (*.txt)") + "\0*.txt\0"s + all + "\0*.*\0\0"s);
  // Without a filter in the document string only "all files" is offered.
  EXPECT_EQ(UploadFileFilter("Tarvo95\n\nTarvo", all), all + "\0*.*\0\0"s);
  // Even with an empty all-files name, the *.* pattern and the closing double NUL are still
  // produced.
  EXPECT_EQ(UploadFileFilter("", ""), "\0*.*\0\0"s);
}

}  // namespace
}  // namespace tarvo
