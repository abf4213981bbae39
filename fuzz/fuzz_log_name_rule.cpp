// The log search finds the logs by their names: every name the log gives its file must be read
// back as a log of that pattern, with the day it was begun on. Input: the name pattern, a zero
// byte, the extension, a zero byte, and four bytes of time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/logs/chat_log.h"
#include "core/logs/log_name_rule.h"
#include "core/text/time_format.h"
#include "fuzz/fuzz_support.h"

namespace {

// A two-digit year names a year from 1970 to 2069 only.
constexpr std::int64_t kSecondsTo2070 = 3155760000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  using fuzz::Take;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string pattern(Take(in));
  const std::string ext(Take(in));
  std::uint32_t seconds = 0;
  for (std::size_t k = 0; k < 4 && k < in.size(); ++k)
    seconds |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[k])) << (8 * k);
  const LocalTime t = FromSerialSeconds(seconds % kSecondsTo2070);

  const std::string name = LogFileName(pattern, ext, t);
  // A name the file name's length cap cut short names no time; the log never makes one of a
  // pattern a user would set.
  const std::string whole =
      FormatTime(pattern, t) + (ext.empty() || ext[0] == '.' ? "" : ".") + ext;
  if (whole.size() >= 200) return 0;

  const auto parsed = ParseLogFileName(pattern, ext, name);
  Check(parsed.has_value());
  // The time read back makes the same name.
  Check(LogFileName(pattern, ext, parsed->time) == name);
  // With every number at its full width the name is read one way only: the day is the log's.
  // (Without leading zeros "24111" is 1 November as well as 11 January.)
  if (parsed->hasDate && pattern.find("%#") == std::string::npos)
    Check(parsed->time.year == t.year && parsed->time.month == t.month &&
          parsed->time.day == t.day);
  return 0;
}
