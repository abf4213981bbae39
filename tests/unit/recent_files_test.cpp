#include "core/shell/recent_files.h"

#include <gtest/gtest.h>

#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

using testing::Sj;

constexpr const char* kSection = "Recent File List";

using List = std::vector<std::string>;

TEST(RecentFiles, NewestFirstOnceEachAndAtMostTheCapacity) {
  RecentFiles files(4, kSection);
  for (const char* p : {"C:\\a.txt", "C:\\b.txt", "C:\\c.txt"}) files.Add(p);
  EXPECT_EQ(files.Entries(), (List{"C:\\c.txt", "C:\\b.txt", "C:\\a.txt"}));

  // Opened again, in other letter case: moves to the top, spelled as it was opened now.
  files.Add("c:\\A.TXT");
  EXPECT_EQ(files.Entries(), (List{"c:\\A.TXT", "C:\\c.txt", "C:\\b.txt"}));

  files.Add("C:\\d.txt");
  files.Add("C:\\e.txt");
  EXPECT_EQ(files.Entries(), (List{"C:\\e.txt", "C:\\d.txt", "c:\\A.TXT", "C:\\c.txt"}))
      << "the oldest drops out beyond four";

  files.Remove(1);
  files.Remove(7);  // no such entry: nothing happens
  EXPECT_EQ(files.Entries(), (List{"C:\\e.txt", "c:\\A.TXT", "C:\\c.txt"}));
  files.Add("");
  EXPECT_EQ(files.Size(), 3u) << "an empty path is no file";
}

TEST(RecentFiles, SavedAsNumberedValuesAndReadBackPacked) {
  MemoryProfile profile;
  profile.WriteString(kSection, "File1", "C:\\old1.txt");
  profile.WriteString(kSection, "File3", "C:\\old3.txt");
  profile.WriteString(kSection, "File4", "C:\\old4.txt");
  profile.WriteString(kSection, "File5", "C:\\beyond.txt");

  RecentFiles files(4, kSection);
  files.Load(profile);
  EXPECT_EQ(files.Entries(), (List{"C:\\old1.txt", "C:\\old3.txt", "C:\\old4.txt"}))
      << "gaps are skipped and only the first four numbers count";

  files.Remove(0);
  files.Remove(0);
  files.Save(profile);
  EXPECT_EQ(profile.GetString(kSection, "File1", "-"), "C:\\old4.txt");
  for (const char* key : {"File2", "File3", "File4"})
    EXPECT_FALSE(profile.Has(kSection, key)) << key << " keeps an entry of the old list";

  RecentFiles again(4, kSection);
  again.Load(profile);
  EXPECT_EQ(again.Entries(), files.Entries());
}

TEST(RecentFiles, PathsAreShortenedForTheMenu) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"C:\\chat\\log.txt", "C:\\chat\\log.txt"},
      // 30 bytes exactly: stays.
      {"C:\\abcdefghij\\klmnopqrs\\xy.txt", "C:\\abcdefghij\\klmnopqrs\\xy.txt"},
      {"C:\\Program Files\\Tarvo95\\logs\\2026\\chat.txt", "C:\\...\\logs\\2026\\chat.txt"},
      {"C:\\a-very-long-directory-name\\chat.txt", "C:\\...\\chat.txt"},
      {"\\\\server\\share\\folder\\deeper\\chat.txt", "\\\\server\\share\\...\\chat.txt"},
      {"\\top\\a-long-directory-name\\second\\chat.txt", "\\...\\second\\chat.txt"},
      {"relative\\directory\\names\\only\\chat.txt", "...\\names\\only\\chat.txt"},
      // The name alone when root and "..." leave it no room.
      {"C:\\dir\\a-file-name-of-27-bytes.txt", "a-file-name-of-27-bytes.txt"},
      // A name longer than the room is cut.
      {"C:\\dir\\a-file-name-far-longer-than-thirty-bytes.txt", "a-file-name-far-longer-than..."},
  };
  for (const auto& c : cases) {
    const std::string shown = AbbreviatePath(c.path, 30);
    EXPECT_EQ(shown, c.shown) << c.path;
    EXPECT_LE(shown.size(), 30u) << c.path;
  }
}

TEST(RecentFiles, ShiftJisPathsAreShortenedByWholeCharacters) {
  // 表 and ソ end in the byte of a backslash: they are no separators.
  const std::string path = Sj("C:\\表示ソフト\\ログ保存用のフォルダ\\チャット.txt");
  EXPECT_EQ(AbbreviatePath(path, 30), Sj("C:\\...\\チャット.txt"));
  EXPECT_EQ(AbbreviatePath(Sj("C:\\d\\表表表表表表表表表表表表表表表表.txt"), 30),
            Sj("表表表表表表表表表表表表表..."))
      << "a double-byte character is never split";
  EXPECT_EQ(AbbreviatePath(Sj("C:\\dir\\表示ログの記録ファイル.txt"), 30),
            Sj("表示ログの記録ファイル.txt"));
}

TEST(RecentFiles, MenuTextNumbersTheEntryAndShowsAmpersands) {
  EXPECT_EQ(RecentMenuText(0, "C:\\chat.txt"), "&1 C:\\chat.txt");
  EXPECT_EQ(RecentMenuText(3, "C:\\R&D\\a&b.txt"), "&4 C:\\R&&D\\a&&b.txt");
  EXPECT_EQ(RecentMenuText(1, "C:\\Program Files\\Tarvo95\\logs\\2026\\chat.txt"),
            "&2 C:\\...\\logs\\2026\\chat.txt");
}

}  // namespace
}  // namespace tarvo
