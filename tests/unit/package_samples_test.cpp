// The sample files that ship with the program, read as the program reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/chat/chat_format.h"
#include "core/text/ini_file.h"
#include "res/resource.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

// The sample as the release archive holds it: Shift-JIS with CR LF line ends.
std::string ShippedSample(const char* name) {
  std::ifstream in(std::string(TARVO_PACKAGE_DIR) + "/" + name, std::ios::binary);
  std::stringstream utf8;
  utf8 << in.rdbuf();
  std::string crlf;
  for (char c : utf8.str()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return testing::Sj(crlf);
}

TEST(ShippedSamples, TheSampleCustomFmtGivesTheBuiltInDefaults) {
  const std::string bytes = ShippedSample("Custom.fmt");
  ASSERT_FALSE(bytes.empty()) << "package/Custom.fmt not found";
  const IniFile sample = IniFile::Parse(bytes);
  testing::NativeStringTable strings;
  const ChatFormats fromSample = ReadChatFormats(sample, strings);
  const ChatFormats builtIn = ReadChatFormats(IniFile::Parse(""), strings);
  for (int i = 0; i < kChatFormatCount; ++i)
    EXPECT_EQ(fromSample.format[i], builtIn.format[i]) << "format " << i;
  EXPECT_EQ(fromSample.talkWord, builtIn.talkWord);
  EXPECT_EQ(fromSample.scrambleMarker, builtIn.scrambleMarker);
  // Every format is written out, none is left to its default by being missing.
  for (const char* key : {"Message", "User1", "User2", "User3", "User4", "Send Page1", "Send Page2",
                          "Send Send", "Recv Page", "Recv Send", "Talk", "Scramble"})
    EXPECT_NE(sample.Get("View Format", key, "\x01missing"), "\x01missing") << key;
  EXPECT_EQ(sample.Get("Command Format", "Page", ""), strings.Load(IDS_CMD_PAGE));
  EXPECT_EQ(sample.Get("Command Format", "Send", ""), strings.Load(IDS_CMD_SEND));
}

}  // namespace
}  // namespace tarvo
