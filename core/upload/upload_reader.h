// Line reading with the platform's text-mode rules, for upload files and the sentence file:
// CR LF arrives as LF, a Ctrl+Z byte ends the file, a lone CR is an ordinary byte, and a last
// line without a line end is still a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace tarvo {

class TextModeReader {
 public:
  // The file must outlive the reader. chunkSize is how many bytes are asked for at a time.
  explicit TextModeReader(IReadFile& file, std::size_t chunkSize = 4096);

  // The next line without its LF; false at the end of the file.
  bool ReadLine(std::string* line);

 private:
  // The next byte after CR LF translation, or -1 at the end (end of data or Ctrl+Z).
  int Next();
  int RawNext();

  IReadFile& m_file;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_len = 0;
  int m_pending = -2;  // a byte read ahead after a CR; -2 when none
  bool m_ended = false;
};

}  // namespace tarvo
