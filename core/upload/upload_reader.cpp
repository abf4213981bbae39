/*
 * Reads a file in chunks and hands out bytes with text-mode translation. RawNext refills the
 * buffer and stops for good at the end of the data or at a Ctrl+Z byte. Next folds CR LF into LF,
 * keeping one byte of lookahead in m_pending. ReadLine gathers bytes up to an LF.
 */
#include "core/upload/upload_reader.h"

#include <algorithm>
#include <cstring>

namespace tarvo {
namespace {

constexpr int kEnd = -1;
constexpr int kNone = -2;
constexpr int kCtrlZ = 0x1A;

}  // namespace

TextModeReader::TextModeReader(IReadFile& file, std::size_t chunkSize)
    : m_file(file), m_buffer(std::max<std::size_t>(chunkSize, 1)) {}

int TextModeReader::RawNext() {
  if (m_ended) return kEnd;
  if (m_pos == m_len) {
    m_len = m_file.Read(m_buffer.data(), m_buffer.size());
    m_pos = 0;
    if (m_len == 0) {
      m_ended = true;
      return kEnd;
    }
  }
  // The cast through unsigned char keeps bytes 0x80-0xFF positive, so they never equal kEnd or
  // kNone.
  int c = static_cast<unsigned char>(m_buffer[m_pos++]);
  if (c == kCtrlZ) {
    m_ended = true;
    return kEnd;
  }
  return c;
}

int TextModeReader::Next() {
  int c;
  if (m_pending != kNone) {
    c = m_pending;
    m_pending = kNone;
  } else {
    c = RawNext();
  }
  if (c != '\r') return c;
  // A CR is dropped only when an LF follows it; the byte looked at is kept for the next call.
  int after = RawNext();
  if (after == '\n') return '\n';
  m_pending = after;
  return '\r';
}

bool TextModeReader::ReadLine(std::string* line) {
  line->clear();
  int c = Next();
  if (c == kEnd) return false;
  while (c != kEnd && c != '\n') {
    line->push_back(static_cast<char>(c));
    c = Next();
  }
  return true;
}

}  // namespace tarvo
