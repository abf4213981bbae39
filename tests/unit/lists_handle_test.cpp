#include <gtest/gtest.h>

#include "core/input/escapes.h"
#include "core/lists/handle_list.h"
#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;
using Lines = std::vector<std::string>;

// The settings with one value changed.
HandleSettings With(std::string HandleSettings::*field, std::string value) {
  HandleSettings s{Sj("＞"), "", Sj("ＡＬＬ")};
  s.*field = std::move(value);
  return s;
}

TEST(HandleSettings, StoredValuesAreReadAndMissingOnesComeFromTheStringTable) {
  struct Case {
    const char* what;
    const char* key;
    std::string HandleSettings::*field;
  } cases[] = {
      {"prefix", "Prefix", &HandleSettings::prefix},
      {"suffix", "Suffix", &HandleSettings::suffix},
      {"fixed handle", "Fixed Handle", &HandleSettings::fixedHandle},
  };
  const NativeStringTable strings;
  EXPECT_EQ(HandleSettings::Load(MemoryProfile{}, strings),
            (HandleSettings{Sj("＞"), "", Sj("ＡＬＬ")}));
  for (const Case& c : cases) {
    for (const std::string& stored : {std::string(), Sj("さん")}) {
      MemoryProfile profile;
      profile.WriteString("Handle Settings", c.key, stored);
      EXPECT_EQ(HandleSettings::Load(profile, strings), With(c.field, stored)) << c.what;
    }
  }
}

TEST(HandleSettings, EveryValueIsWrittenInOrderAndReadsBack) {
  const HandleSettings s{"<", Sj("さん"), ""};
  MemoryProfile profile;
  s.Save(profile);
  EXPECT_EQ(profile.WriteLog(),
            (std::vector<std::string>{"Handle Settings\\Prefix", "Handle Settings\\Suffix",
                                      "Handle Settings\\Fixed Handle"}));
  EXPECT_EQ(HandleSettings::Load(profile, NativeStringTable{}), s);
}

TEST(HandleList, TheSettingsAreReadAtTheStartAppliedAsAWholeAndWrittenBack) {
  NativeStringTable strings;
  MemoryProfile profile;
  {
    HandleList list(profile, strings);
    EXPECT_EQ(list.Settings(), HandleSettings::Load(profile, strings));
    list.ApplySettings(With(&HandleSettings::suffix, Sj("さん")));
    EXPECT_EQ(list.Settings().suffix, Sj("さん"));
    list.SaveSettings();
  }
  EXPECT_EQ(HandleSettings::Load(profile, strings), With(&HandleSettings::suffix, Sj("さん")));
  HandleList again(profile, strings);
  EXPECT_EQ(again.Settings().suffix, Sj("さん"));
}

TEST(HandleList, SpeakingAgainMovesAHandleToTheEndOnce) {
  NativeStringTable strings;
  MemoryProfile profile;
  HandleList list(profile, strings);
  for (const char* h : {"a", "b", "A", "a", "c"}) list.AddHandle(h);
  EXPECT_EQ(list.Handles(), (Lines{"b", "A", "a", "c"}));  // case-sensitive
  list.ClearHandles();
  EXPECT_TRUE(list.Handles().empty());
}

TEST(HandleList, WindowLinesSelectionAndChoice) {
  NativeStringTable strings;
  MemoryProfile profile;
  HandleList list(profile, strings);
  const std::string all = Sj("ＡＬＬ"), gt = Sj("＞");

  // Nothing stored: the fixed handle alone, selected; choosing it gives prefix + fixed handle.
  EXPECT_EQ(list.OpenLines(), Lines{all});
  EXPECT_EQ(list.InitialSelection(), 0);
  EXPECT_EQ(list.Choose(0), gt + all);
  EXPECT_EQ(list.Choose(-1), std::nullopt);  // nothing selected: cancelled

  list.AddHandle("kay");
  list.AddHandle(Sj("ﾊﾝﾄﾞﾙ"));
  list.ApplySettings(With(&HandleSettings::suffix, "!"));
  EXPECT_EQ(list.OpenLines(), (Lines{"kay", Sj("ﾊﾝﾄﾞﾙ"), all}));
  EXPECT_EQ(list.InitialSelection(), 1);  // the last stored handle, not the fixed one
  EXPECT_EQ(list.Choose(0), gt + "kay!");
  EXPECT_EQ(list.Choose(2), gt + all);  // no suffix after the fixed handle

  // A received handle goes out as written when the line it was inserted into is sent: its
  // backslash starts no escape (and the user's own suffix keeps its escapes).
  list.AddHandle("yen\\n");
  list.ApplySettings(With(&HandleSettings::suffix, "\\t"));
  list.OpenLines();
  EXPECT_EQ(ExpandEscapes(*list.Choose(2)), gt + "yen\\n\t");
  list.DeleteLine(2);
  list.ApplySettings(With(&HandleSettings::suffix, "!"));

  // One stored handle without a fixed handle: that line is selected.
  list.ApplySettings(With(&HandleSettings::fixedHandle, ""));
  list.ClearHandles();
  list.AddHandle("x");
  EXPECT_EQ(list.OpenLines(), Lines{"x"});
  EXPECT_EQ(list.InitialSelection(), 0);
  list.ClearHandles();
  EXPECT_TRUE(list.OpenLines().empty());
  EXPECT_EQ(list.InitialSelection(), -1);
}

TEST(HandleList, TheFixedHandleLineCannotBeDeleted) {
  NativeStringTable strings;
  MemoryProfile profile;
  HandleList list(profile, strings);
  list.AddHandle("a");
  list.AddHandle("b");
  list.OpenLines();
  EXPECT_FALSE(list.DeleteLine(2));  // the fixed handle line
  EXPECT_FALSE(list.DeleteLine(-1));
  EXPECT_TRUE(list.DeleteLine(0));
  EXPECT_EQ(list.Handles(), Lines{"b"});
  EXPECT_EQ(list.Lines(), (Lines{"b", Sj("ＡＬＬ")}));
  EXPECT_TRUE(list.IsFixedLine(1));
  EXPECT_FALSE(list.DeleteLine(1));

  list.ClearAll();
  EXPECT_TRUE(list.Handles().empty());
  EXPECT_EQ(list.Lines(), Lines{Sj("ＡＬＬ")});

  // Without a fixed handle every line can go.
  list.ApplySettings(With(&HandleSettings::fixedHandle, ""));
  list.AddHandle("a");
  list.OpenLines();
  EXPECT_TRUE(list.DeleteLine(0));
  EXPECT_TRUE(list.Lines().empty());
}

TEST(HandleList, HandlesArrivingWhileOpenDoNotShiftTheFixedLine) {
  NativeStringTable strings;
  MemoryProfile profile;
  HandleList list(profile, strings);
  list.AddHandle("a");
  list.OpenLines();  // "a", then the fixed handle at line 1
  list.ApplySettings(With(&HandleSettings::suffix, "!"));
  list.AddHandle("b");           // talk goes on while the window is open
  list.AddHandle(Sj("ＡＬＬ"));  // someone even calls themselves like the fixed handle
  EXPECT_EQ(list.Lines().size(), 2u);
  EXPECT_TRUE(list.IsFixedLine(1));
  EXPECT_EQ(list.Choose(1), Sj("＞ＡＬＬ"));  // still no suffix
  EXPECT_FALSE(list.DeleteLine(1));
  EXPECT_EQ(list.Handles(), (Lines{"a", "b", Sj("ＡＬＬ")}));
  EXPECT_EQ(list.OpenLines().size(), 4u);  // the new handles show at the next opening
}

}  // namespace
}  // namespace tarvo
