#include <gtest/gtest.h>

#include "core/lists/handle_list.h"
#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;
using Lines = std::vector<std::string>;

TEST(HandleList, SettingsComeFromTheProfileWithTableDefaultsAndAreWrittenBack) {
  NativeStringTable strings;
  MemoryProfile profile;
  {
    HandleList list(profile, strings);
    EXPECT_EQ(list.m_strPrefix, Sj("＞"));
    EXPECT_EQ(list.m_strSuffix, "");
    EXPECT_EQ(list.m_strFixedHandle, Sj("ＡＬＬ"));
    list.m_strSuffix = Sj("さん");
    list.SaveSettings();
  }
  EXPECT_EQ(profile.GetString("Handle Settings", "Prefix", "x"), Sj("＞"));
  EXPECT_EQ(profile.GetString("Handle Settings", "Suffix", "x"), Sj("さん"));
  EXPECT_EQ(profile.GetString("Handle Settings", "Fixed Handle", "x"), Sj("ＡＬＬ"));
  HandleList again(profile, strings);
  EXPECT_EQ(again.m_strSuffix, Sj("さん"));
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
  list.m_strSuffix = "!";
  EXPECT_EQ(list.OpenLines(), (Lines{"kay", Sj("ﾊﾝﾄﾞﾙ"), all}));
  EXPECT_EQ(list.InitialSelection(), 1);  // the last stored handle, not the fixed one
  EXPECT_EQ(list.Choose(0), gt + "kay!");
  EXPECT_EQ(list.Choose(2), gt + all);  // no suffix after the fixed handle

  // One stored handle without a fixed handle: that line is selected.
  list.m_strFixedHandle.clear();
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
  list.m_strFixedHandle.clear();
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
  list.m_strSuffix = "!";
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
