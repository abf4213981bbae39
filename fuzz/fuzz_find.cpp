// Chat text and the text a user looks for are any bytes. Input: one byte of options, the
// pattern, a zero byte, and the text. Every match the matcher finds, one after another, must be
// the reference's, which decodes both to characters first.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/matcher.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/match_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  if (size < 1) return 0;
  const MatchOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0};
  std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view pattern = fuzz::Take(in);
  const std::string_view text = in;

  const TextMatcher matcher(pattern, options);
  std::vector<MatchSpan> found;
  for (auto span = matcher.Find(text); span; span = matcher.Find(text, span->offset + 1)) {
    Check(span->offset + span->length <= text.size());
    found.push_back(*span);
  }
  Check(found == testing::ReferenceMatches(text, pattern, options));
  // A range cut out of the text is searched as a text of its own.
  if (text.size() > 2) {
    const std::string_view tail = text.substr(text.size() / 2);
    const auto first = matcher.Find(tail);
    const auto expected = testing::ReferenceMatches(tail, pattern, options);
    Check(first.has_value() == !expected.empty());
    if (first) Check(*first == expected.front());
  }
  return 0;
}
