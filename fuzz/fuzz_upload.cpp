// An upload file can hold any bytes. The first byte picks how many bytes are read at a time, so
// that line ends fall on every side of a read; the lines must not depend on it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/upload/upload_reader.h"
#include "core/upload/upload_transfer.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::string> ReadAll(const std::string& data, std::size_t chunk) {
  tarvo::MemoryReadFile file(data);
  tarvo::TextModeReader reader(file, chunk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line)) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t chunk = 1 + data[0] % 16;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> small = ReadAll(text, chunk);
  std::vector<std::string> large = ReadAll(text, 4096);
  Check(small == large);

  tarvo::UploadProgress progress;
  progress.SetRange(static_cast<std::int64_t>(text.size()));
  for (const std::string& line : large) {
    Check(line.find('\n') == std::string::npos && line.find('\x1A') == std::string::npos);
    progress.Advance(static_cast<std::int64_t>(line.size()) + 1);
  }
  // Every line but the last used its line end, so the count passes the size by one at most.
  Check(progress.Position() <= progress.Range() + 1);
  Check(progress.BarPosition() <= progress.BarRange());
  return 0;
}
