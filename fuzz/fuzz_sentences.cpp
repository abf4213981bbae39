// The sentence file is whatever the user keeps beside the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input/sentences.h"
#include "core/upload/upload_reader.h"
#include "fuzz/fuzz_support.h"

// The whole input is the file's content; the reader must return at most kSentenceLineLimit lines,
// none of them empty and none holding a line feed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvo::MemoryReadFile file(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> lines = tarvo::ReadSentenceLines(file);
  Check(lines.size() <= static_cast<std::size_t>(tarvo::kSentenceLineLimit));
  for (const std::string& line : lines)
    Check(!line.empty() && line.find('\n') == std::string::npos);
  // The first byte read as signed stands for the saved selection, so negative values are tried too
  // (0xFF gives -1); an empty input uses 0.
  int saved = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  int sel = tarvo::InitialSentenceSelection(saved, static_cast<int>(lines.size()));
  // With no lines, only -1 passes this check.
  Check(sel >= -1 && sel < static_cast<int>(lines.size()));
  return 0;
}
