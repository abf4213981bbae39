/*
 * Runs one upload step by step. Open turns a path or in-memory text into a TextModeReader and sets
 * the progress range, each NextLine returns one line with CR appended, and End releases the reader
 * and file and records the result. A line handed back through Undelivered is returned again before
 * the reader is asked for more. Helpers here also build the dialog caption and the open-file
 * filter.
 */
#include "core/upload/upload_transfer.h"

#include <algorithm>
#include <limits>

#include "core/text/sjis.h"
#include "core/text/string_table.h"

namespace tarvo {

std::string UploadFileTitle(std::string_view path) {
  std::size_t start = 0;
  // A separator must be a one-byte character, so a trail byte equal to a backslash inside a
  // double-byte name never splits it; C:\logs\a.txt gives a.txt.
  for (std::size_t p = 0; p < path.size(); p += CharLen(path, p)) {
    if (CharLen(path, p) == 1 && (path[p] == '\\' || path[p] == '/' || path[p] == ':'))
      start = p + 1;
  }
  return std::string(path.substr(start));
}

std::string FormatUploadCaption(std::string_view pattern, std::string_view path) {
  std::string out(pattern);
  // Only the first "%s" is replaced.
  std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, UploadFileTitle(path));
  return out;
}

int UploadProgress::Shift() const {
  int shift = 0;
  while ((m_range >> shift) > std::numeric_limits<int>::max()) ++shift;
  return shift;
}

int UploadProgress::BarRange() const { return static_cast<int>(m_range >> Shift()); }

int UploadProgress::BarPosition() const {
  // Clamped because the count can pass the range; a last line without a line end still adds one
  // byte for its CR.
  std::int64_t pos = m_position < m_range ? m_position : m_range;
  return static_cast<int>(pos >> Shift());
}

UploadTransfer::UploadTransfer(IFileSystem& files, const IStringTable& strings, std::string path)
    : m_files(files), m_strings(strings), m_strPath(std::move(path)) {}

namespace {
// Text in memory, read as a file.
class TextReadFile : public IReadFile {
 public:
  // Keeps a reference to the string, so the string must not move while it is read; m_pText holds
  // it behind a unique_ptr, whose target keeps its address when the UploadTransfer itself is
  // moved.
  explicit TextReadFile(const std::string& text) : m_text(text) {}
  std::size_t Read(char* buffer, std::size_t n) override {
    // Never reads more than remains, so a read at the end returns 0, which TextModeReader takes as
    // the end of data.
    const std::size_t count = std::min(n, m_text.size() - m_pos);
    std::copy_n(m_text.data() + m_pos, count, buffer);
    m_pos += count;
    return count;
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(m_text.size()); }

 private:
  const std::string& m_text;
  std::size_t m_pos = 0;
};
}  // namespace

UploadTransfer UploadTransfer::FromText(IFileSystem& files, const IStringTable& strings,
                                        std::string text) {
  UploadTransfer t(files, strings, std::string());
  t.m_pText = std::make_unique<std::string>(std::move(text));
  return t;
}

UploadTransfer::OpenOutcome UploadTransfer::Open() {
  OpenOutcome outcome;
  // Calling Open outside Opening returns opened false with an empty message.
  if (m_state != UploadState::kOpening) return outcome;
  if (m_pText) {
    m_file = std::make_unique<TextReadFile>(*m_pText);
    m_progress.SetRange(m_file->Size());
    m_reader = std::make_unique<TextModeReader>(*m_file);
    m_state = UploadState::kSending;
    outcome.opened = true;
    return outcome;
  }
  // Existence is tested first so that a missing file and a file that cannot be opened get
  // different messages.
  if (!m_files.Exists(m_strPath)) {
    outcome.message = FormatMessage1(m_strings.Load(kUploadMissingMessage), m_strPath);
    End(UploadResult::kCancel);
    return outcome;
  }
  m_file = m_files.OpenRead(m_strPath);
  if (!m_file) {
    outcome.message = FormatMessage1(m_strings.Load(kUploadOpenFailedMessage), m_strPath);
    End(UploadResult::kCancel);
    return outcome;
  }
  m_progress.SetRange(m_file->Size());
  m_reader = std::make_unique<TextModeReader>(*m_file);
  m_state = UploadState::kSending;
  outcome.opened = true;
  return outcome;
}

std::string UploadFileFilter(std::string_view documentString, std::string_view allFilesName) {
  // Fields of the document string: title, document name, new name, filter name, extension...
  std::string_view fields[5];
  std::size_t n = 0;
  // Splits on LF into at most five fields, and a field with no LF after it takes the rest. For
  // "Text\nText\n\nText files\n.txt" the list starts with "Text files", a zero byte, "*.txt" and a
  // zero byte.
  for (std::size_t start = 0; n < 5; ++n) {
    std::size_t nl = documentString.find('\n', start);
    fields[n] = documentString.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (nl == std::string_view::npos) {
      ++n;
      break;
    }
    start = nl + 1;
  }
  std::string filter;
  if (n == 5 && !fields[3].empty() && !fields[4].empty()) {
    filter.append(fields[3]).push_back('\0');
    filter.append("*").append(fields[4]).push_back('\0');
  }
  filter.append(allFilesName).push_back('\0');
  filter.append("*.*").push_back('\0');
  // This extra zero byte after the last pattern ends the list.
  filter.push_back('\0');
  return filter;
}

std::optional<std::string> UploadTransfer::NextLine() {
  if (m_state != UploadState::kSending) return std::nullopt;
  // A handed-back line is returned before anything new is read, and it is not counted in the
  // progress again.
  if (m_undelivered) {
    std::string again = std::move(*m_undelivered);
    m_undelivered.reset();
    return again;
  }
  std::string line;
  if (!m_reader->ReadLine(&line)) {
    End(UploadResult::kOk);
    return std::nullopt;
  }
  // The CR is counted in the progress with the line, and zero bytes are removed only after
  // counting.
  line += '\r';
  m_progress.Advance(static_cast<std::int64_t>(line.size()));
  line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
  return line;
}

void UploadTransfer::Undelivered(std::string line) {
  // Ignored once the upload is no longer sending, so a late report cannot bring a line back.
  if (m_state == UploadState::kSending) m_undelivered = std::move(line);
}

void UploadTransfer::Cancel() {
  if (m_state == UploadState::kEnded) return;
  End(UploadResult::kOk);
}

void UploadTransfer::End(UploadResult result) {
  m_undelivered.reset();
  // The reader refers to the file, so it is released first.
  m_reader.reset();
  m_file.reset();
  m_state = UploadState::kEnded;
  m_result = result;
}

}  // namespace tarvo
