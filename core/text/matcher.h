// Finding a text in Shift-JIS chat text by character. A match always starts and ends on a
// character boundary, so a pattern never matches a trail byte followed by a lead byte, nor
// across the halves of two double-byte characters. ASCII letters may match without regard to
// case, and full-width and half-width forms of letters, digits and katakana may match each
// other (a half-width kana with its voiced mark counts as the one voiced full-width kana).
//
// A pattern is compiled once; a search allocates nothing, so a caller may run it for every line
// of a chat or a log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvo {

struct MatchOptions {
  bool matchCase = false;   // ASCII letters must agree in case
  bool matchWidth = false;  // full-width and half-width forms are different characters
  bool operator==(const MatchOptions&) const = default;
};

struct MatchSpan {
  std::size_t offset = 0;  // from the start of the searched range
  std::size_t length = 0;  // bytes of the range the match covers
  bool operator==(const MatchSpan&) const = default;
};

// One character of text as the matcher compares it: a code that is equal for the forms the
// options do not tell apart, and the bytes the character took.
struct MatchUnit {
  std::uint32_t key = 0;
  std::size_t length = 0;
};

// The character that starts at byte p of text (p < text.size()), folded as the options ask.
// Bytes past the end of text are never read: a range that ends after a lead byte or a half-width
// kana ends there as the program's other character walks do.
MatchUnit ReadMatchUnit(std::string_view text, std::size_t p, MatchOptions options);

class TextMatcher {
 public:
  TextMatcher() = default;
  TextMatcher(std::string_view pattern, MatchOptions options);

  bool Empty() const { return m_keys.empty(); }
  MatchOptions Options() const { return m_options; }

  // The first match in text that starts at or after byte from. The start of text is a character
  // boundary; from need not be one. An empty pattern matches nothing.
  std::optional<MatchSpan> Find(std::string_view text, std::size_t from = 0) const;

 private:
  // One byte form of a character of the pattern, and the byte of it that the search
  // looks for first (the rarest in chat text).
  struct Form {
    std::array<unsigned char, 2> bytes{};
    std::size_t length = 0;
    std::size_t scanAt = 0;
  };

  // Length of the match of the whole pattern at a character start p, 0 when there is none.
  std::vector<Form> FormsOf(std::uint32_t key) const;
  std::size_t MatchAt(std::string_view text, std::size_t p) const;
  std::optional<MatchSpan> FindByWalking(std::string_view text, std::size_t from) const;

  class PlaceScanner;
  static constexpr std::size_t kMaxForms = 8;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  MatchOptions m_options;
  std::vector<std::uint32_t> m_keys;
  std::size_t m_nAnchor = 0;  // the character of the pattern looked for first
  std::vector<Form> m_forms;  // its forms
  // The first bytes of the forms of the character after it, none when it ends the pattern.
  std::array<unsigned char, kMaxForms> m_follow{};
  std::size_t m_nFollow = 0;
};

}  // namespace tarvo
