#include "core/input/escapes.h"

#include "core/text/sjis.h"

namespace tarvo {

std::string ExpandEscapes(std::string_view x) {
  std::string r;
  r.reserve(x.size());
  std::size_t p = 0;
  while (p < x.size()) {
    std::size_t n = CharLen(x, p);
    if (n == 2 || x[p] != '\\') {
      r.append(x.substr(p, n));
      p += n;
      continue;
    }
    if (p + 1 >= x.size()) break;  // a lone backslash at the end is dropped
    char c = x[p + 1];
    std::size_t next = p + 1 + CharLen(x, p + 1);
    switch (c) {
      case '\\':
        r += '\\';
        break;
      case ' ':
        r += ' ';
        break;
      case 't':
      case 'T':
        r += '\t';
        break;
      case 'r':
      case 'R':
        r += '\r';
        break;
      case 'n':
      case 'N':
        r += '\n';
        break;
      default:
        break;  // the backslash and the character after it are dropped
    }
    p = next;
  }
  return r;
}

}  // namespace tarvo
