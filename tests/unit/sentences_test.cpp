#include "core/input/sentences.h"

#include <gtest/gtest.h>

#include "core/lists/list_common.h"
#include "core/settings/profile.h"
#include "core/upload/upload_reader.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/upload_memory_files.h"

namespace tarvo {
namespace {
using testing::MemoryFileSystem;
using testing::Sj;

std::string NumberedLines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line" + std::to_string(i) + "\r\n";
  return s;
}

TEST(Sentences, ReadsNonEmptyLinesAmongTheFirstHundred) {
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  } cases[] = {
      {Sj("こんにちは\r\n\r\nまた\\r\r\n"), {Sj("こんにちは"), Sj("また\\r")}},
      {"no end", {"no end"}},
      {"a\x1A"
       "b\r\n",
       {"a"}},  // Ctrl+Z ends a text file
      {"", {}},
      {std::string(50, '\n') + NumberedLines(1, 100),
       [] {
         std::vector<std::string> v;  // the empty lines count toward the hundred
         for (int i = 1; i <= 50; ++i) v.push_back("line" + std::to_string(i));
         return v;
       }()},
  };
  for (const auto& c : cases) {
    MemoryReadFile file(c.file);
    EXPECT_EQ(ReadSentenceLines(file), c.lines) << testing::Utf8(c.file).substr(0, 40);
  }
  MemoryReadFile many(NumberedLines(1, 150));
  std::vector<std::string> lines = ReadSentenceLines(many);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), "line100");
}

TEST(Sentences, MissingOrUnreadableFileIsReported) {
  MemoryFileSystem fs;
  fs.files["dir/Sentence.txt"] = "x\n";
  fs.files["dir/locked.txt"] = "x\n";
  fs.locked.insert("dir/locked.txt");
  EXPECT_EQ(SentenceFilePath("dir/"), "dir/Sentence.txt");
  EXPECT_TRUE(ReadSentences(fs, "dir/Sentence.txt").opened);
  EXPECT_FALSE(ReadSentences(fs, "dir/none.txt").opened);
  EXPECT_FALSE(ReadSentences(fs, "dir/locked.txt").opened);
  SentencePicker picker;
  EXPECT_FALSE(picker.Open(fs, "dir/none.txt", MemoryProfile(), "Dialog x"));
}

TEST(Sentences, SavedIndexSelectsItsLineOrTheFirst) {
  struct Case {
    int saved, count, expected;
  } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {50, 3, 0}, {-1, 3, -1}, {0, 0, -1}, {-1, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(InitialSentenceSelection(c.saved, c.count), c.expected) << c.saved << "/" << c.count;
}

TEST(Sentences, PickerChoosesAndRemembersTheSelection) {
  MemoryFileSystem fs;
  fs.files["Sentence.txt"] = "one\ntwo\nthree\n";
  MemoryProfile profile;
  const std::string section = DialogSection(Sj("短文"));
  EXPECT_EQ(section, Sj("Dialog 短文"));
  profile.WriteInt(section, "Index", 1);

  SentencePicker picker;
  ASSERT_TRUE(picker.Open(fs, "Sentence.txt", profile, section));
  EXPECT_EQ(picker.Selection(), 1);
  std::string chosen;
  ASSERT_TRUE(picker.Ok(&chosen));
  EXPECT_EQ(chosen, "two");
  picker.Select(2);
  picker.Close(profile, section);
  EXPECT_EQ(profile.GetInt(section, "Index", 99), 2);

  picker.Select(-1);
  EXPECT_FALSE(picker.Ok(&chosen));
  picker.Close(profile, section);
  EXPECT_EQ(profile.GetInt(section, "Index", 99), -1);
}

}  // namespace
}  // namespace tarvo
