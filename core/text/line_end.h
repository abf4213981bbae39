// The line end of a chat row or line: CR LF, or LF alone. A CR without an LF after it is no line
// end but part of the text.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvo {

// text without its final CR LF, or else without its final LF; text itself when it ends in
// neither. Inline: the receive path asks it for every line.
constexpr std::string_view WithoutLineEnd(std::string_view text) {
  if (text.empty() || text.back() != '\n') return text;
  const std::size_t cr = text.size() >= 2 && text[text.size() - 2] == '\r' ? 1 : 0;
  return text.substr(0, text.size() - 1 - cr);
}

}  // namespace tarvo
