#include "core/logs/log_search.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/platform/file_system.h"

namespace tarvo {
namespace {

constexpr std::string_view kStartPrefix = "==== Start Log [";
constexpr std::string_view kEndPrefix = "==== End Log   [";

bool InRange(const LogDate& d, const LogSearchQuery& q) {
  if (!d.Known()) return true;
  if (q.first.Known() && d.Serial() < q.first.Serial()) return false;
  if (q.last.Known() && d.Serial() > q.last.Serial()) return false;
  return true;
}

int Number(std::string_view s, std::size_t at, std::size_t digits) {
  int v = 0;
  for (std::size_t k = 0; k < digits; ++k) {
    if (at + k >= s.size() || s[at + k] < '0' || s[at + k] > '9') return -1;
    v = v * 10 + (s[at + k] - '0');
  }
  return v;
}

// The date and time of a frame line, "YYYY/MM/DD HH:MM:SS" after its prefix.
bool FrameTime(std::string_view line, std::size_t at, LogDate& date, std::string& time) {
  const int y = Number(line, at, 4), m = Number(line, at + 5, 2), d = Number(line, at + 8, 2);
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31 || line.size() < at + 19) return false;
  date = {y, m, d};
  time = std::string(line.substr(at + 11, 8));
  return true;
}

std::string_view StripCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<LogFileEntry> LogFilesToSearch(const LogSearchQuery& query, ILogFolder& folder) {
  std::vector<LogFileEntry> out;
  for (const std::string& name : folder.ListFiles(query.folder)) {
    const auto parsed = ParseLogFileName(query.namePattern, query.ext, name);
    if (!parsed) continue;
    LogFileEntry e{name, {}};
    if (parsed->hasDate) e.date = {parsed->time.year, parsed->time.month, parsed->time.day};
    if (InRange(e.date, query)) out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](const LogFileEntry& a, const LogFileEntry& b) {
    if (a.date.Known() != b.date.Known()) return a.date.Known();
    if (a.date.Serial() != b.date.Serial()) return a.date.Serial() > b.date.Serial();
    return a.name > b.name;
  });
  return out;
}

LogSearch::LogSearch(const LogSearchQuery& query, IFileSystem& files, ILogSearchSink& sink,
                     const std::atomic<bool>& cancel)
    : m_query(query),
      m_matcher(query.text, query.options),
      m_files(files),
      m_sink(sink),
      m_cancel(cancel) {}

bool LogSearch::Run(const std::vector<LogFileEntry>& files) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (m_cancel.load(std::memory_order_relaxed)) return false;
    m_sink.OnFileStarted(k, files.size());
    if (!SearchFile(files[k]) && m_cancel.load(std::memory_order_relaxed)) return false;
  }
  return !m_cancel.load(std::memory_order_relaxed);
}

bool LogSearch::SearchFile(const LogFileEntry& file) {
  const auto in = m_files.OpenRead(m_query.folder + file.name);
  if (!in) {
    m_sink.OnUnreadable(file);
    return false;
  }
  m_piece.resize(kPieceBytes);
  m_held.clear();
  m_periodDate = {};
  m_strPeriodStart.clear();
  std::size_t carry = 0;     // an unfinished line at the front of the piece
  std::uint64_t offset = 0;  // of the piece's first byte in the file
  while (true) {
    if (m_cancel.load(std::memory_order_relaxed)) return false;
    const std::size_t n = in->Read(m_piece.data() + carry, m_piece.size() - carry);
    m_nBytesRead += n;
    const std::size_t total = carry + n;
    const std::string_view text(m_piece.data(), total);
    if (n == 0) {
      if (total > 0) Lines(file, text, offset);
      break;
    }
    std::size_t end = text.rfind('\n');
    // A line longer than a piece is searched in parts: a match across a cut is not found.
    end = end == std::string_view::npos ? (total == m_piece.size() ? total : 0) : end + 1;
    if (end > 0) Lines(file, text.substr(0, end), offset);
    carry = total - end;
    std::memmove(m_piece.data(), m_piece.data() + end, carry);
    offset += end;
  }
  Deliver();
  return true;
}

void LogSearch::Lines(const LogFileEntry& file, std::string_view text, std::uint64_t offset) {
  std::size_t pos = 0;  // always the start of a line
  std::size_t frame = 0;
  auto nextFrame = [&] {
    // The frame lines give the period's day and times; they are not chat and never a result.
    // '=' is rare in chat, so it is looked for first.
    for (std::size_t at = pos; at < text.size(); ++at) {
      const void* eq = std::memchr(text.data() + at, '=', text.size() - at);
      if (!eq) break;
      at = static_cast<const char*>(eq) - text.data();
      if ((at == 0 || text[at - 1] == '\n') && text.substr(at, 5) == "==== ") return at;
    }
    return std::string_view::npos;
  };
  frame = nextFrame();
  while (pos < text.size()) {
    if (frame != std::string_view::npos && frame < pos) frame = nextFrame();
    const auto match = m_matcher.Find(text.substr(pos));
    const std::size_t at = match ? pos + match->offset : std::string_view::npos;
    if (frame != std::string_view::npos && (at == std::string_view::npos || frame <= at)) {
      const std::size_t lineEnd = std::min(text.find('\n', frame), text.size());
      FrameLine(StripCr(text.substr(frame, lineEnd - frame)));
      pos = lineEnd + 1;
      continue;
    }
    if (!match) break;
    const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
    const std::string_view line = StripCr(text.substr(lineStart, lineEnd - lineStart));
    LogHit hit;
    hit.file = file.name;
    hit.date = m_periodDate.Known() ? m_periodDate : file.date;
    if (InRange(hit.date, m_query)) {
      hit.startTime = m_strPeriodStart;
      hit.offset = offset + lineStart;
      hit.line = std::string(line.substr(0, kMaxLineBytes));
      hit.match = {at - lineStart, match->length};
      if (hit.match.offset + hit.match.length > hit.line.size()) hit.match = {0, 0};
      m_held.push_back(std::move(hit));
      if (m_held.size() >= kMaxHeldHits) Deliver();
    }
    pos = lineEnd + 1;
  }
}

void LogSearch::FrameLine(std::string_view line) {
  LogDate date;
  std::string time;
  if (line.substr(0, kStartPrefix.size()) == kStartPrefix &&
      FrameTime(line, kStartPrefix.size(), date, time)) {
    Deliver();
    m_periodDate = date;
    m_strPeriodStart = time;
  } else if (line.substr(0, kEndPrefix.size()) == kEndPrefix &&
             FrameTime(line, kEndPrefix.size(), date, time)) {
    for (LogHit& h : m_held) h.endTime = time;
    Deliver();
    m_strPeriodStart.clear();
  }
}

void LogSearch::Deliver() {
  if (m_held.empty()) return;
  m_sink.OnHits(std::move(m_held));
  m_held.clear();
}

}  // namespace tarvo
