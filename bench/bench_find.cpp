// The log search against a plain byte search in the same run. Ten generated logs of 10 MB each
// (Shift-JIS chat lines in their start and end lines; the looked-for words planted on a known
// number of lines in their full-width, half-width and other-case forms; and all through them the
// characters whose second byte is a backslash or a bracket) are searched by the program's log
// search, which reads each file a piece at a time, and by memmem over the same pieces, each
// counting matching lines in the same way. Printed per word: both speeds, their ratio (target:
// 0.5 at least), the lines found against those planted (target: no wrong match), and at the end
// the peak memory of the process. --rounds=N (default 5) takes the fastest of N rounds, each timed
// by the processor time it took.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/logs/log_search.h"
#include "tests/support/match_reference.h"
#include "tests/support/sjis_conv.h"
#include "tests/support/std_file_system.h"

namespace {
using namespace tarvo;
using testing::Sj;

constexpr int kFiles = 10;
constexpr std::size_t kFileBytes = 10u << 20;

struct Word {
  const char* name;
  std::string pattern;               // what the user types
  std::string baseline;              // what memmem looks for
  std::vector<std::string> planted;  // forms put into the lines
  MatchOptions options;
  long long plantedLines = 0;
};

struct Folder : ILogFolder {
  std::vector<std::string> names;
  std::vector<std::string> ListFiles(const std::string&) override { return names; }
};

// Keeps the hits as a window would; they are checked against the reference after the clock
// has stopped, since the reference decodes each line through iconv and is no part of a search.
struct CountingSink : ILogSearchSink {
  long long unreadable = 0;
  std::vector<LogHit> hits;
  void OnFileStarted(std::size_t, std::size_t) override {}
  void OnUnreadable(const LogFileEntry&) override { ++unreadable; }
  void OnHits(std::vector<LogHit> more) override {
    for (LogHit& h : more) hits.push_back(std::move(h));
  }
  void OnPeriodEnd(std::uint64_t, const std::string&) override {}
  long long Wrong(const Word& word) const {
    long long wrong = unreadable;
    for (const LogHit& h : hits) {
      const auto ref = testing::ReferenceMatches(h.line, word.pattern, word.options);
      if (ref.empty() || ref.front() != h.match) ++wrong;
    }
    return wrong;
  }
};

// The processor time of this thread, in and out of the kernel: on a shared machine another
// program's turn on the processor would otherwise count against whichever search it fell in.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// memmem over the same pieces the log search reads, counting each matching line once.
long long BaselineLines(const std::string& folder, const Folder& files, const std::string& needle) {
  StdFileSystem fs;
  std::vector<char> piece(LogSearch::kPieceBytes);
  long long lines = 0;
  for (const std::string& name : files.names) {
    auto in = fs.OpenRead(folder + name);
    std::size_t carry = 0;
    while (true) {
      const std::size_t n = in->Read(piece.data() + carry, piece.size() - carry);
      const std::size_t total = carry + n;
      const char* end = static_cast<const char*>(memrchr(piece.data(), '\n', total));
      const std::size_t cut = n == 0 ? total : end ? end - piece.data() + 1 : total;
      const char* p = piece.data();
      const char* stop = piece.data() + cut;
      while (p < stop) {
        const void* hit = memmem(p, stop - p, needle.data(), needle.size());
        if (!hit) break;
        ++lines;
        const void* lf = std::memchr(hit, '\n', stop - static_cast<const char*>(hit));
        p = lf ? static_cast<const char*>(lf) + 1 : stop;
      }
      if (n == 0) break;
      carry = total - cut;
      std::memmove(piece.data(), piece.data() + cut, carry);
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[k] + 9));

  std::vector<Word> words = {
      {"Japanese word", Sj("ガンバ"), Sj("ガンバ"), {Sj("ガンバ"), Sj("ｶﾞﾝﾊﾞ")}, {}},
      {"ASCII handle", "taro", "Taro", {"Taro", "TARO", Sj("ｔａｒｏ")}, {}},
      {"backslash", "\\", "\\", {"\\"}, {}},
  };
  // Fill: everyday words, among them characters whose second byte is 0x5C or 0x5D.
  const std::vector<std::string> fill = {
      Sj("こんにちは"), Sj("ソフト"), Sj("表示"), Sj("能力"), Sj("ゾーン"),
      Sj("十分"),       Sj("ですね"), Sj("まあ"), Sj("ｿﾌﾄ"),  Sj("ﾊﾝﾄﾞﾙ"),
      Sj("今日は"),     Sj("元気"),   "ok",       "lol",      Sj("、"),
      Sj("。"),         Sj("ワロタ"), Sj("予定")};

  // The system's folder for temporary files (TMPDIR), a folder of our own in it.
  std::string tmpl = (std::filesystem::temp_directory_path() / "tarvo-bench-find-XXXXXX").string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) return 1;
  const std::string folder = std::string(dir) + "/";
  Folder files;
  std::mt19937 rng(7);
  long long lineNo = 0;
  for (int f = 0; f < kFiles; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "RT2401%02d.log", f + 1);
    files.names.push_back(name);
    std::FILE* out = std::fopen((folder + name).c_str(), "wb");
    std::string block;
    std::size_t written = 0;
    char frame[96];
    std::snprintf(frame, sizeof frame, "==== Start Log [2024/01/%02d 10:00:00] =====\r\n", f + 1);
    block += frame;
    while (written + block.size() < kFileBytes) {
      ++lineNo;
      std::string line = "  12  TALK   ABC12345 " + Sj("ハンドル") + " > ";
      const int n = 4 + static_cast<int>(rng() % 8);
      for (int k = 0; k < n; ++k) line += fill[rng() % fill.size()];
      for (Word& w : words) {
        if (lineNo % 211 == 0 || (lineNo + 97) % 389 == 0) {
          if (&w - words.data() == static_cast<long>(lineNo % words.size())) {
            line += w.planted[(lineNo / 7) % w.planted.size()];
            ++w.plantedLines;
          }
        }
      }
      block += line + "\r\n";
      if (block.size() > (1 << 16)) {
        written += std::fwrite(block.data(), 1, block.size(), out);
        block.clear();
      }
    }
    std::snprintf(frame, sizeof frame, "==== End Log   [2024/01/%02d 11:00:00] =====\r\n", f + 1);
    block += frame;
    std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
  }
  std::printf("logs: %d files, %.0f MB, %lld lines\n", kFiles, kFiles * kFileBytes / 1048576.0,
              lineNo);

  bool ok = true;
  for (const Word& w : words) {
    double best = 1e9, baseBest = 1e9;
    long long found = 0, wrong = 0, baseLines = 0;
    for (int r = 0; r < rounds; ++r) {
      StdFileSystem fs;
      CountingSink sink;
      sink.hits.reserve(static_cast<std::size_t>(w.plantedLines) + 16);
      std::atomic<bool> cancel{false};
      LogSearchQuery q;
      q.text = w.pattern;
      q.options = w.options;
      q.folder = folder;
      q.namePattern = "RT%y%m%d";
      q.ext = "log";
      double t0 = CpuNow();
      LogSearch search(q, fs, sink, cancel);
      search.Run(LogFilesToSearch(q, files));
      best = std::min(best, CpuNow() - t0);
      found = static_cast<long long>(sink.hits.size());
      wrong = sink.Wrong(w) + std::abs(found - w.plantedLines);
      t0 = CpuNow();
      baseLines = BaselineLines(folder, files, w.baseline);
      baseBest = std::min(baseBest, CpuNow() - t0);
    }
    const double mb = kFiles * kFileBytes / 1048576.0;
    const double ratio = baseBest / best;
    std::printf(
        "%-14s search %7.0f MB/s  memmem %7.0f MB/s  ratio %.2f (target >= 0.5: %s)  lines %lld "
        "of %lld planted, wrong %lld (memmem's own lines: %lld)\n",
        w.name, mb / best, mb / baseBest, ratio, ratio >= 0.5 ? "met" : "NOT met", found,
        w.plantedLines, wrong, baseLines);
    ok = ok && ratio >= 0.5 && wrong == 0;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB (the logs: %.0f MB)\n", usage.ru_maxrss / 1024.0,
              kFiles * kFileBytes / 1048576.0);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
