// Custom.fmt is the user's file: any bytes. Every value read from it keeps the reader's limits,
// and a document built on it recognises a few ordinary lines without trouble.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/chat/chat_recognizer.h"
#include "core/chat/tarvo_doc.h"
#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/sjis_conv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  fuzz::DocEnv env;
  const std::string lines[] = {
      testing::Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは"),
      " 123    1  ABC12345 bob",
      testing::Sj("－ JOB番号12のユーザー(ABC12345)からメッセージです－"),
      "/page 12 hi",
      "",
  };
  const std::string text(reinterpret_cast<const char*>(data), size);
  const IniFile ini = IniFile::Parse(text);
  for (const char* key : {"Message", "User2", "Talk", "Scramble", "Page"}) {
    for (const char* section : {"View Format", "Command Format"}) {
      const std::string v = ini.Get(section, key, "\x01");
      Check(v.size() <= IniFile::kMaxValue);
      Check(v.find_first_of("\r\n") == std::string::npos);
      // A value cut at the limit never ends in half a double-byte character.
      if (v.size() == IniFile::kMaxValue) Check(FloorCharBoundary(v, v.size()) == v.size());
    }
  }

  const DocServices services = env.Services(ini);
  CTarvoDoc doc(services, 5);
  doc.OnLog();  // logging off
  const ChatRecognizer& recognizer = doc.Recognizer();
  Check(recognizer.TalkWord().size() <= 4);
  for (const std::string& line : lines) {
    doc.RecognizeLine(line);
    recognizer.MatchListLine(line);
    recognizer.Classify(line);
    recognizer.ClassifyPrivate(line);
  }
  return 0;
}
