// How a chat line is cut into display rows: kRowWidth bytes a row (81 when a double-byte
// character starts at the 80th byte), the line end staying on the last row. The chat document
// and the log window cut lines the same way, so a log shows as the chat did.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/text/line_end.h"
#include "core/text/sjis.h"

namespace tarvo {

inline constexpr std::size_t kRowWidth = 80;

// Where the row that starts at start ends: just past the character that brings it to kRowWidth
// bytes, or at the end of the content. Whether the 80th byte ends a character is told by the
// lead bytes just before the cut: each takes the byte after it, so an odd run of them means the
// cut falls inside a character. Only that run is looked at, not the whole row.
inline std::size_t RowEnd(std::string_view content, std::size_t start) {
  const std::size_t target = start + kRowWidth;
  if (target >= content.size()) return content.size();
  std::size_t leads = 0;
  while (target - leads > start && IsLeadByte(content[target - leads - 1])) ++leads;
  return leads % 2 == 0 ? target : target + 1;
}

// Cuts text (one line, with or without its line end) into rows and hands each to push.
// continued: text is the rest of a line whose first rows were made before.
template <typename Push>
void WrapRows(std::string_view text, Push push, bool continued = false) {
  const std::size_t length = WithoutLineEnd(text).size();
  // A line of more than a row whose content ends on a row's end shows its line end (or its
  // empty unfinished rest) as a row of its own; the rest of a line whose front rows were taken
  // off is such a line too.
  if (!continued && length <= kRowWidth) {
    push(text);
    return;
  }
  // Walk the content only, so a lead byte just before the line end (or at the very end) counts
  // as one byte and never takes the CR or a byte past the text with it.
  const std::string_view content = text.substr(0, length);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = RowEnd(content, start);
    if (end - start < kRowWidth) break;  // the content has run out
    push(text.substr(start, end - start));
    start = end;
  }
  push(text.substr(start));
}

}  // namespace tarvo
