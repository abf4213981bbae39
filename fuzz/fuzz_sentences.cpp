// The sentence file is whatever the user keeps beside the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/chat/upload_reader.h"
#include "core/input/sentences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvo::MemoryReadFile file(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> lines = tarvo::ReadSentenceLines(file);
  if (lines.size() > static_cast<std::size_t>(tarvo::kSentenceLineLimit)) std::abort();
  for (const std::string& line : lines)
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();
  int saved = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  int sel = tarvo::InitialSentenceSelection(saved, static_cast<int>(lines.size()));
  if (sel < -1 || sel >= static_cast<int>(lines.size())) std::abort();
  return 0;
}
