// Custom.fmt is the user's file: any bytes. Every value read from it keeps the reader's limits,
// and a document built on it recognises a few ordinary lines without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/chat/memory_services.h"
#include "core/chat/tarvo_doc.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "tests/support/sjis_conv.h"

namespace {
using namespace tarvo;

void CheckAt(bool ok, int line, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
  std::abort();
}
#define Check(x) CheckAt((x), __LINE__, #x)

// Per run, so that a run frees all it allocates (libFuzzer looks for leaks whenever it does not).
struct Env {
  MemoryProfile profile;
  testing::NativeStringTable strings;
  FixedSystemColors colors{0, 0xFFFFFF, 0x808080};
  FixedClock clock;
  MemoryFileSystem files;
  std::string lines[5] = {
      testing::Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは"),
      " 123    1  ABC12345 bob",
      testing::Sj("－ JOB番号12のユーザー(ABC12345)からメッセージです－"),
      "/page 12 hi",
      "",
  };
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Env env;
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

  DocServices services{env.profile, env.strings, ini, env.colors, env.clock, env.files, ""};
  CTarvoDoc doc(services, 5);
  doc.m_bLogEnabled = 0;
  Check(doc.TalkWord().size() <= 4);
  for (const std::string& line : env.lines) {
    doc.RecognizeLine(line);
    doc.ClassifyLine(line);
  }
  return 0;
}
