// Web addresses in a line of chat text: where they are, what opening one hands the system, and
// which addresses may be opened at all.
//
// A link starts at "http://", "https://" or "www." (in any ASCII case) followed by a letter or a
// digit, found by character so that it never starts at the second byte of a double-byte
// character. It must begin a word: the character before it is not an ASCII letter or digit,
// nor one of . - _ @ / \ (so neither a longer word, nor the inside of a host name such as
// foo.www.a.jp, nor a share's \\www.a.jp\x becomes a web link). It runs over the ASCII
// characters an address may hold (letters, digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ;
// = %) and ends at the first byte that is none of them: any double-byte character (a full-width
// bracket, 。), a half-width kana, a blank, a control character, or one of " < > \ ^ ` { | }
// (so a quote or an angle bracket never trails a link). A trailing . , : ; ! ? ' is then left
// out, and so is a trailing ) or ] with more closers than openers in the link, one at a time, so
// that "(https://a.jp/x)." gives https://a.jp/x and https://ja.wikipedia.org/wiki/A_(B) stays
// whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct LinkSpan {
  std::size_t offset = 0;  // its first byte in the line
  std::size_t length = 0;
  std::size_t End() const { return offset + length; }
  bool operator==(const LinkSpan&) const = default;
};

// The links of one line, one after another, allocating nothing. A link found is never looked
// into again, so an address inside another ("https://a.jp/?u=www.b.jp") is part of it.
class LinkScanner {
 public:
  explicit LinkScanner(std::string_view line) : m_line(line) {}
  std::optional<LinkSpan> Next();

 private:
  std::string_view m_line;
  std::size_t m_pos = 0;
  bool m_glued = false;  // the character before m_pos would join a link to a word
};

// Every link of a logical line (its rows joined, without its line end), in order.
std::vector<LinkSpan> FindLinks(std::string_view line);
// The link that holds byte `pos` of the line: what the pointer is over.
std::optional<LinkSpan> LinkAt(std::string_view line, std::size_t pos);
// The link inside or next to the bytes [begin, end) of the line (a selection, or a caret when
// the two are equal): the first link that shares a byte with it, or else one that touches it at
// either end.
std::optional<LinkSpan> LinkNear(std::string_view line, std::size_t begin, std::size_t end);

// What opening a link's text hands the system: "http://" before a "www." link, the scheme in
// lower case for the others.
std::string LinkAddress(std::string_view linkText);

// Whether an address may be handed to the system's handler: "http://" or "https://" (in any
// ASCII case), a host that starts with a letter or a digit, and after the scheme nothing but
// the characters a link runs over, so never a blank, a control character, a double quote that
// would end the quoted address early, a backslash (a share's path) or a byte above ASCII. So
// javascript:, file://, \\server\share and a bare "www." text are never opened.
bool IsOpenableLink(std::string_view address);

}  // namespace tarvo
