#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>

#include "core/chat/chat_recognizer.h"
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
  const ChatRecognizer recognizer{IniFile(), testing::NativeStringTable()};
  const std::string& talkWord = recognizer.TalkWord();
  const std::string& marker = recognizer.ScrambleMarker();
  for (const auto& c : cases) {
    const std::string where = Show(c.format) + " | " + Show(c.line);
    const std::optional<ChatMatch> m = MatchChatFormat(c.format, c.line, talkWord, marker);
    ASSERT_EQ(m.has_value(), c.match) << where;
    // Taken apart once, as recognition keeps its formats, the format matches the same way, and
    // its first-byte test never turns away a line it matches.
    const CompiledFormat compiled(c.format);
    const std::optional<ChatMatch> cm = compiled.Match(c.line, talkWord, marker);
    EXPECT_EQ(cm.has_value(), c.match) << where;
    if (!m) continue;
    if (c.job != kAny) {
      EXPECT_EQ(m->job, c.job) << where;
    }
    if (c.channel != kAny) {
      EXPECT_EQ(m->channel, c.channel) << where;
    }
    if (c.scrambled != kAny) {
      EXPECT_EQ(m->scrambled, c.scrambled) << where;
    }
    if (c.id) {
      EXPECT_EQ(m->id, c.id) << where;
    }
    if (c.handle != "\x01") {
      EXPECT_EQ(m->handle, c.handle) << where;
    }
    // The fields are the line's own bytes, not copies.
    for (std::string_view field : {m->id, m->handle}) {
      if (field.empty()) continue;
      EXPECT_GE(field.data(), c.line.data()) << where;
      EXPECT_LE(field.data() + field.size(), c.line.data() + c.line.size()) << where;
    }
    if (cm) {
      EXPECT_EQ(*cm, *m) << where;
      if (!c.line.empty()) {
        EXPECT_TRUE(compiled.FirstBytes(talkWord)[static_cast<unsigned char>(c.line[0])]) << where;
      }
    }
  }
}

TEST(ChatFormat, FormatsTalkWordAndMarkerComeFromCustomFmt) {
  const ChatRecognizer r(
      IniFile::Parse("[View Format]\r\nMessage=<%c>%h: %*\r\nTalk=ROOM1\r\nScramble=" + Sj("＊") +
                     "\r\nSend Send=" + Sj("／ｓｅ%*") + "\r\n"),
      testing::NativeStringTable());
  EXPECT_EQ(r.TalkWord(), "ROOM");  // only the first four bytes count
  EXPECT_EQ(r.ScrambleMarker(), Sj("＊"));
  const std::optional<ChatMatch> talk = r.Match(kFmtMessage, "<ROOM>bob: hi");
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->channel, -1);
  EXPECT_EQ(talk->handle, "bob");
  // Only the marker's first byte is compared, and it belongs to the channel field.
  const std::optional<ChatMatch> marked =
      MatchChatFormat("%c%*", "7" + Sj("＊"), r.TalkWord(), r.ScrambleMarker());
  ASSERT_TRUE(marked);
  EXPECT_TRUE(marked->scrambled);
  EXPECT_FALSE(r.Match(kFmtMessage, "(1,bob) hi"));
  // The sent-command formats compare upper-cased, full-width letters included.
  EXPECT_TRUE(r.Match(kFmtSendSend, Sj("／ＳＥＮＤ x")));
  EXPECT_TRUE(r.Match(kFmtSendSend, Sj("／ｓｅｎｄ x")));
  EXPECT_FALSE(r.Match(kFmtSendSend, "/SEND x"));
  // Keys missing from the file keep their built-in text.
  EXPECT_EQ(r.Format(kFmtUser2), "%j%c%i%h");
  EXPECT_TRUE(r.Match(kFmtSendPage1, "/p 123"));
  EXPECT_TRUE(r.Match(kFmtSendPage2, "/page 123"));
  EXPECT_FALSE(r.Match(kFmtSendPage1, "/q 123") || r.Match(kFmtSendPage2, "/q 123"));
  EXPECT_EQ(r.ClassifyPrivate("/P 123"), LineKind::SentPage);
}

// A format compared upper-cased still hands on the line's own bytes, in their own case.
TEST(ChatFormat, UpperCasedMatchFieldsAreTheLinesOwnBytes) {
  const ChatRecognizer r(IniFile::Parse("[View Format]\nSend Page1=/p %h: %*\n"),
                         testing::NativeStringTable());
  const std::string line = "/P taro" + Sj("ｓａｎ") + ": hi";
  const std::optional<ChatMatch> m = r.Match(kFmtSendPage1, line);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->handle, "taro" + Sj("ｓａｎ"));
  EXPECT_EQ(m->handle.data(), line.data() + 3);
}

TEST(ChatFormat, EmptyScrambleMarkerNeverMarksAChannel) {
  const ChatRecognizer r(IniFile::Parse("[View Format]\nScramble=\nTalk=\n"),
                         testing::NativeStringTable());
  const std::optional<ChatMatch> m = MatchChatFormat("%c", "12", r.TalkWord(), r.ScrambleMarker());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->channel, 12);
  EXPECT_FALSE(m->scrambled);
  EXPECT_FALSE(MatchChatFormat("%c%h", "12", r.TalkWord(), r.ScrambleMarker()))
      << "the field ends at the line's end";
  const std::optional<ChatMatch> talk = r.Match(kFmtMessage, "(7,abc) x");
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->channel, 7);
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
  for (const auto& c : cases) EXPECT_EQ(doc->Recognizer().Classify(c.line), c.kind) << Show(c.line);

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
    EXPECT_EQ(doc->Settings().TextColor(c.kind), c.text) << static_cast<int>(c.kind);
    EXPECT_EQ(doc->Settings().BackColor(c.kind), c.back) << static_cast<int>(c.kind);
  }
}

TEST(ChatFormat, RecognitionFeedsTheListsExceptHiddenEntries) {
  DocFixture f;
  f.profile.WriteString("No View", "Handle0", Sj("ひみつ"));
  f.profile.WriteString("No View", "ID0", "HID00001");
  auto doc = f.MakeDoc();
  ListRecorder lists;
  doc->Connect({.lists = &lists});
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
  doc->Connect({.lists = &lists});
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
