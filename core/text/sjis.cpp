/*
 * Each routine walks Shift-JIS text from the first byte using CharLen, because a trail byte can
 * have the same value as a lead byte or a single-byte character, so a position cannot be
 * classified by looking backwards. As a result each answer costs time linear in the bytes before
 * the position asked about.
 */
#include "core/text/sjis.h"

namespace tarvo {

std::size_t CharStartAt(std::string_view s, std::size_t i) {
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t n = CharLen(s, p);
    if (i < p + n) return p;
    p += n;
  }
  return s.size();
}

std::size_t FloorCharBoundary(std::string_view s, std::size_t n) {
  if (n >= s.size()) return s.size();
  std::size_t p = 0;
  while (p < n) {
    std::size_t next = p + CharLen(s, p);
    if (next > n) break;
    p = next;
  }
  return p;
}

std::size_t FindSingleByteChar(std::string_view s, char c, std::size_t from) {
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t n = CharLen(s, p);
    // The walk starts at 0 even when from is larger, so p is always a character start and a trail
    // byte equal to c is never returned.
    if (n == 1 && p >= from && s[p] == c) return p;
    p += n;
  }
  return std::string_view::npos;
}

void UpperCaseSjisInPlace(std::string& s) {
  std::size_t p = 0;
  while (p < s.size()) {
    const std::size_t n = CharLen(s, p);
    auto b0 = static_cast<unsigned char>(s[p]);
    if (n == 1) {
      if (b0 >= 'a' && b0 <= 'z') s[p] = static_cast<char>(b0 - 'a' + 'A');
    } else {
      auto b1 = static_cast<unsigned char>(s[p + 1]);
      // Full-width lower case 0x8281-0x829A maps to upper case 0x8260-0x8279.
      if (b0 == 0x82 && b1 >= 0x81 && b1 <= 0x9A) s[p + 1] = static_cast<char>(b1 - 0x21);
    }
    p += n;
  }
}

std::string ToUpperSjis(std::string_view s) {
  std::string out(s);
  UpperCaseSjisInPlace(out);
  return out;
}

}  // namespace tarvo
