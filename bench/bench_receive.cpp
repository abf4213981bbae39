// Ingest speed of the chat document against a plain line ring, measured in the same run.
// A generated transcript (talk, both user listing forms, received PAGE and SEND headers with
// their message lines, other lines, some longer than a row) is fed in blocks of 1 to 4 KB
// through ReceiveText with recognition and logging to a temporary file. The baseline cuts the
// same blocks at LF and copies each line into a 3000-entry ring. After the benchmark table, a
// summary from rounds taken in turn: lines per second of both and their ratio, the per-line cost
// with 3000 rows against 100 rows, the same with logging off (what the file writes cost), and the
// row store's bytes after 10 and 100 times the row limit in lines, each with its target and
// whether it is met. The log's own cost a line is set against a bare loop that opens, appends
// and closes the same batches the log wrote, timed in the same rounds; beside it, the same calls
// made where the log made them, after the blocks of a feed with logging off, since file calls in
// the middle of the parsing cost more than in a tight loop. --rounds=N sets the rounds
// (40; a few are enough under an instruction counter, with --benchmark_filter=NONE to leave out the
// table).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/bench_rng.h"
#include "core/chat/doc_services.h"
#include "core/chat/tarvo_doc.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"
#include "tests/support/std_file_system.h"

namespace {
using namespace tarvo;
using testing::Sj;

constexpr int kTranscriptLines = 30000;

struct Transcript {
  std::string text;
  std::vector<std::size_t> blocks;  // sizes, 1 to 4 KB, covering text
  int lines = 0;
};

Transcript MakeTranscript(int lines) {
  const std::vector<std::string> handles = {Sj("ﾊﾝﾄﾞﾙ"),      Sj("たろう"),     Sj("はなこ"), "bob",
                                            Sj("夜更かし猫"), Sj("ｶﾞﾝﾀﾞﾑ好き"), "Mika"};
  const std::vector<std::string> talk = {
      Sj("こんばんは"),
      Sj("今日はいい天気でしたね"),
      Sj("ｗｗｗ"),
      "lol",
      Sj("そろそろ落ちます。おやすみなさい"),
      Sj("了解です！"),
      Sj("長い発言は八十バイトで折り返されます。全角文字が途中で切れないように気をつけて下さい。"
         "まだ続きます。")};
  tarvo::bench::Rng rng{12345};
  Transcript t;
  char num[64];
  auto id = [&] {
    std::snprintf(num, sizeof num, "%c%c%c%05u", 'A' + static_cast<int>(rng.Below(26)),
                  'A' + static_cast<int>(rng.Below(26)), 'A' + static_cast<int>(rng.Below(26)),
                  static_cast<unsigned>(rng.Below(100000)));
    return std::string(num);
  };
  while (t.lines < lines) {
    const std::size_t kind = rng.Below(100);
    const std::string& h = handles[rng.Below(handles.size())];
    if (kind < 60) {
      std::snprintf(num, sizeof num, "(%u,", static_cast<unsigned>(1 + rng.Below(30)));
      t.text += (rng.Below(10) == 0 ? std::string("(TALK,") : std::string(num)) + h + ")" +
                talk[rng.Below(talk.size())] + "\r\n";
      ++t.lines;
    } else if (kind < 70) {
      t.text += " JOB   CH  ID       HANDLE\r\n";
      for (int k = 0; k < 8; ++k) {
        std::snprintf(num, sizeof num, " %3u   %2u%s ", static_cast<unsigned>(rng.Below(999)),
                      static_cast<unsigned>(1 + rng.Below(30)), rng.Below(5) == 0 ? "S" : " ");
        t.text += num + id() + " " + handles[rng.Below(handles.size())] + "\r\n";
      }
      t.lines += 9;
    } else if (kind < 74) {
      t.text += "ID        Name (handle)\r\n";
      for (int k = 0; k < 5; ++k) t.text += id() + " " + h + " (" + h + ")\r\n";
      t.lines += 6;
    } else if (kind < 80) {
      std::snprintf(num, sizeof num, "%u", static_cast<unsigned>(rng.Below(999)));
      t.text += Sj("－ JOB番号") + num + Sj("のユーザー(") + id() +
                Sj(")からメッセージです－\r\n") + talk[rng.Below(talk.size())] + "\r\n";
      t.lines += 2;
    } else if (kind < 86) {
      t.text += Sj("－") + id() + Sj("　のユーザーからのメッセージです－\r\n") +
                talk[rng.Below(talk.size())] + "\r\n";
      t.lines += 2;
    } else {
      t.text += Sj("*** 入室しました *** ") + std::string(rng.Below(120), '-') + "\n";
      ++t.lines;
    }
  }
  for (std::size_t fed = 0; fed < t.text.size();) {
    std::size_t n = 1024 + rng.Below(3073);
    if (n > t.text.size() - fed) n = t.text.size() - fed;
    t.blocks.push_back(n);
    fed += n;
  }
  return t;
}

const Transcript& TheTranscript() {
  static const Transcript t = MakeTranscript(kTranscriptLines);
  return t;
}

struct CountingSink : IChatListSink {
  std::uint64_t calls = 0;
  void AddHandle(const std::string&) override { ++calls; }
  void AddUser(int, int, bool, const std::string&, const std::string&) override { ++calls; }
  void AddIdAndHandle(const std::string&, const std::string&) override { ++calls; }
  void UpdatePagePartner(int, const std::string&, const std::string&) override { ++calls; }
  void AddPagePartner(int, const std::string&, const std::string&) override { ++calls; }
  void UpdateSendPartner(const std::string&, const std::string&) override { ++calls; }
  void AddSendPartner(const std::string&, const std::string&) override { ++calls; }
};

struct NoUpload : IUploadStep {
  void UploadStep() override {}
};

// Real files that can keep a copy of every batch the log appends.
struct RecordingFiles : StdFileSystem {
  bool record = false;
  std::vector<std::string> batches;
  std::size_t Append(const std::string& path, std::string_view data) override {
    if (record) batches.emplace_back(data);
    return StdFileSystem::Append(path, data);
  }
};

// The document with real files in a temporary folder of its own.
struct Bench {
  MemoryProfile profile;
  testing::NativeStringTable strings;
  IniFile customFmt;
  FixedSystemColors colors{0, 0xFFFFFF, 0x808080};
  FixedClock clock;
  RecordingFiles files;
  std::filesystem::path folder;
  CountingSink sink;
  NoUpload upload;
  std::unique_ptr<DocServices> services;
  std::unique_ptr<CTarvoDoc> doc;

  explicit Bench(int maxRows) {
    folder = std::filesystem::temp_directory_path() /
             ("tarvo-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    std::string dir = folder.string() + "/";
    profile.WriteString("Log File", "Folder", dir);
    services = std::make_unique<DocServices>(
        DocServices{profile, strings, customFmt, colors, clock, files, dir});
    doc = std::make_unique<CTarvoDoc>(*services, maxRows);
    doc->Connect({.lists = &sink, .uploadStep = &upload});
  }
  ~Bench() {
    doc.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // With `write`, write(k) is called after each block for every batch k the log wrote while
  // the recorded pass took that block.
  template <class Write = std::nullptr_t>
  void Feed(const Transcript& t, std::string& buffer, Write write = nullptr) {
    std::size_t pos = 0, written = 0, block = 0;
    for (std::size_t n : t.blocks) {
      buffer.append(t.text, pos, n);
      pos += n;
      doc->ReceiveText(buffer);
      if (files.record) batchesAfterBlock.push_back(files.batches.size());
      if constexpr (!std::is_same_v<Write, std::nullptr_t>) {
        for (; written < batchesAfterBlock[block]; ++written) write(written);
        ++block;
      }
    }
  }
  // For a recorded pass: how many batches the log had written after each block.
  std::vector<std::size_t> batchesAfterBlock;
};

// The baseline's work: the same blocks cut at LF, each line copied into a ring.
struct Baseline {
  std::vector<std::string> ring = std::vector<std::string>(3000);
  std::size_t next = 0;
  std::string buffer;
  void Feed(const Transcript& t) {
    std::size_t pos = 0;
    for (std::size_t n : t.blocks) {
      buffer.append(t.text, pos, n);
      pos += n;
      std::size_t start = 0;
      for (std::size_t lf; (lf = buffer.find('\n', start)) != std::string::npos; start = lf + 1) {
        ring[next].assign(buffer, start, lf + 1 - start);
        next = next + 1 == ring.size() ? 0 : next + 1;
      }
      buffer.erase(0, start);
    }
    benchmark::DoNotOptimize(ring.data());
  }
};

void BM_Baseline(benchmark::State& state) {
  const Transcript& t = TheTranscript();
  Baseline baseline;
  for (auto _ : state) baseline.Feed(t);
  state.SetItemsProcessed(state.iterations() * t.lines);
}

void BM_Receive(benchmark::State& state) {
  const Transcript& t = TheTranscript();
  Bench bench(static_cast<int>(state.range(0)));
  if (state.range(1) == 0) bench.doc->OnLog();  // logging off
  std::string buffer;
  bench.Feed(t, buffer);  // start from a full store, as a running chat is
  for (auto _ : state) bench.Feed(t, buffer);
  state.SetItemsProcessed(state.iterations() * t.lines);
  state.counters["list_calls"] = static_cast<double>(bench.sink.calls);
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->MinTime(0.5);
// Arguments: row limit, logging on.
BENCHMARK(BM_Receive)
    ->Args({3000, 1})
    ->Args({100, 1})
    ->Args({3000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

std::size_t RowBytesAfter(int lines) {
  Bench bench(3000);
  const Transcript& t = TheTranscript();
  std::string buffer;
  for (int fed = 0; fed < lines; fed += t.lines) bench.Feed(t, buffer);
  return bench.doc->RowMemoryBytes();
}

// Nanoseconds per line of the baseline and of the document with 3000 and with 100 rows, each the
// fastest of many rounds taken in turn, so that a busy machine disturbs all three alike and the
// ratios stay meaningful.
struct Costs {
  double baseline, rows3000, rows100, rows3000NoLog, bareFiles, bareInPlace;
};

// The file work of the log without the log: each batch opened, appended and closed as the
// program's file layer does it.
struct BareFiles {
  std::vector<std::string> batches;
  std::string path;
  void Write() const {
    for (std::size_t k = 0; k < batches.size(); ++k) WriteOne(k);
  }
  void WriteOne(std::size_t k) const {
    const std::string& b = batches[k];
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    for (std::size_t done = 0; done < b.size();) {
      const ssize_t n = ::write(fd, b.data() + done, b.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
};

Costs MeasureInTurn(int rounds) {
  const Transcript& t = TheTranscript();
  Baseline baseline;
  Bench big(3000), small(100), quiet(3000);
  quiet.doc->OnLog();  // logging off
  std::string b1, b2, b3;
  big.Feed(t, b1);
  small.Feed(t, b2);
  quiet.Feed(t, b3);
  baseline.Feed(t);
  // The batches one pass over the transcript writes, in a full running chat.
  BareFiles bare;
  big.files.record = true;
  big.Feed(t, b1);
  big.files.record = false;
  bare.batches = std::move(big.files.batches);
  bare.path = (big.folder / "bare.log").string();
  quiet.batchesAfterBlock = big.batchesAfterBlock;
  auto time = [&](auto&& feed) {
    const auto start = std::chrono::steady_clock::now();
    feed();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           t.lines;
  };
  Costs best{1e30, 1e30, 1e30, 1e30, 1e30, 1e30};
  for (int r = 0; r < rounds; ++r) {
    best.baseline = std::min(best.baseline, time([&] { baseline.Feed(t); }));
    best.rows3000 = std::min(best.rows3000, time([&] { big.Feed(t, b1); }));
    best.rows100 = std::min(best.rows100, time([&] { small.Feed(t, b2); }));
    best.rows3000NoLog = std::min(best.rows3000NoLog, time([&] { quiet.Feed(t, b3); }));
    best.bareFiles = std::min(best.bareFiles, time([&] { bare.Write(); }));
    best.bareInPlace =
        std::min(best.bareInPlace,
                 time([&] { quiet.Feed(t, b3, [&](std::size_t k) { bare.WriteOne(k); }); }));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int rounds = 40;
  for (int k = 1; k < argc; ++k)
    if (std::strncmp(argv[k], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[k] + 9));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const Costs c = MeasureInTurn(rounds);
  const Transcript& t = TheTranscript();
  const double ratio = c.baseline / c.rows3000;
  const double scale = c.rows3000 / c.rows100;
  const std::size_t bytes10 = RowBytesAfter(30000);
  const std::size_t bytes100 = RowBytesAfter(300000);
  auto verdict = [](bool met) { return met ? "met" : "NOT MET"; };
  std::printf("\nSummary: fastest of %d rounds taken in turn, %d lines each (%.1f bytes a line)\n",
              rounds, t.lines, static_cast<double>(t.text.size()) / t.lines);
  std::printf(
      "  baseline (cut at LF, copy into a 3000-entry ring): %11.0f lines/s  %6.1f ns a line\n",
      1e9 / c.baseline, c.baseline);
  std::printf(
      "  ingest (ReceiveText, 3000 rows, recognise, log):   %11.0f lines/s  %6.1f ns a line\n",
      1e9 / c.rows3000, c.rows3000);
  std::printf("  ingest / baseline:          %5.1f%%   target >= 25%%: %s\n", 100.0 * ratio,
              verdict(ratio >= 0.25));
  std::printf("  cost a line, 3000 / 100 rows: %.3f   target <= 1.10: %s\n", scale,
              verdict(scale <= 1.10));
  std::printf("  ingest with logging off:   %11.0f lines/s  %6.1f ns a line, %.1f%% of baseline\n",
              1e9 / c.rows3000NoLog, c.rows3000NoLog, 100.0 * c.baseline / c.rows3000NoLog);
  std::printf(
      "  logging (4096-byte batches, file opened for each): %.1f ns a line, %.2f baselines\n",
      c.rows3000 - c.rows3000NoLog, (c.rows3000 - c.rows3000NoLog) / c.baseline);
  const double logRatio = (c.rows3000 - c.rows3000NoLog) / c.bareFiles;
  std::printf(
      "  log a line / bare open, append, close of the same batches: %.1f / %.1f ns = %.2f   "
      "target <= 1.20: %s\n",
      c.rows3000 - c.rows3000NoLog, c.bareFiles, logRatio, verdict(logRatio <= 1.20));
  const double inPlace = c.bareInPlace - c.rows3000NoLog;
  std::printf(
      "  the same calls made where the log made them, after the blocks of a feed with logging "
      "off: %.1f ns a line, the log %.2f times that\n"
      "  (the log with the program's own file layer under Wine: bash bench/resources.sh --only "
      "log)\n",
      inPlace, (c.rows3000 - c.rows3000NoLog) / inPlace);
  std::printf(
      "  row store bytes after 10x / 100x the row limit in lines: %zu / %zu   bounded: %s\n",
      bytes10, bytes100, verdict(bytes100 <= bytes10));
  return 0;
}
