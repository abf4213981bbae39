#include <gtest/gtest.h>

#include "core/input/escapes.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "core/text/line_end.h"
#include "core/text/line_time.h"
#include "core/text/sjis.h"
#include "core/text/time_format.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

TEST(Sjis, WalkNeverPassesTheEnd) {
  std::string s = Sj("aソ") + "\x82";  // ends in a lone lead byte
  EXPECT_EQ(CharLen(s, 0), 1u);
  EXPECT_EQ(CharLen(s, 1), 2u);
  EXPECT_EQ(CharLen(s, 3), 1u);
  EXPECT_EQ(CharStartAt(s, 2), 1u);
  EXPECT_EQ(FloorCharBoundary(s, 2), 1u);
  EXPECT_EQ(FloorCharBoundary(s, 4), 4u);
  // ソ has the trail byte 0x5C, which must not be taken for a backslash.
  EXPECT_EQ(FindSingleByteChar(Sj("ソ\\"), '\\'), 2u);
}

TEST(Sjis, UpperCaseFoldsAsciiAndFullWidthOnly) {
  EXPECT_EQ(ToUpperSjis(Sj("/page ａｚ ｱ abc")), Sj("/PAGE ＡＺ ｱ ABC"));
  // A trail byte in the a-z range belongs to its character and is left alone.
  std::string kanji = "\x88\x61";  // a double-byte character whose trail byte is 'a'
  EXPECT_EQ(ToUpperSjis(kanji), kanji);
}

TEST(LineEnd, CrLfOrLfAloneIsTheLineEnd) {
  struct Case {
    std::string_view in;
    std::string_view without;
  } cases[] = {
      {"ab\r\n", "ab"},   {"ab\n", "ab"}, {"ab", "ab"}, {"ab\r", "ab\r"},
      {"a\r\r\n", "a\r"}, {"\r\n", ""},   {"\n", ""},   {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutLineEnd(c.in), c.without) << c.in;
    EXPECT_EQ(WithoutLineEnd(c.in).data(), c.in.data());
  }
}

TEST(Escapes, ExpandsTheKnownPairsAndDropsOthers) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\\rb", "a\rb"}, {"a\\Rb", "a\rb"}, {"\\t\\T", "\t\t"}, {"\\n\\N", "\n\n"},
      {"\\\\", "\\"},    {"a\\ b", "a b"},  {"a\\xb", "ab"},    {"end\\", "end"},
      {"", ""},          {"\\\\r", "\\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandEscapes(c.in), c.out) << c.in;
  EXPECT_EQ(ExpandEscapes(Sj("ソ\\r")), Sj("ソ") + "\r");
  EXPECT_EQ(ExpandEscapes(Sj("\\ソx")), "x");  // backslash and a double-byte character go
}

TEST(Escapes, ReceivedValuesGoOutAsTheyCame) {
  // What a value becomes in a text that is escape-expanded later, and in one that goes out as is.
  struct Case {
    std::string value, literal, plain;
  } cases[] = {
      {"plain", "plain", "plain"},
      {Sj("ﾀﾛｳ\\"), Sj("ﾀﾛｳ\\\\"), Sj("ﾀﾛｳ\\")},  // the yen sign of a handle
      {"a\\rb", "a\\\\rb", "a\\rb"},              // cannot become a CR
      {"x\ry\nz\t\x7F", "xyz", "xyz"},            // control bytes are dropped
      {Sj("ソ") + "\r", Sj("ソ"), Sj("ソ")},      // the trail byte 0x5C is no backslash
      {"end\x83", "end", "end"},                  // a lead byte left alone at the end goes
      {"a\x83\rb", "ab", "ab"},                   // and one before a control byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LiteralForEscapes(c.value), c.literal) << testing::Utf8(c.value);
    EXPECT_EQ(WithoutControlBytes(c.value), c.plain) << testing::Utf8(c.value);
    EXPECT_EQ(ExpandEscapes(LiteralForEscapes(c.value)), c.plain) << testing::Utf8(c.value);
  }
}

TEST(IniFile, FollowsThePrivateProfileRules) {
  std::string text =
      "; comment\r\n"
      "[View Format]\r\n"
      "  Message = \"(%c,%h)%* \"  \r\n"
      "Talk=TALK\n"
      "Empty=\n"
      "[other]\r"
      "Message=wrong\n";
  IniFile ini = IniFile::Parse(text);
  EXPECT_EQ(ini.Get("view format", "MESSAGE", "d"), "(%c,%h)%* ");
  EXPECT_EQ(ini.Get("View Format", "Talk", "d"), "TALK");
  EXPECT_EQ(ini.Get("View Format", "Empty", "d"), "");
  EXPECT_EQ(ini.Get("View Format", "Missing", "d"), "d");
  EXPECT_EQ(ini.Get("Missing", "Message", "d"), "d");
  EXPECT_EQ(ini.Get("other", "message", "d"), "wrong");
  EXPECT_EQ(IniFile().Get("a", "b", "def"), "def");
}

TEST(IniFile, CutsLongValuesAt4095Bytes) {
  std::string text = "[s]\nk=" + std::string(5000, 'x') + "\n";
  EXPECT_EQ(IniFile::Parse(text).Get("s", "k", "").size(), 4095u);
  // The cut never leaves half a double-byte character.
  std::string dbcs = "[s]\nk=" + std::string(4094, 'x') + Sj("あ") + "\n";
  EXPECT_EQ(IniFile::Parse(dbcs).Get("s", "k", "").size(), 4094u);
}

TEST(Profile, NumberedListsStopAtTheFirstGapAndDeleteTheNextNumber) {
  MemoryProfile p;
  p.WriteString("No View", "Handle0", "a");
  p.WriteString("No View", "Handle1", "b");
  p.WriteString("No View", "Handle2", "");
  p.WriteString("No View", "Handle3", "d");
  EXPECT_EQ(ReadNumberedList(p, "No View", "Handle"), (std::vector<std::string>{"a", "b"}));
  WriteNumberedList(p, "No View", "Handle", {"x"});
  EXPECT_FALSE(p.Has("No View", "Handle1"));
  EXPECT_EQ(ReadNumberedList(p, "No View", "Handle"), (std::vector<std::string>{"x"}));
}

TEST(TimeFormat, FormatsConversionsAndKeepsInvalidOnesLiteral) {
  LocalTime t = FromSerialSeconds(ToSerialSeconds({1998, 12, 31, 23, 5, 9, 0, 0}));
  EXPECT_EQ(t.weekday, 4);  // a Thursday
  EXPECT_EQ(t.yearDay, 364);
  struct Case {
    const char* pattern;
    const char* out;
  } cases[] = {
      {"RT%y%m%d", "RT981231"},
      {"%Y/%m/%d %H:%M:%S", "1998/12/31 23:05:09"},
      {"%#d.%#m %I%p %j %a %B", "31.12 11PM 365 Thu December"},
      {"%Q%", "%Q%"},
      {"100%% %", "100% %"},
      {"%c", "12/31/98 23:05:09"},
      {"%w %U %W", "4 52 52"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.pattern, t), c.out) << c.pattern;
  // A lead byte whose trail byte is '%' is one character, not a conversion.
  EXPECT_EQ(FormatTime("\x81%y", t), "\x81%y");
}

TEST(TimeFormat, SafeFileNameStaysInsideItsFolder) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"RT981231.log", "RT981231.log"},
      {"..\\..\\evil.log", ".._.._evil.log"},
      {"C:/x.log", "C__x.log"},
      {"..", "_.."},
      {"", "_"},
      {"con.log", "_con.log"},
      {"COM1", "_COM1"},
      {"console.log", "console.log"},
      {Sj("ソ.log"), Sj("ソ.log")},
      {std::string(300, 'a'), std::string(200, 'a')},
      {"con." + std::string(300, 'a'), "_con." + std::string(195, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

TEST(LineTime, LogPrefixRoundTripsAndMalformedPrefixesAreText) {
  char prefix[kLogTimePrefixBytes];
  WriteLogTimePrefix(LineTimeOf(LocalTime{2026, 12, 14, 9, 5, 7}), prefix);
  EXPECT_EQ(std::string(prefix, sizeof prefix), "09:05:07\t");
  EXPECT_EQ(FormatLineTime(9 * 3600 + 5 * 60 + 7, false), "09:05");
  EXPECT_EQ(FormatLineTime(23 * 3600 + 59 * 60 + 59, true), "23:59:59");
  EXPECT_EQ(FormatLineTime(kNoLineTime, true), "");

  struct Case {
    std::string_view line;
    LineTime time;
    std::string_view text;
  } const cases[] = {
      {"00:00:00\thello", 0, "hello"},
      {"23:59:59\t", 86399, ""},
      {"12:34:56\t\t", 45296, "\t"},
      {"24:00:00\tx", kNoLineTime, "24:00:00\tx"},  // no such hour
      {"12:60:00\tx", kNoLineTime, "12:60:00\tx"},
      {"12:34:56 x", kNoLineTime, "12:34:56 x"},  // a blank is not the tab
      {"1:34:56\tx", kNoLineTime, "1:34:56\tx"},
      {"12:34:5", kNoLineTime, "12:34:5"},  // shorter than a prefix
      {"", kNoLineTime, ""},
  };
  for (const auto& c : cases) {
    std::string_view text;
    EXPECT_EQ(SplitLogLineTime(c.line, &text), c.time) << c.line;
    EXPECT_EQ(text, c.text) << c.line;
  }
}

}  // namespace
}  // namespace tarvo
