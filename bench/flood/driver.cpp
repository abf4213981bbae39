// The flood benchmark's driver. It makes a long chat transcript from the sample, then has the
// VedeVuvu stand-in deliver it block after block, each block as soon as the receiver has taken
// the one before (the stand-in's control channel delivers synchronously), in each round both
//   - into flood-receiver.exe, which only maps, copies and unmaps each block (the baseline), and
//   - into Tarvo95.exe with logging on and the live pane following; a line is typed into its
//     input line while the flood runs.
// It prints both rates in lines per second and their ratio, and checks that Tarvo95's log holds
// every line, byte for byte and in order, and that the typed line reached the terminal.
//
//   flood-driver.exe --tarvo EXE --peer EXE --receiver EXE --sample FILE --work FOLDER
//                    [--lines N] [--block MIN-MAX] [--rounds N]
// Each round runs both receivers once, in turn first; the best rate of each is compared
// (default 3 rounds).
// Exit code 0 when nothing was lost; 1 when a check failed; 2 for a bad command line.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/drive.h"
#include "tests/e2e/peer_client.h"

namespace {

using namespace tarvo::e2e;

constexpr char kTypedLine[] = "typed during the flood 4711";

struct Options {
  std::wstring tarvo, peer, receiver, sample, work;
  std::size_t lines = 30000;
  std::size_t blockMin = 256, blockMax = 2048;
  int rounds = 3;
};

// ---------------------------------------------------------------------------------------------
// The transcript

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0, lf;
  while ((lf = text.find('\n', pos)) != std::string::npos) {
    std::size_t end = lf;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(pos, end - pos));
    pos = lf + 1;
  }
  if (pos < text.size()) lines.push_back(text.substr(pos));
  return lines;
}

// The sample over and over, each round a little different: talk lines carry the round number,
// and every fifth one a long tail that wraps over several rows.
std::string MakeTranscript(const std::vector<std::string>& sample, std::size_t count) {
  // "、まだ続きます" in Shift-JIS: double-byte characters across the wrap column.
  const std::string tail = "\x81\x41\x82\xdc\x82\xbe\x91\xb1\x82\xab\x82\xdc\x82\xb7";
  std::string out;
  std::size_t talk = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t round = i / sample.size();
    std::string line = sample[i % sample.size()];
    if (!line.empty() && line[0] == '(') {
      line += " #" + std::to_string(round);
      if (++talk % 5 == 0) {
        for (std::size_t k = 0; k < 1 + talk % 7; ++k) line += tail;
      }
    }
    out += line + "\r\n";
  }
  return out;
}

// Blocks of pseudo-random sizes, cut anywhere: inside lines and inside characters.
std::vector<std::string> CutBlocks(const std::string& text, std::size_t min, std::size_t max) {
  std::vector<std::string> blocks;
  unsigned long long state = 88172645463325252ull;
  for (std::size_t pos = 0; pos < text.size();) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::size_t n = min + static_cast<std::size_t>(state % (max - min + 1));
    n = std::min(n, text.size() - pos);
    blocks.push_back(text.substr(pos, n));
    pos += n;
  }
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// The flood

// Seconds to deliver all blocks; negative when a block reached no window. `delivered` counts
// the blocks taken so far, for the typing thread.
double Flood(PeerProcess& peer, const std::vector<std::string>& blocks,
             std::atomic<std::size_t>* delivered) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  for (const std::string& b : blocks) {
    if (peer.Deliver(b) != 1) {
      std::fprintf(stderr, "block %zu reached no receiver\n", delivered->load());
      return -1;
    }
    delivered->fetch_add(1);
  }
  QueryPerformanceCounter(&t1);
  return static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart);
}

void TypeText(const std::string& ascii) {
  std::vector<INPUT> in;
  for (char c : ascii) {
    INPUT k{};
    k.type = INPUT_KEYBOARD;
    k.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
    k.ki.dwFlags = KEYEVENTF_UNICODE;
    in.push_back(k);
    k.ki.dwFlags |= KEYEVENTF_KEYUP;
    in.push_back(k);
  }
  for (bool up : {false, true}) {
    INPUT k{};
    k.type = INPUT_KEYBOARD;
    k.ki.wVk = VK_RETURN;
    k.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
    if (up) k.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(k);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// ---------------------------------------------------------------------------------------------

bool ParseArgs(int argc, wchar_t** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring k = argv[i], v = argv[i + 1];
    if (k == L"--tarvo")
      o->tarvo = WindowsPath(v);
    else if (k == L"--peer")
      o->peer = WindowsPath(v);
    else if (k == L"--receiver")
      o->receiver = WindowsPath(v);
    else if (k == L"--sample")
      o->sample = WindowsPath(v);
    else if (k == L"--work")
      o->work = WindowsPath(v);
    else if (k == L"--lines")
      o->lines = std::wcstoul(v.c_str(), nullptr, 10);
    else if (k == L"--rounds")
      o->rounds = static_cast<int>(std::wcstoul(v.c_str(), nullptr, 10));
    else if (k == L"--block") {
      wchar_t* dash = nullptr;
      o->blockMin = std::wcstoul(v.c_str(), &dash, 10);
      o->blockMax = (dash && *dash == L'-') ? std::wcstoul(dash + 1, nullptr, 10) : o->blockMin;
    } else {
      return false;
    }
  }
  return !o->tarvo.empty() && !o->peer.empty() && !o->receiver.empty() && !o->sample.empty() &&
         !o->work.empty() && o->lines > 0 && o->rounds > 0 && o->blockMin > 0 &&
         o->blockMax >= o->blockMin;
}

// The stand-in, recording into `recordName` in the work folder, its window out of the way.
PeerProcess StartPeer(const Options& o, const std::wstring& recordName) {
  const std::wstring record = o.work + L"\\" + recordName;
  DeleteFileW(record.c_str());
  return PeerProcess::Start(o.peer, o.work, record, {}, L"900,700,360,240");
}

bool Registered(const PeerProcess& peer) {
  return WaitFor([&] { return peer.Count(tarvo::peer::kRecordRegister) >= 1; }, 30000);
}

bool FocusIsAnEdit(HWND frame) {
  return _wcsicmp(ClassNameOf(FocusOfThread(frame)).c_str(), L"Edit") == 0;
}

// Closes `window` as a user would and waits for its process to end.
bool CloseBy(Process& process, HWND window) {
  if (!process.IsRunning()) return true;
  PostMessageW(window, WM_CLOSE, 0, 0);
  return process.WaitExit(30000);
}

struct RunResult {
  double seconds = -1;
  bool ok = false;
};

RunResult RunBaseline(const Options& o, const std::vector<std::string>& blocks,
                      const std::string& transcript, int round) {
  RunResult r;
  const std::wstring n = std::to_wstring(round);
  PeerProcess peer = StartPeer(o, L"record-baseline" + n + L".txt");
  if (!peer) return r;
  const std::wstring stats = o.work + L"\\baseline-stats" + n + L".txt";
  DeleteFileW(stats.c_str());
  Process receiver = Process::Start(o.receiver, {stats}, o.work);
  if (!receiver) return r;
  HWND window = receiver.WaitForWindow(L"FloodReceiverClass", 30000);
  if (!window || !Registered(peer)) {
    std::fprintf(stderr, "the map-only receiver did not register\n");
    return r;
  }
  std::atomic<std::size_t> delivered{0};
  r.seconds = Flood(peer, blocks, &delivered);
  if (!CloseBy(receiver, window)) std::fprintf(stderr, "the map-only receiver did not end\n");
  peer.Proc().Close();
  unsigned long long bytes = 0, lines = 0;
  const std::string s = ReadFileBytes(stats).value_or("");
  if (std::sscanf(s.c_str(), "%llu %llu", &bytes, &lines) != 2 || bytes != transcript.size() ||
      lines != o.lines) {
    std::fprintf(stderr, "the map-only receiver took %llu bytes in %llu lines of %zu in %zu\n",
                 bytes, lines, transcript.size(), o.lines);
    return r;
  }
  r.ok = r.seconds > 0;
  return r;
}

// The lines of the one log file in `folder`, between its start and end lines, compared with
// the transcript. Prints the first difference.
bool CheckLog(const std::wstring& folder, const std::string& transcript) {
  const std::vector<std::wstring> logs = ListFiles(folder, L"*.log");
  if (logs.size() != 1) {
    std::fprintf(stderr, "log check: %s\n",
                 logs.empty() ? "no log file" : "more than one log file");
    return false;
  }
  const std::wstring& path = logs.front();
  const std::string log = ReadFileBytes(path).value_or("");
  const std::size_t bodyStart = log.find("\r\n");
  const std::size_t lastLine = log.size() >= 2 ? log.rfind("\r\n", log.size() - 3) : 0;
  if (log.rfind("==== Start Log [", 0) != 0 || bodyStart == std::string::npos ||
      lastLine == std::string::npos || log.compare(lastLine + 2, 16, "==== End Log   [") != 0) {
    std::fprintf(stderr, "log check: not one period from a start line to an end line\n");
    return false;
  }
  const std::string body = log.substr(bodyStart + 2, lastLine + 2 - (bodyStart + 2));
  if (body == transcript) return true;
  const auto want = SplitLines(transcript), got = SplitLines(body);
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  std::fprintf(stderr, "log check: %zu lines logged of %zu; the first difference is at line %zu\n",
               got.size(), want.size(), i + 1);
  return false;
}

struct TarvoResult : RunResult {
  bool logOk = false;
  bool typedSent = false;
  std::size_t typedAtBlock = 0, sentByBlock = 0;
};

TarvoResult RunTarvo(const Options& o, const std::vector<std::string>& blocks,
                     const std::string& transcript, int round) {
  TarvoResult r;
  const std::wstring n = std::to_wstring(round);
  const std::wstring logs = o.work + L"\\logs" + n;
  CreateDirectoryW(logs.c_str(), nullptr);
  profile::Clear();
  profile::WriteString(L"Log File", L"Folder", logs + L"\\");

  PeerProcess peer = StartPeer(o, L"record-tarvo" + n + L".txt");
  if (!peer) return r;
  Process tarvo = Process::Start(o.tarvo, {}, o.work);
  if (!tarvo) return r;
  HWND frame = tarvo.WaitForWindow(L"TarvoFrameClass", 30000);
  if (!frame || !WaitFor([&] { return IsWindowVisible(frame) != FALSE; }, 30000) ||
      !Registered(peer)) {
    std::fprintf(stderr, "Tarvo95 did not come up and register\n");
    return r;
  }
  MakeForeground(frame);
  WaitFor([&] { return FocusIsAnEdit(frame); }, 5000);
  if (!FocusIsAnEdit(frame)) std::fprintf(stderr, "note: the input line does not have the focus\n");
  const std::size_t sentBefore = peer.SentTexts().size();  // the start-up text

  std::atomic<std::size_t> delivered{0};
  std::atomic<bool> stop{false};
  const std::size_t typeAt = blocks.size() / 3;
  std::thread typist([&] {
    if (!WaitFor([&] { return delivered.load() >= typeAt || stop.load(); }, 600000)) return;
    if (stop.load()) return;
    r.typedAtBlock = delivered.load();
    TypeText(kTypedLine);
    // Watched until a minute after the flood has ended.
    ULONGLONG giveUp = 0;
    while (true) {
      const std::vector<std::string> sent = peer.SentTexts();
      for (std::size_t i = sentBefore; i < sent.size(); ++i) {
        if (sent[i] == std::string(kTypedLine) + "\r") r.typedSent = true;
      }
      if (r.typedSent) {
        r.sentByBlock = delivered.load();
        return;
      }
      if (stop.load() && !giveUp) giveUp = GetTickCount64() + 60000;
      if (giveUp && GetTickCount64() > giveUp) return;
      Sleep(20);
    }
  });
  r.seconds = Flood(peer, blocks, &delivered);
  stop = true;
  typist.join();

  if (!CloseBy(tarvo, frame)) std::fprintf(stderr, "Tarvo95 did not end after WM_CLOSE\n");
  peer.Proc().Close();
  r.logOk = CheckLog(logs, transcript);
  r.ok = r.seconds > 0;
  return r;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: flood-driver --tarvo EXE --peer EXE --receiver EXE --sample FILE "
                 "--work FOLDER [--lines N] [--block MIN-MAX] [--rounds N]\n");
    return 2;
  }
  const auto sample = ReadFileBytes(o.sample);
  if (!sample || sample->empty()) {
    std::fprintf(stderr, "cannot read the sample transcript\n");
    return 2;
  }
  CreateDirectoryW(o.work.c_str(), nullptr);
  const std::string transcript = MakeTranscript(SplitLines(*sample), o.lines);
  WriteFileBytes(o.work + L"\\transcript.txt", transcript);
  const auto blocks = CutBlocks(transcript, o.blockMin, o.blockMax);
  std::printf("transcript: %zu lines, %zu bytes, %zu blocks of %zu-%zu bytes\n", o.lines,
              transcript.size(), blocks.size(), o.blockMin, o.blockMax);
  std::fflush(stdout);

  // The machine's load varies: each receiver's best round is compared.
  double bestBase = 0, bestTarvo = 0;
  bool allLogged = true, allTyped = true;
  for (int round = 1; round <= o.rounds; ++round) {
    // Which receiver goes first alternates, so that neither always meets the machine as the
    // other left it.
    RunResult base;
    TarvoResult t;
    if (round % 2 == 1) {
      base = RunBaseline(o, blocks, transcript, round);
      t = RunTarvo(o, blocks, transcript, round);
    } else {
      t = RunTarvo(o, blocks, transcript, round);
      base = RunBaseline(o, blocks, transcript, round);
    }
    if (!base.ok) {
      std::printf("round %d: map-only receiver FAILED\n", round);
      return 1;
    }
    if (!t.ok) {
      std::printf("round %d: Tarvo95 FAILED\n", round);
      return 1;
    }
    const double baseRate = static_cast<double>(o.lines) / base.seconds;
    const double tarvoRate = static_cast<double>(o.lines) / t.seconds;
    bestBase = std::max(bestBase, baseRate);
    bestTarvo = std::max(bestTarvo, tarvoRate);
    std::printf("round %d: map-only %.0f lines/s (%.2f s), Tarvo95 %.0f lines/s (%.2f s); log %s; ",
                round, baseRate, base.seconds, tarvoRate, t.seconds,
                t.logOk ? "complete" : "LINES LOST OR CHANGED");
    if (t.typedSent) {
      std::printf("typed line typed after block %zu, sent by block %zu of %zu%s\n", t.typedAtBlock,
                  t.sentByBlock, blocks.size(),
                  t.sentByBlock < blocks.size() ? "" : " (only after the flood)");
    } else {
      std::printf("typed line NOT SENT\n");
    }
    std::fflush(stdout);
    allLogged = allLogged && t.logOk;
    allTyped = allTyped && t.typedSent;
  }
  const double ratio = bestTarvo / bestBase;
  std::printf("map-only receiver: %.0f lines/s (best of %d)\n", bestBase, o.rounds);
  std::printf("Tarvo95 (logging, live pane following): %.0f lines/s (best of %d)\n", bestTarvo,
              o.rounds);
  std::printf("ratio Tarvo95 / map-only: %.2f (target 0.50 or more: %s)\n", ratio,
              ratio >= 0.5 ? "met" : "MISSED");
  std::printf("log: %s\n", allLogged ? "every line, byte-exact and in order, in every round"
                                     : "LINES LOST OR CHANGED");
  std::printf("typed line: %s\n", allTyped ? "sent in every round" : "NOT SENT in some round");
  return allLogged && allTyped ? 0 : 1;
}
