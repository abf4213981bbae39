// The backlog at start against the size of today's log, and against a plain read of the log's
// last 64 KB, all measured in the same run. Three logs of today are generated, each in a
// temporary folder of its own under the name the log gives today's file: one of 1 KB (a log
// begun a minute ago), one of 1 MB and one of 200 MB (a long day of periods, each with its start
// and end lines), the two larger ones ending with the same minute. Shift-JIS chat lines of the
// usual forms, among them characters whose second byte is a backslash. Each is read as the
// program reads it at start (today's name made from the log settings, the last lines read from
// the end, the start and end lines told from the chat) with the default 100 lines, and with as
// many lines as the 1 KB log holds, which reads the same lines from every log. The baseline
// opens the file, moves to 64 KB before its end, reads to the end and closes it, with plain
// system calls; the backlog's files are read through a file layer that makes the same calls.
//
// Printed: each time, the ratios of the 200 MB log's time to the smaller logs' when the same
// lines are read (target: at most 1.1), the same for 100 lines against the 1 KB log (which holds
// fewer, so this ratio is what the more lines cost, not the size), and the backlog's time
// against the baseline's. Each time is the fastest of --rounds=N rounds (20), each round the
// thread's processor time over a batch of reads, taken in turn with the others. The logs are
// deleted at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rng.h"
#include "core/logs/backlog.h"
#include "core/platform/file_system.h"
#include "res/resource.h"
#include "tests/support/sjis_conv.h"

namespace {
using namespace tarvo;
using testing::Sj;

constexpr std::size_t kSmallBytes = 1024;
constexpr std::size_t kDefaultLines = 100;
constexpr int kBatch = 200;

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

class ChatLines {
 public:
  ChatLines()
      : m_handles{Sj("たろう"), Sj("はなこ"), Sj("ﾊﾝﾄﾞﾙ"), "bob", Sj("夜更かし猫"), Sj("表計算")},
        m_words{Sj("こんばんは"), Sj("今日は"),           Sj("ソフト"), Sj("表示"),
                Sj("能力"),       Sj("ですね"),           Sj("ｗｗｗ"), "lol",
                Sj("了解です！"), Sj("そろそろ落ちます"), Sj("十分")} {}

  std::string Next() {
    char head[48];
    std::snprintf(
        head, sizeof head, "  %2u  TALK   %c%c%c%05u ", static_cast<unsigned>(1 + m_rng.Below(40)),
        'A' + static_cast<int>(m_rng.Below(26)), 'A' + static_cast<int>(m_rng.Below(26)),
        'A' + static_cast<int>(m_rng.Below(26)), static_cast<unsigned>(m_rng.Below(100000)));
    std::string line = head + m_handles[m_rng.Below(m_handles.size())] + " > ";
    const std::size_t words = 1 + m_rng.Below(8);
    for (std::size_t k = 0; k < words; ++k) line += m_words[m_rng.Below(m_words.size())];
    return line + "\r\n";
  }

 private:
  tarvo::bench::Rng m_rng{2024};
  std::vector<std::string> m_handles, m_words;
};

// The log's own start and end lines, as the log writes them.
std::string Frame(const IStringTable& strings, unsigned id, const LocalTime& t) {
  std::string line = FormatTime(strings.Load(id), t);
  line.pop_back();  // the format's LF, which the log writes as CR LF
  return line + "\r\n";
}

// A log begun a minute ago: its start line and chat lines up to about kSmallBytes.
std::string MinuteOfChat(const IStringTable& strings, const LocalTime& now, ChatLines& chat) {
  std::string text = Frame(strings, IDS_LOG_START_LINE, now);
  for (std::string line = chat.Next(); text.size() + line.size() <= kSmallBytes; line = chat.Next())
    text += line;
  return text;
}

// Periods of about 8 MB up to `bytes`, then the minute.
bool WriteLongLog(const std::string& path, std::uint64_t bytes, const IStringTable& strings,
                  const LocalTime& now, const std::string& minute, ChatLines& chat) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::string block;
  std::uint64_t written = 0, periodStart = 0;
  LocalTime t = now;
  t.hour = 0;
  block = Frame(strings, IDS_LOG_START_LINE, t);
  while (written + block.size() + minute.size() < bytes) {
    block += chat.Next();
    if (written + block.size() - periodStart > (8u << 20)) {
      block += Frame(strings, IDS_LOG_END_LINE, t);
      periodStart = written + block.size();
      t.minute = (t.minute + 20) % 60;
      block += Frame(strings, IDS_LOG_START_LINE, t);
    }
    if (block.size() >= (1u << 20)) {
      written += std::fwrite(block.data(), 1, block.size(), out);
      block.clear();
    }
  }
  block += Frame(strings, IDS_LOG_END_LINE, t) + minute;
  written += std::fwrite(block.data(), 1, block.size(), out);
  return std::fclose(out) == 0 && written + (1u << 20) > bytes;
}

// Files read as the program's own file layer reads them: a handle and one system call a read,
// with no buffer between.
class HandleFile : public IReadFile {
 public:
  explicit HandleFile(int fd) : m_fd(fd) {}
  ~HandleFile() override { ::close(m_fd); }
  std::size_t Read(char* buffer, std::size_t n) override {
    std::size_t got = 0;
    for (ssize_t k; got < n && (k = ::read(m_fd, buffer + got, n - got)) > 0;)
      got += static_cast<std::size_t>(k);
    return got;
  }
  std::int64_t Size() const override {
    struct stat st {};
    return ::fstat(m_fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  }
  bool Seek(std::uint64_t offset) override {
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
  }

 private:
  int m_fd;
};

class HandleFileSystem : public IFileSystem {
 public:
  std::size_t Append(const std::string&, std::string_view) override { return 0; }
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<HandleFile>(fd);
  }
  bool Exists(const std::string& path) override { return ::access(path.c_str(), F_OK) == 0; }
};

// The baseline: the last 64 KB with plain system calls.
std::size_t ReadLast64K(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const off_t from = std::max<off_t>(0, size - static_cast<off_t>(buffer.size()));
  std::size_t got = 0;
  if (::lseek(fd, from, SEEK_SET) == from) {
    for (ssize_t n;
         got < buffer.size() && (n = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0;)
      got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20;
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[k] + 9));

  testing::NativeStringTable strings;
  LocalTime now;
  now.year = 2024;
  now.month = 5;
  now.day = 6;
  now.hour = 23;
  now.minute = 10;

  std::string tmpl =
      (std::filesystem::temp_directory_path() / "tarvo-bench-backlog-XXXXXX").string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) return 1;
  struct Log {
    const char* name;
    std::uint64_t bytes;  // 0: the minute alone
    LogSettings settings;
    std::string path;
  };
  Log logs[] = {
      {"1 KB", 0, {}, {}}, {"1 MB", 1ull << 20, {}, {}}, {"200 MB", 200ull << 20, {}, {}}};
  ChatLines chat;
  const std::string minute = MinuteOfChat(strings, now, chat);
  bool ok = true;
  for (Log& log : logs) {
    log.settings.logFileExt = "log";
    log.settings.logFolder = std::string(dir) + "/" + log.name + "/";
    std::filesystem::create_directory(log.settings.logFolder);
    log.path = TodayLogPath(log.settings, now, strings);
    if (log.bytes > 0) {
      ok = ok && WriteLongLog(log.path, log.bytes, strings, now, minute, chat);
    } else if (std::FILE* f = std::fopen(log.path.c_str(), "wb")) {
      ok = ok && std::fwrite(minute.data(), 1, minute.size(), f) == minute.size();
      ok = std::fclose(f) == 0 && ok;
    } else {
      ok = false;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "could not write the logs in %s\n", dir);
    std::filesystem::remove_all(dir);
    return 1;
  }
  const std::size_t minuteLines =
      static_cast<std::size_t>(std::count(minute.begin(), minute.end(), '\n'));
  std::printf("logs of today, %s:", std::filesystem::path(logs[0].path).filename().c_str());
  for (const Log& log : logs)
    std::printf(" %s %ju bytes;", log.name, std::uintmax_t{std::filesystem::file_size(log.path)});
  std::printf(" the 1 KB log holds %zu lines\n", minuteLines);

  HandleFileSystem files;
  std::vector<char> buffer(64 << 10);
  std::size_t sink = 0;
  struct Times {
    double lines100 = 1e9, sameLines = 1e9, last64K = 1e9;
  } times[std::size(logs)];
  const auto best = [&](double& t, const std::function<void()>& run) {
    const double t0 = CpuNow();
    for (int k = 0; k < kBatch; ++k) run();
    t = std::min(t, (CpuNow() - t0) / kBatch);
  };
  const auto backlog = [&](const Log& log, std::size_t count) {
    return [&, count] {
      const Backlog b = ReadBacklog(files, log.settings, now, strings, count);
      sink += b.lines.size() + static_cast<std::size_t>(b.chatLines);
    };
  };

  // What each gives: the same lines from every log, and 100 from the larger ones.
  const Backlog fromSmall = ReadBacklog(files, logs[0].settings, now, strings, minuteLines);
  for (const Log& log : logs) {
    const Backlog same = ReadBacklog(files, log.settings, now, strings, minuteLines);
    bool equal = same.lines.size() == fromSmall.lines.size();
    for (std::size_t k = 0; equal && k < same.lines.size(); ++k)
      equal = same.lines[k].text == fromSmall.lines[k].text;
    const Backlog hundred = ReadBacklog(files, log.settings, now, strings, kDefaultLines);
    std::printf("%-6s 100 lines: %3zu read, %3d chat; %zu lines: %s\n", log.name,
                hundred.lines.size(), hundred.chatLines, minuteLines,
                equal ? "the same as the 1 KB log's" : "NOT the same");
    ok = ok && equal;
  }

  for (int r = 0; r < rounds; ++r) {
    for (std::size_t k = 0; k < std::size(logs); ++k) {
      best(times[k].lines100, backlog(logs[k], kDefaultLines));
      best(times[k].sameLines, backlog(logs[k], minuteLines));
      best(times[k].last64K, [&] { sink += ReadLast64K(logs[k].path, buffer); });
    }
  }
  std::printf("%-8s %12s %12s %12s\n", "log", "100 lines", "same lines", "last 64 KB");
  for (std::size_t k = 0; k < std::size(logs); ++k)
    std::printf("%-8s %9.2f us %9.2f us %9.2f us\n", logs[k].name, times[k].lines100 * 1e6,
                times[k].sameLines * 1e6, times[k].last64K * 1e6);

  const Times& large = times[2];
  const auto target = [&](const char* what, double ratio) {
    std::printf("%-52s %.2f (target <= 1.1: %s)\n", what, ratio, ratio <= 1.1 ? "met" : "NOT met");
    ok = ok && ratio <= 1.1;
  };
  target("200 MB against 1 KB, the same lines:", large.sameLines / times[0].sameLines);
  target("200 MB against 1 MB, the same lines:", large.sameLines / times[1].sameLines);
  target("200 MB against 1 MB, 100 lines:", large.lines100 / times[1].lines100);
  std::printf("%-52s %.2f (the 1 KB log holds %zu)\n",
              "200 MB against 1 KB, 100 lines:", large.lines100 / times[0].lines100, minuteLines);
  std::printf("%-52s %.2f\n", "backlog of 100 lines against the last 64 KB, 200 MB:",
              large.lines100 / large.last64K);
  std::printf("%-52s %.2f\n",
              "backlog against the last 64 KB, 1 KB:", times[0].lines100 / times[0].last64K);
  std::filesystem::remove_all(dir);
  return ok && sink > 0 ? 0 : 1;
}
