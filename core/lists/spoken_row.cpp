#include "core/lists/spoken_row.h"

#include <string_view>

namespace tarvo {

namespace {

// A blank or tab byte is always a character of its own: the second byte of a double-byte
// character is never below 0x40.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string SpokenRow(const std::vector<std::string>& cells) {
  std::string out;
  for (const std::string& cell : cells) {
    const std::string_view word = Trimmed(cell);
    if (word.empty()) continue;
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

}  // namespace tarvo
