#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <tuple>

#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;
using V = std::vector<std::string>;

constexpr int kAny = INT_MIN;  // field not checked

// Bytes as text for failure messages; test lines may hold half a character.
std::string Show(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += c < 0x80 ? std::string(1, static_cast<char>(c)) : hex;
  }
  return out;
}

struct MatchCase {
  std::string format;
  std::string line;
  bool match;
  int job = kAny;
  int channel = kAny;
  int scrambled = kAny;
  const char* id = nullptr;
  std::string handle = "\x01";  // not checked
};

TEST(ChatFormat, MatcherFieldsAndLiterals) {
  const std::string talk = "(%c,%h)%*";
  const std::string user = "%j%c%i%h";
  MatchCase cases[] = {
      {talk, Sj("(1,ﾊﾝﾄﾞﾙ)サンプルです"), true, kAny, 1, 0, nullptr, Sj("ﾊﾝﾄﾞﾙ")},
      {talk, "(TALK,abc) hi", true, kAny, -1, 0, nullptr, "abc"},
      {talk, "(12S,abc) hi", true, kAny, 12, 1, nullptr, "abc"},
      {talk, "( 3, abc ) hi", true, kAny, 3, 0, nullptr, "abc "},
      {talk, "(3 ,abc) hi", false},
      {talk, "(1,abc)", false},  // "%*" needs one more byte
      {talk, "(TAL,abc) x", false},
      {talk, "(,abc) x", false},
      {user, Sj(" 123    1  ABC12345 ﾊﾝﾄﾞﾙ"), true, 123, 1, 0, "ABC12345", Sj("ﾊﾝﾄﾞﾙ")},
      {user, Sj("１２３ 1 ABC12345 x"), true, 123, 1},
      {user, Sj("1 １ ABC12345 x"), false},  // full-width channel digits are not taken
      {user, " JOB   CH  ID       HANDLE", false},
      {"%i", "ab012345", false},
      {"%i", "abc12345", true, kAny, kAny, kAny, "abc12345"},
      {"%i", "abc123456789", true, kAny, kAny, kAny, "abc12345"},
      {"%i", "abc1234", false},
      {"%h" + Sj("さん%*"), Sj("たろうさんこんにちは"), true, kAny, kAny, kAny, nullptr,
       Sj("たろう")},
      {"%h" + Sj("さん"), Sj("たろうさ"), false},
      {"<%h", "<rest of line", true, kAny, kAny, kAny, nullptr, "rest of line"},
      {"<%h>", "<>", true, kAny, kAny, kAny, nullptr, ""},
      {"a%%b", "a%bc", true},
      {"a%%b", "axb", false},
      {"abc%", "abcd", false},
      {"a%x", "ab", false},
      {"ab", "abc", true},
      {"", "", true},
      {"a", "", false},
      // Numbers too long for an int are no field.
      {"%j", "2147483647", true, INT_MAX},
      {"%j", "2147483648", false},
      {"%j", "99999999999999999999", false},
      {"%c", "2147483648", false},
      {"%c", Sj("１"), false},
      // Nothing is read past the end of the format or the line.
      {"ab\x82", "ab\x82\x40", false},
      {Sj("あ"), "\x82", false},
      {"%h\x82", "abc\x82", false},
      {"%h" + Sj("あ"), "abc\x82", false},
      {"%j", "12\x82", true, 12},
  };
  for (const auto& c : cases) {
    DocFixture f;
    auto doc = f.MakeDoc();
    const std::string where = Show(c.format) + " | " + Show(c.line);
    ASSERT_EQ(doc->MatchFormat(c.format, c.line), c.match) << where;
    if (c.job != kAny) {
      EXPECT_EQ(doc->Job(), c.job) << where;
    }
    if (c.channel != kAny) {
      EXPECT_EQ(doc->Channel(), c.channel) << where;
    }
    if (c.scrambled != kAny) {
      EXPECT_EQ(doc->Scrambled(), c.scrambled) << where;
    }
    if (c.id) {
      EXPECT_EQ(doc->ID(), c.id) << where;
    }
    if (c.handle != "\x01") {
      EXPECT_EQ(doc->Handle(), c.handle) << where;
    }

    // Taken apart once, as the document keeps its own formats, the format matches the same way,
    // and its first-byte test never turns away a line it matches.
    int job = 0, channel = 0;
    bool scrambled = false;
    std::string id, handle;
    MatchFields fields{job, channel, scrambled, id, handle};
    const CompiledFormat compiled(c.format);
    EXPECT_EQ(compiled.Match(c.line, doc->TalkWord(), doc->ScrambleMarker(), fields), c.match)
        << where;
    if (c.match) {
      EXPECT_EQ(
          std::tie(job, channel, scrambled, id, handle),
          std::make_tuple(doc->Job(), doc->Channel(), doc->Scrambled(), doc->ID(), doc->Handle()))
          << where;
      if (!c.line.empty()) {
        EXPECT_TRUE(compiled.FirstBytes(doc->TalkWord())[static_cast<unsigned char>(c.line[0])])
            << where;
      }
    }
  }
}

TEST(ChatFormat, FormatsTalkWordAndMarkerComeFromCustomFmt) {
  DocFixture f;
  f.customFmt =
      IniFile::Parse("[View Format]\r\nMessage=<%c>%h: %*\r\nTalk=ROOM1\r\nScramble=" + Sj("＊") +
                     "\r\nSend Send=" + Sj("／ｓｅ%*") + "\r\n");
  auto doc = f.MakeDoc();
  EXPECT_EQ(doc->TalkWord(), "ROOM");  // only the first four bytes count
  EXPECT_EQ(doc->ScrambleMarker(), Sj("＊"));
  EXPECT_TRUE(doc->IsTalkLine("<ROOM>bob: hi"));
  EXPECT_EQ(doc->Channel(), -1);
  // Only the marker's first byte is compared, and it belongs to the channel field.
  EXPECT_TRUE(doc->MatchFormat("%c%*", "7" + Sj("＊")));
  EXPECT_TRUE(doc->Scrambled());
  EXPECT_FALSE(doc->IsTalkLine("(1,bob) hi"));
  // The sent-command formats compare upper-cased, full-width letters included.
  EXPECT_TRUE(doc->IsSentSend(Sj("／ＳＥＮＤ x")));
  EXPECT_TRUE(doc->IsSentSend(Sj("／ｓｅｎｄ x")));
  EXPECT_FALSE(doc->IsSentSend("/SEND x"));
  // Keys missing from the file keep their built-in text.
  EXPECT_EQ(doc->Format(kFmtUser2), "%j%c%i%h");
  EXPECT_TRUE(doc->IsSentPage("/page 123"));
  EXPECT_TRUE(doc->IsSentPage("/P 123"));
  EXPECT_FALSE(doc->IsSentPage("/q 123"));
}

TEST(ChatFormat, EmptyScrambleMarkerNeverMarksAChannel) {
  DocFixture f;
  f.customFmt = IniFile::Parse("[View Format]\nScramble=\nTalk=\n");
  auto doc = f.MakeDoc();
  ASSERT_TRUE(doc->MatchFormat("%c", "12"));
  EXPECT_EQ(doc->Channel(), 12);
  EXPECT_FALSE(doc->Scrambled());
  EXPECT_FALSE(doc->MatchFormat("%c%h", "12")) << "the field ends at the line's end";
  EXPECT_TRUE(doc->IsTalkLine("(7,abc) x"));
  EXPECT_EQ(doc->Channel(), 7);
}

TEST(ChatFormat, ClassifyLineOrderAndColours) {
  DocFixture f;
  f.profile.WriteInt("Color", "User Back", 0x123456);
  auto doc = f.MakeDoc();
  struct Case {
    std::string line;
    LineKind kind;
  } cases[] = {
      {"(1,abc) hi", LineKind::Talk},
      {" JOB   CH  ID       HANDLE  ", LineKind::User},
      {" JOB   CH  ID       HANDLE", LineKind::Other},  // "%*" needs one more byte
      {" 12  3  ABC12345 bob", LineKind::User},
      {"ID        Name (handle) ", LineKind::User},
      {"ABC12345 bob (x)", LineKind::User},
      {"/page 123", LineKind::SentPage},
      {Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"), LineKind::ReceivedPage},
      {"/se ABC12345", LineKind::SentSend},
      {Sj("－DEF67890　のユーザーからのメッセージです－"), LineKind::ReceivedSend},
      {"hello", LineKind::Other},
      {"", LineKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(doc->ClassifyLine(c.line), c.kind) << Show(c.line);

  // Defaults: system colours where the table says so, fixed colours otherwise.
  struct Colour {
    LineKind kind;
    std::uint32_t text, back;
  } colours[] = {
      {LineKind::Talk, 0x000001, 0xFFFFFF},     {LineKind::User, 32768, 0x123456},
      {LineKind::SentPage, 16711680, 0xFFFFFF}, {LineKind::ReceivedPage, 255, 0xFFFFFF},
      {LineKind::SentSend, 8388608, 0xFFFFFF},  {LineKind::ReceivedSend, 128, 0xFFFFFF},
      {LineKind::Other, 0x808080, 0xFFFFFF},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(doc->TextColor(c.kind), c.text) << static_cast<int>(c.kind);
    EXPECT_EQ(doc->BackColor(c.kind), c.back) << static_cast<int>(c.kind);
  }
}

TEST(ChatFormat, RecognitionFeedsTheListsExceptHiddenEntries) {
  DocFixture f;
  f.profile.WriteString("No View", "Handle0", Sj("ひみつ"));
  f.profile.WriteString("No View", "ID0", "HID00001");
  auto doc = f.MakeDoc();
  ListRecorder lists;
  doc->SetListSink(&lists);
  std::string transcript =
      Sj("(1,ﾊﾝﾄﾞﾙ)サンプルです\r\n"
         "(2,ひみつ)見えない\r\n"
         " JOB   CH  ID       HANDLE\r\n"
         " 123    1  ABC12345 ﾊﾝﾄﾞﾙ\r\n"
         "  77   12S HID00001 secret\r\n"
         "ID        Name (handle)\n"
         "DEF67890 たろう (taro)\n"
         "－ JOB番号123のユーザー(ABC12345)からメッセージです－\r\n"
         "－ JOB番号9のユーザー(HID00001)からメッセージです－\r\n"
         "－DEF67890　のユーザーからのメッセージです－\r\n"
         "/page 123\r\n"
         "(TALK,abc)\r\n");
  doc->ReceiveText(transcript);
  EXPECT_EQ(lists.calls, (V{
                             "AddHandle " + Sj("ﾊﾝﾄﾞﾙ"),
                             "AddUser 123 1 0 ABC12345 " + Sj("ﾊﾝﾄﾞﾙ"),
                             "UpdatePagePartner 123 ABC12345 " + Sj("ﾊﾝﾄﾞﾙ"),
                             "UpdateSendPartner ABC12345 " + Sj("ﾊﾝﾄﾞﾙ"),
                             "AddIdAndHandle DEF67890 " + Sj("たろう"),
                             "UpdateSendPartner DEF67890 " + Sj("たろう"),
                             "AddPagePartner 123 ABC12345 ?",
                             "AddSendPartner DEF67890 ?",
                         }));
}

// Formats from Custom.fmt may leave out fields. A line they match hands on empty fields, never
// what an earlier line (or an earlier format that failed half-way on this line) left behind, and
// a list is not called without the handle or ID it is keyed on.
TEST(ChatFormat, FieldsAFormatLeavesOutAreEmptyAndSkipTheirList) {
  DocFixture f;
  f.customFmt =
      IniFile::Parse("[View Format]\nUser4=ID %i%*\nRecv Page=\" 7 %*\"\nRecv Send=Send %*\n");
  auto doc = f.MakeDoc();
  ListRecorder lists;
  doc->SetListSink(&lists);
  std::string transcript =
      " 12 3 ABC12345 bob\n"  // sets every field
      "ID DEF67890 x\n"       // ID but no handle
      " 7 8 GHI1111x\n"       // the user row format reads JOB and channel, then fails
      "Send now\n"            // no ID
      "(1,)hi\n";             // a talk line with an empty handle
  doc->ReceiveText(transcript);
  EXPECT_EQ(lists.calls, (V{
                             "AddUser 12 3 0 ABC12345 bob",
                             "UpdatePagePartner 12 ABC12345 bob",
                             "UpdateSendPartner ABC12345 bob",
                             "AddIdAndHandle DEF67890 ",
                             "UpdateSendPartner DEF67890 ",
                         }));
}

}  // namespace
}  // namespace tarvo
