// The chat document's log costs a line its file calls and its own work of collecting the lines.
// The file calls are measured bare: a loop that opens, appends to and closes the file for each
// batch the log wrote, with the calls the program's file layer makes (CreateFileW with append
// access, SetFilePointerEx to the end, WriteFile, CloseHandle). The log's cost is the document
// with logging on less the document with logging off, on the same blocks; the three are timed
// in turn, and each is the fastest of its rounds, so a busy moment disturbs all alike.
#include "bench/resources/log_cost.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chat/doc_services.h"
#include "core/chat/tarvo_doc.h"
#include "core/text/ini_file.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "tests/e2e/drive.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "win/platform/win32_file_system.h"

namespace tarvo::bench {
namespace {

// The program's string table, in Shift-JIS as it loads it.
class Strings : public IStringTable {
 public:
  std::string Load(unsigned id) const override {
    static const std::map<unsigned, std::string> table = [] {
      std::map<unsigned, std::string> t;
#define STR(id, text) t[id] = e2e::Sj(text);
#include "res/strings.inc"
#undef STR
      return t;
    }();
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
  }
};

// The program's file layer, keeping a copy of each batch while asked to.
class RecordingFiles : public win::Win32FileSystem {
 public:
  bool record = false;
  std::vector<std::string> batches;
  std::size_t Append(const std::string& path, std::string_view data) override {
    if (record) batches.emplace_back(data);
    return Win32FileSystem::Append(path, data);
  }
};

// The document on a folder of its own.
struct Chat {
  MemoryProfile profile;
  Strings strings;
  IniFile customFmt;
  FixedSystemColors colors{0, 0xFFFFFF, 0x808080};
  FixedClock clock;
  RecordingFiles files;
  std::unique_ptr<DocServices> services;
  std::unique_ptr<CTarvoDoc> doc;
  std::string buffer;

  Chat(const std::string& folder, bool logging) {
    profile.WriteString("Log File", "Folder", folder);
    services = std::make_unique<DocServices>(
        DocServices{profile, strings, customFmt, colors, clock, files, folder});
    doc = std::make_unique<CTarvoDoc>(*services, 3000);
    if (!logging) doc->OnLog();
  }
  void Feed(const std::string& text, const std::vector<std::size_t>& blocks) {
    std::size_t pos = 0;
    for (std::size_t n : blocks) {
      buffer.append(text, pos, n);
      pos += n;
      doc->ReceiveText(buffer);
    }
  }
};

void BareWrite(const std::wstring& path, const std::vector<std::string>& batches) {
  for (const std::string& b : batches) {
    HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) continue;
    LARGE_INTEGER zero{};
    SetFilePointerEx(f, zero, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(f, b.data(), static_cast<DWORD>(b.size()), &written, nullptr);
    CloseHandle(f);
  }
}

}  // namespace

bool RunLogCost(const std::wstring& work, const std::string& text, int rounds) {
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (lines == 0) return false;
  const std::wstring folder = work + L"\\logs-cost";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string folderBytes = e2e::SjisFromWide(folder) + "\\";
  std::vector<std::size_t> blocks;
  unsigned state = 12345;
  for (std::size_t fed = 0; fed < text.size();) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t n = std::min<std::size_t>(1024 + state % 3073, text.size() - fed);
    blocks.push_back(n);
    fed += n;
  }

  bool ok = false;
  {
    Chat logged(folderBytes, true), quiet(folderBytes, false);
    // Both start from a full store, as a running chat does; then one pass is recorded for the
    // bare loop.
    logged.Feed(text, blocks);
    quiet.Feed(text, blocks);
    logged.files.record = true;
    logged.Feed(text, blocks);
    logged.files.record = false;
    const std::vector<std::string> batches = std::move(logged.files.batches);
    const std::wstring barePath = folder + L"\\bare.log";

    double on = 1e30, off = 1e30, bare = 1e30;
    for (int r = 0; r < rounds; ++r) {
      double t = e2e::SteadySeconds();
      logged.Feed(text, blocks);
      on = std::min(on, e2e::SteadySeconds() - t);
      t = e2e::SteadySeconds();
      quiet.Feed(text, blocks);
      off = std::min(off, e2e::SteadySeconds() - t);
      t = e2e::SteadySeconds();
      BareWrite(barePath, batches);
      bare = std::min(bare, e2e::SteadySeconds() - t);
    }
    const double perLine = 1e9 / lines;
    const double log = (on - off) * perLine, files = bare * perLine;
    const double ratio = files > 0 ? log / files : 0;
    ok = !batches.empty();
    std::printf(
        "log, with the program's file layer (fastest of %d rounds, %d lines, %zu batches a "
        "pass):\n"
        "  document with logging on / off: %.0f / %.0f ns a line\n"
        "  log a line / bare CreateFileW, SetFilePointerEx, WriteFile, CloseHandle of the same "
        "batches: %.0f / %.0f ns = %.2f   target <= 1.20: %s\n",
        rounds, lines, batches.size(), on * perLine, off * perLine, log, files, ratio,
        ratio <= 1.20 ? "met" : "NOT MET");
  }
  e2e::DeleteTree(folder);
  return ok;
}

}  // namespace tarvo::bench
