// Shift-JIS character walking. Every routine here treats a lead byte and its trail byte as one
// character and never reads past the end of the string: a lead byte that is the last byte of a
// string counts as a one-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo {

constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsLeadByte(char c) { return IsLeadByte(static_cast<unsigned char>(c)); }

// Bytes of the character that starts at i (i < s.size()): 2 for a lead byte followed by another
// byte, otherwise 1.
constexpr std::size_t CharLen(std::string_view s, std::size_t i) {
  return (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
}

// True when s[i] is a complete double-byte character (lead byte plus trail byte inside s).
constexpr bool IsDoubleByteAt(std::string_view s, std::size_t i) {
  return i + 1 < s.size() && IsLeadByte(s[i]);
}

// Start of the character that contains byte i, found by walking from the front.
std::size_t CharStartAt(std::string_view s, std::size_t i);

// Largest character boundary that is <= n (n may be s.size()).
std::size_t FloorCharBoundary(std::string_view s, std::size_t n);

// First occurrence of the single-byte character c as a character, never a trail byte;
// npos when there is none.
std::size_t FindSingleByteChar(std::string_view s, char c, std::size_t from = 0);

// Upper-cases single-byte a-z and full-width ａ-ｚ, walking by character.
std::string ToUpperSjis(std::string_view s);
// The same in place, for a string that keeps its capacity from line to line.
void UpperCaseSjisInPlace(std::string& s);

}  // namespace tarvo
