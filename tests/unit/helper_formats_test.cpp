#include "core/lists/helper_formats.h"

#include <gtest/gtest.h>

#include "core/input/escapes.h"
#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;

TEST(HelperFormats, ExpandsTheSevenConversions) {
  HelperInputs in;
  in.job = "12";
  in.channel = "3";
  in.id = "ABC12345";
  in.handle = Sj("ﾊﾝﾄﾞﾙ");
  struct Case {
    std::string format, expected;
  } cases[] = {
      {"/PR %i\\r", "/PR ABC12345\\r"},
      {"%j%J %c%C %i%I", "1212 33 ABC12345ABC12345"},
      {"[%h] [%H]", Sj("[ﾊﾝﾄﾞﾙ] [ﾊﾝﾄﾞﾙ]")},
      {"100%%", "100%"},
      {"%%j", "%j"},
      {"a%xb%Zc", "abc"},  // unknown pairs vanish whole
      {"end%", "end"},
      {"%", ""},
      {"", ""},
      {Sj("a%ソb"), "ab"},  // a double-byte character after % goes with both bytes
      {Sj("ソ%hソ"), Sj("ソﾊﾝﾄﾞﾙソ")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandHelperFormat(c.format, in), c.expected) << testing::Utf8(c.format);
}

TEST(HelperFormats, ReceivedValuesCannotMakeEscapesOrSecondCommands) {
  HelperInputs in;
  in.id = "ABC12345";
  in.handle = Sj("ﾀﾛｳ\\r") + "\r/E";  // a yen sign, then a CR and a command of its own
  const std::string line = ExpandHelperFormat("/W %h\\r", in);
  EXPECT_EQ(line, Sj("/W ﾀﾛｳ\\\\r/E\\r"));
  // Sent at once, it is one command with the handle as it was received, control bytes dropped.
  EXPECT_EQ(ExpandEscapes(line), Sj("/W ﾀﾛｳ\\r/E\r"));
}

TEST(HelperFormats, InputsNotSetGiveQuestionMarks) {
  EXPECT_EQ(ExpandHelperFormat("%j %c %i %h", HelperInputs()), "? ? ? ?");
}

HelperInputs Inputs(std::string job, std::string id) {
  HelperInputs in;  // the channel is left unset
  if (!job.empty()) in.job = job;
  in.id = id;
  in.handle = "h";
  return in;
}

TEST(HelperFormats, DefaultTableGivesTheHelperLines) {
  MemoryProfile profile;
  HelperFormatTable table = HelperFormatTable::Load(profile, NativeStringTable());
  HelperChoice user(table, Inputs("15", "ABC12345"));
  ASSERT_EQ(user.Lines().size(), 7u);
  EXPECT_EQ(user.Lines()[0], "/PR ABC12345\\r");
  EXPECT_EQ(user.Lines()[1], "/W 15\\r");
  EXPECT_EQ(user.Lines()[3], "/U ?\\r");
  EXPECT_EQ(user.Selection(), 0);
  std::string chosen;
  ASSERT_TRUE(user.Ok(&chosen));
  EXPECT_EQ(chosen, "/PR ABC12345\\r");
  user.Select(-1);
  EXPECT_FALSE(user.Ok(&chosen));

  HelperChoice send(table, Inputs("", "DEF67890"));  // a SEND partner has no JOB
  EXPECT_EQ(send.Lines()[1], "/W ?\\r");
  EXPECT_EQ(send.Lines()[3], "/U ?\\r");
}

TEST(HelperFormats, TableRoundTripsThroughTheProfile) {
  MemoryProfile profile;
  profile.WriteString("Helper", "Format6", "");
  profile.WriteString("Helper", "Format2", "/X %h");
  HelperFormatTable table = HelperFormatTable::Load(profile, NativeStringTable());
  EXPECT_EQ(table.m_arrFormats[2], "/X %h");
  EXPECT_EQ(table.m_arrFormats[6], "");
  HelperChoice choice(table, Inputs("", ""));
  EXPECT_EQ(choice.Lines()[6], "");  // an empty result is still a line

  MemoryProfile out;
  table.Save(out);
  EXPECT_EQ(HelperFormatTable::Load(out, NativeStringTable()).m_arrFormats, table.m_arrFormats);
}

}  // namespace
}  // namespace tarvo
