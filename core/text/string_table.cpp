/*
 * Expands each "%1" in a message byte by byte; any other '%' is copied as is, and the inserted arg
 * is not scanned again.
 */
#include "core/text/string_table.h"

namespace tarvo {

std::string FormatMessage1(std::string_view text, std::string_view arg) {
  std::string out;
  std::size_t p = 0;
  while (p < text.size()) {
    if (text[p] == '%' && p + 1 < text.size() && text[p + 1] == '1') {
      out.append(arg);
      p += 2;
    } else {
      out += text[p++];
    }
  }
  return out;
}

}  // namespace tarvo
