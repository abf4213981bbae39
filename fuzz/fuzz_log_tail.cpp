// Today's log as the backlog reads it at start may hold anything: a crash's half-written tail, a
// file the user edited, no line ends at all. Input: three bytes of limits (piece size, lines
// asked for, longest line kept), then the file. The lines read backwards in pieces must be the
// last lines a plain forward reading gives, cut the same way, and telling the log's own lines
// from the chat, and a line's time from its text, must take any of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/logs/backlog.h"
#include "core/logs/log_tail.h"
#include "core/text/line_time.h"
#include "core/text/sjis.h"
#include "fuzz/fuzz_support.h"

namespace {

// Lines cut at LF, a CR before the LF taken off, a last line without a line end kept, each line
// longer than maxLine cut to its front at a character boundary.
std::vector<std::string> ForwardLines(std::string_view text, std::size_t maxLine) {
  std::vector<std::string> lines;
  auto add = [&](std::string_view line) {
    if (line.size() > maxLine) line = line.substr(0, tarvo::FloorCharBoundary(line, maxLine));
    lines.emplace_back(line);
  };
  std::size_t from = 0;
  for (std::size_t lf; (lf = text.find('\n', from)) != std::string_view::npos; from = lf + 1) {
    std::string_view line = text.substr(from, lf - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    add(line);
  }
  if (from < text.size()) add(text.substr(from));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  if (size < 3) return 0;
  LogTailLimits limits;
  limits.pieceBytes = 1 + data[0] % 64;
  limits.lineBytesGuess = 1 + data[0] / 64;
  const std::size_t count = data[1] % 32;
  limits.maxLineBytes = data[2] % 48;
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  MemoryReadFile file(text);
  const LogTail tail = ReadLastLines(file, count, limits);
  const std::vector<std::string> all = ForwardLines(text, limits.maxLineBytes);
  const std::size_t n = count < all.size() ? count : all.size();
  Check(tail.end == LogTailEnd::kRead);
  Check(tail.lines ==
        std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(n), all.end()));

  fuzz::DocEnv env;
  const Backlog backlog = MakeBacklog(tail.lines, LogFrameLines(env.strings));
  Check(backlog.lines.size() == tail.lines.size());
  int chat = 0;
  for (std::size_t k = 0; k < backlog.lines.size(); ++k) {
    const BacklogLine& line = backlog.lines[k];
    chat += line.kind == BacklogLineKind::kChat;
    // A line's time and its text are the line as written: nothing lost, nothing made up.
    std::string written = line.text;
    if (line.time != kNoLineTime) {
      Check(line.kind == BacklogLineKind::kChat);
      char prefix[kLogTimePrefixBytes];
      WriteLogTimePrefix(line.time, prefix);
      written.insert(0, prefix, kLogTimePrefixBytes);
    }
    Check(written == tail.lines[k]);
  }
  Check(chat == backlog.chatLines);
  return 0;
}
