// The log folder, name pattern and extension are the user's settings. Input: folder, a zero
// byte, pattern, a zero byte, extension, and after a third zero byte four bytes of time. The
// file must always lie in the folder's directory, whatever the pattern holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chat/tarvo_doc.h"
#include "core/logs/chat_log.h"
#include "core/text/sjis.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  using fuzz::Take;
  fuzz::DocEnv env;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string folder(Take(in));
  const std::string pattern(Take(in));
  const std::string ext(Take(in));
  Take(in);
  LocalTime t;
  if (in.size() >= 4) {
    auto b = [&](int k) { return static_cast<unsigned char>(in[k]); };
    const std::uint32_t seconds =
        b(0) | b(1) << 8 | b(2) << 16 | static_cast<std::uint32_t>(b(3)) << 24;
    t = FromSerialSeconds(seconds);
  }

  const std::string name = LogFileName(pattern, ext, t);
  Check(!name.empty() && name.size() <= 200);
  for (std::size_t p = 0; p < name.size(); p += CharLen(name, p)) {
    if (CharLen(name, p) == 2) continue;
    const char c = name[p];
    Check(c != '\\' && c != '/' && c != ':' && static_cast<unsigned char>(c) >= 0x20);
  }
  Check(name.find_first_not_of('.') != std::string::npos);
  const std::string_view dir = LogFolderPart(folder);
  Check(folder.compare(0, dir.size(), dir) == 0);

  // Through the document: the path is the folder's directory and that name.
  env.clock.Set(t);
  env.profile.WriteString("Log File", "Folder", folder);
  env.profile.WriteString("Log File", "File Name", pattern);
  env.profile.WriteString("Log File", "File Ext", ext);
  const DocServices services = env.Services();
  CTarvoDoc doc(services, 2);
  std::string line = "x\n";
  doc.ReceiveText(line);
  const std::string& path = doc.Log().Path();
  Check(path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0);
  Check(LogFolderPart(path) == dir);
  doc.Log().End();
  return 0;
}
