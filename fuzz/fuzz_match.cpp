// Chat formats come from a user's file and lines from the service: both are any bytes. The
// input is a format, a zero byte, and a line. The line is matched against the format directly,
// then recognised by a document whose formats are all that format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chat/tarvo_doc.h"
#include "core/text/ini_file.h"
#include "fuzz/fuzz_support.h"

namespace {
using namespace tarvo;

bool IsId(const std::string& id) {
  if (id.size() != 8) return false;
  for (int k = 0; k < 3; ++k)
    if (!((id[k] >= 'A' && id[k] <= 'Z') || (id[k] >= 'a' && id[k] <= 'z'))) return false;
  for (int k = 3; k < 8; ++k)
    if (id[k] < '0' || id[k] > '9') return false;
  return true;
}

// What a successful match may hand on: fields the lists can rely on.
struct CheckingSink : IChatListSink {
  std::string_view line;
  void Handle(const std::string& h) const { Check(h.size() <= line.size()); }
  void AddHandle(const std::string& h) override { Handle(h); }
  void AddUser(int job, int ch, bool, const std::string& id, const std::string& h) override {
    Check(job >= 0 && ch >= -1 && IsId(id));
    Handle(h);
  }
  void AddIdAndHandle(const std::string& id, const std::string& h) override {
    Check(IsId(id));
    Handle(h);
  }
  void UpdatePagePartner(int job, const std::string& id, const std::string& h) override {
    Check(job >= 0 && IsId(id));
    Handle(h);
  }
  void AddPagePartner(int job, const std::string& id, const std::string& h) override {
    Check(job >= 0 && IsId(id) && h == "?");
  }
  void UpdateSendPartner(const std::string& id, const std::string& h) override {
    Check(IsId(id));
    Handle(h);
  }
  void AddSendPartner(const std::string& id, const std::string& h) override {
    Check(IsId(id) && h == "?");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DocEnv env;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find('\0') == std::string_view::npos) return 0;
  const std::string format(fuzz::Take(input));
  const std::string line(input);

  std::string ini = "[View Format]\n";
  if (format.find_first_of("\r\n") == std::string::npos) {
    for (const char* key : {"Message", "User1", "User2", "User3", "User4", "Send Page1",
                            "Send Page2", "Send Send", "Recv Page", "Recv Send"})
      ini += std::string(key) + "=" + format + "\n";
    ini += "Talk=" + line.substr(0, line.find_first_of("\r\n")).substr(0, 5) + "\n";
  }
  IniFile customFmt = IniFile::Parse(ini);
  const DocServices services = env.Services(customFmt);
  CTarvoDoc doc(services, 10);
  doc.m_bLogEnabled = 0;

  const bool matched = doc.MatchFormat(format, line);
  if (matched) {
    Check(doc.m_bScrambled == 0 || doc.m_bScrambled == 1);
    Check(doc.m_strHandle.size() <= line.size());
  }
  // The document's matcher and the free one agree.
  int job = 0, channel = 0, scrambled = 0;
  std::string id, handle;
  MatchFields fields{job, channel, scrambled, id, handle};
  Check(MatchChatFormat(format, line, doc.TalkWord(), doc.ScrambleMarker(), fields) == matched);

  CheckingSink sink;
  sink.line = line;
  doc.SetListSink(&sink);
  doc.RecognizeLine(line);
  const LineKind kind = doc.ClassifyLine(line);
  Check(static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= static_cast<int>(LineKind::Other));
  return 0;
}
