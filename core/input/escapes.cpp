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

namespace {
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

std::string CleanValue(std::string_view x, bool doubleBackslashes) {
  std::string r;
  r.reserve(x.size());
  std::size_t p = 0;
  while (p < x.size()) {
    std::size_t n = CharLen(x, p);
    // A lead byte without a proper trail byte (at the end, or before a control byte) is dropped:
    // left in place it would join whatever follows the value in the text, a CR or the backslash
    // of a send mark.
    if (IsLeadByte(x[p]) && (n == 1 || static_cast<unsigned char>(x[p + 1]) < 0x40)) {
      ++p;
      continue;
    }
    if (n == 1 && IsControlByte(x[p])) {
      ++p;
      continue;
    }
    r.append(x.substr(p, n));
    if (doubleBackslashes && n == 1 && x[p] == '\\') r += '\\';
    p += n;
  }
  return r;
}
}  // namespace

std::string LiteralForEscapes(std::string_view value) { return CleanValue(value, true); }

std::string WithoutControlBytes(std::string_view value) { return CleanValue(value, false); }

}  // namespace tarvo
