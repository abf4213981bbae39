#include <gtest/gtest.h>

#include "core/chat/tarvo_doc.h"
#include "core/lists/chat_lists.h"
#include "core/lists/id_registry.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;
using testing::Utf8;

std::string Dump(const UserList& list) {
  std::string s;
  for (const UserEntry& e : list.LiveEntries())
    s += std::to_string(e.job) + "," + std::to_string(e.channel) + "," + (e.scrambled ? "S" : "-") +
         "," + e.id + "," + Utf8(e.handle) + " | ";
  return s;
}

std::string Dump(const PartnerList& list) {
  std::string s;
  for (const PartnerEntry& e : list.LiveEntries())
    s += std::to_string(e.job) + "," + e.id + "," + Utf8(e.handle) + " | ";
  return s;
}

// A received transcript fills the four lists through the document's recognition, with the
// hidden handle and ID feeding none of them.
TEST(ListsRecognition, TranscriptFillsTheFourLists) {
  MemoryProfile profile;
  profile.WriteString("No View", "Handle0", "secret");
  profile.WriteString("No View", "ID0", "HID00001");
  NativeStringTable strings;
  IniFile fmt;
  FixedSystemColors colors(0x000000, 0xFFFFFF, 0x808080);
  FixedClock clock;
  MemoryFileSystem files;
  DocServices services{profile, strings, fmt, colors, clock, files, "exe/"};
  CTarvoDoc doc(services);
  NoIdRegistry registry;
  ChatLists lists(profile, strings, fmt, registry);
  lists.Users().SetChannelMarks(doc.Recognizer().TalkWord(), doc.Recognizer().ScrambleMarker());
  doc.Connect({.lists = &lists});

  const char* lines[] = {
      "(1,ﾊﾝﾄﾞﾙ)サンプルです",
      "(TALK,abc) hi",
      "(12S,secret) hi",  // hidden handle
      "(1,zzz)",          // nothing after the parenthesis: no talk line
      "(3,ﾊﾝﾄﾞﾙ)again",   // speaks again: moves to the end
      " JOB   CH  ID       HANDLE",
      " 123    1  ABC12345 ﾊﾝﾄﾞﾙ",
      " 124  TALK  DEF67890 でふ",
      " 125   2S  HID00001 hidden",  // hidden ID
      "－ JOB番号123のユーザー(ABC12345)からメッセージです－",
      "こんにちは",
      "－ JOB番号77のユーザー(JKL22222)からメッセージです－",
      "－ JOB番号78のユーザー(HID00001)からメッセージです－",  // hidden ID
      "－DEF67890　のユーザーからのメッセージです－",
      "－HID00001　のユーザーからのメッセージです－",  // hidden ID
      " 123    1  ABC12345 ﾊﾝﾄﾞﾙ",                     // gives the PAGE partner its handle
      "  77   5S  MNO33333 えむ",                      // JOB 77 now belongs to another ID
      "ID        Name (handle)",
      "DEF67890 でふ (def)",  // replaces the user on JOB 124, names the SEND partner
  };
  std::string transcript;
  for (const char* line : lines) transcript += Sj(line) + "\r\n";
  transcript += " 200    9  PQR44444 late";  // unfinished: not recognised yet

  // Received in two blocks, the first ending inside a line.
  std::size_t cut = transcript.size() / 2;
  std::string buffer = transcript.substr(0, cut);
  doc.ReceiveText(buffer);
  buffer += transcript.substr(cut);
  doc.ReceiveText(buffer);

  EXPECT_EQ(lists.Handles().Handles(), (std::vector<std::string>{"abc", Sj("ﾊﾝﾄﾞﾙ")}));
  EXPECT_EQ(Dump(lists.Users()),
            "123,1,-,ABC12345,ﾊﾝﾄﾞﾙ | 77,5,S,MNO33333,えむ | 0,0,-,DEF67890,でふ | ");
  EXPECT_EQ(Dump(lists.Pages()), "123,ABC12345,ﾊﾝﾄﾞﾙ | ");
  EXPECT_EQ(Dump(lists.Sends()), "0,DEF67890,でふ | ");

  // Completing the last line lets it through.
  buffer += "\r\n";
  doc.ReceiveText(buffer);
  EXPECT_EQ(lists.Users().LiveEntries().back().id, "PQR44444");
}

}  // namespace
}  // namespace tarvo
