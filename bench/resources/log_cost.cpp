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
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/platform/file_system.h"

namespace tarvo::bench {
namespace {

class Profile : public IProfile {
 public:
  int GetInt(std::string_view section, std::string_view key, int def) const override {
    const auto it = m_ints.find(Key(section, key));
    return it == m_ints.end() ? def : it->second;
  }
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view def) const override {
    const auto it = m_strings.find(Key(section, key));
    return it == m_strings.end() ? std::string(def) : it->second;
  }
  bool WriteInt(std::string_view section, std::string_view key, int value) override {
    m_ints[Key(section, key)] = value;
    return true;
  }
  bool WriteString(std::string_view section, std::string_view key,
                   std::string_view value) override {
    m_strings[Key(section, key)] = std::string(value);
    return true;
  }
  bool DeleteValue(std::string_view section, std::string_view key) override {
    m_ints.erase(Key(section, key));
    m_strings.erase(Key(section, key));
    return true;
  }

 private:
  static std::string Key(std::string_view section, std::string_view key) {
    return std::string(section) + '\\' + std::string(key);
  }
  std::map<std::string, int> m_ints;
  std::map<std::string, std::string> m_strings;
};

// The texts the log uses, as the program's string table holds them.
class Strings : public IStringTable {
 public:
  std::string Load(unsigned id) const override {
    switch (id) {
      case IDS_LOG_FILE_NAME:
        return "RT%y%m%d";
      case IDS_LOG_FILE_EXT:
        return "log";
      case IDS_LOG_START_LINE:
        return "==== Start Log [%Y/%m/%d %H:%M:%S] ==============================\n";
      case IDS_LOG_END_LINE:
        return "==== End Log   [%Y/%m/%d %H:%M:%S] ==============================\n";
      default:
        return {};
    }
  }
};

class Colors : public ISystemColors {
 public:
  std::uint32_t WindowText() const override { return 0; }
  std::uint32_t Window() const override { return 0xFFFFFF; }
  std::uint32_t GrayText() const override { return 0x808080; }
};

class Clock : public IClock {
 public:
  LocalTime Now() const override { return LocalTime{1998, 12, 31, 23, 59, 58, 4, 364}; }
  std::int64_t SteadyMilliseconds() const override { return 0; }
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

std::string Narrow(const std::wstring& s) {
  const int n = WideCharToMultiByte(932, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0)
    WideCharToMultiByte(932, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

// The document on a folder of its own.
struct Chat {
  Profile profile;
  Strings strings;
  IniFile customFmt;
  Colors colors;
  Clock clock;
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

double Now() {
  static const LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

namespace {

void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((folder + L"\\" + fd.cFileName).c_str());
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

bool RunLogCost(const std::wstring& work, const std::string& text, int lines, int rounds) {
  const std::wstring folder = work + L"\\logs-cost";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string folderBytes = Narrow(folder) + "\\";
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
      double t = Now();
      logged.Feed(text, blocks);
      on = std::min(on, Now() - t);
      t = Now();
      quiet.Feed(text, blocks);
      off = std::min(off, Now() - t);
      t = Now();
      BareWrite(barePath, batches);
      bare = std::min(bare, Now() - t);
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
  RemoveFolder(folder);
  return ok;
}

}  // namespace tarvo::bench
