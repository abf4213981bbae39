#include "core/logs/log_search.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/platform/file_system.h"
#include "core/text/sjis.h"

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

bool IsLogFrameLine(std::string_view line) {
  return line.starts_with(kStartPrefix) || line.starts_with(kEndPrefix);
}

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

LogSearchEnd LogSearch::Run(const std::vector<LogFileEntry>& files) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (Cancelled()) break;
    m_sink.OnFileStarted(k, files.size());
    if (!SearchFile(files[k])) break;
  }
  if (m_bFull) return LogSearchEnd::kFull;
  return Cancelled() ? LogSearchEnd::kCancelled : LogSearchEnd::kComplete;
}

bool LogSearch::TakeResult() {
  if (m_nResults >= m_query.maxResults) {
    m_bFull = true;
    return false;
  }
  ++m_nResults;
  return true;
}

bool LogSearch::SearchFile(const LogFileEntry& file) {
  const auto in = m_files.OpenRead(m_query.folder + file.name);
  if (!in) {
    if (TakeResult()) m_sink.OnUnreadable(file);
    return !m_bFull;
  }
  m_piece.resize(kPieceBytes);
  m_held.clear();
  m_periodDate = {};
  m_strPeriodStart.clear();
  ++m_nPeriod;
  m_bPeriodTold = false;
  std::size_t carry = 0;     // an unfinished line at the front of the piece
  std::uint64_t offset = 0;  // of the piece's first byte in the file
  while (true) {
    if (Cancelled()) return false;
    const std::size_t n = in->Read(m_piece.data() + carry, m_piece.size() - carry);
    m_nBytesRead += n;
    const std::size_t total = carry + n;
    const std::string_view text(m_piece.data(), total);
    if (n == 0) {
      // A line cut off by a read error may go on in what could not be read: it is left out.
      if (total > 0 && !in->Failed()) Lines(file, text, offset);
      break;
    }
    std::size_t end = text.rfind('\n');
    // A line longer than a piece is searched in parts: a match across a cut is not found.
    end = end == std::string_view::npos ? (total == m_piece.size() ? total : 0) : end + 1;
    if (end > 0 && !Lines(file, text.substr(0, end), offset)) break;
    carry = total - end;
    std::memmove(m_piece.data(), m_piece.data() + end, carry);
    offset += end;
  }
  Deliver();
  // What was read before the error was searched, but the file was not: it is listed as one
  // that could not be read.
  if (in->Failed() && !m_bFull && TakeResult()) m_sink.OnUnreadable(file);
  return !m_bFull;
}

bool LogSearch::Lines(const LogFileEntry& file, std::string_view text, std::uint64_t offset) {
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
  // Once the results are full only the end of the period open is looked for, if one is.
  auto periodOpen = [this] { return !m_held.empty() || m_bPeriodTold; };
  if (m_bFull && !periodOpen()) return false;
  frame = nextFrame();
  while (pos < text.size()) {
    if (frame != std::string_view::npos && frame < pos) frame = nextFrame();
    const auto match = m_bFull ? std::nullopt : m_matcher.Find(text.substr(pos));
    const std::size_t at = match ? pos + match->offset : std::string_view::npos;
    if (frame != std::string_view::npos && (at == std::string_view::npos || frame <= at)) {
      const std::size_t lineEnd = std::min(text.find('\n', frame), text.size());
      FrameLine(StripCr(text.substr(frame, lineEnd - frame)));
      pos = lineEnd + 1;
      if (m_bFull && !periodOpen()) return false;
      continue;
    }
    if (!match) break;
    const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
    pos = lineEnd + 1;
    const std::string_view whole = StripCr(text.substr(lineStart, lineEnd - lineStart));
    std::string_view line;
    const LineTime time = SplitLogLineTime(whole, &line);
    const std::size_t textStart = lineStart + (whole.size() - line.size());
    std::size_t matchAt = at, matchLength = match->length;
    if (at < textStart) {
      // Found in the line's time: the line is a hit only if its text holds a match of its own.
      const auto inText = m_matcher.Find(line);
      if (!inText) continue;
      matchAt = textStart + inText->offset;
      matchLength = inText->length;
    }
    const LogDate date = m_periodDate.Known() ? m_periodDate : file.date;
    if (!InRange(date, m_query)) continue;
    if (!TakeResult()) {
      if (!periodOpen()) return false;
      continue;
    }
    LogHit hit;
    hit.file = file.name;
    hit.date = date;
    hit.startTime = m_strPeriodStart;
    hit.offset = offset + lineStart;
    hit.time = time;
    // Cut where a character ends, never between a lead byte and its trail byte.
    hit.line = std::string(line.substr(0, FloorCharBoundary(line, kMaxLineBytes)));
    hit.match = {matchAt - textStart, matchLength};
    if (hit.match.offset + hit.match.length > hit.line.size()) hit.match = {0, 0};
    hit.period = m_nPeriod;
    m_held.push_back(std::move(hit));
    if (m_held.size() >= kMaxHeldHits) Deliver();
  }
  return true;
}

void LogSearch::FrameLine(std::string_view line) {
  LogDate date;
  std::string time;
  if (line.substr(0, kStartPrefix.size()) == kStartPrefix &&
      FrameTime(line, kStartPrefix.size(), date, time)) {
    // A period never ended (the program stopped without its end line) keeps no end time.
    Deliver();
    ++m_nPeriod;
    m_bPeriodTold = false;
    m_periodDate = date;
    m_strPeriodStart = time;
  } else if (line.substr(0, kEndPrefix.size()) == kEndPrefix &&
             FrameTime(line, kEndPrefix.size(), date, time)) {
    for (LogHit& h : m_held) h.endTime = time;
    const bool told = m_bPeriodTold;
    Deliver();
    if (told) m_sink.OnPeriodEnd(m_nPeriod, time);
    ++m_nPeriod;
    m_bPeriodTold = false;
    m_strPeriodStart.clear();
  }
}

void LogSearch::Deliver() {
  if (m_held.empty()) return;
  m_bPeriodTold = true;
  m_sink.OnHits(std::move(m_held));
  m_held.clear();
}

}  // namespace tarvo
