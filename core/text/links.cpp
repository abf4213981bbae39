#include "core/text/links.h"

#include <algorithm>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

constexpr bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsOneOf(unsigned char c, std::string_view set) {
  return c != 0 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr bool IsAddressChar(unsigned char c) {
  return IsAsciiAlnum(c) || IsOneOf(c, "-._~:/?#[]@!$&'()*+,;=%");
}

// A character that makes what follows it part of the same word, host or path.
constexpr bool IsGlue(unsigned char c) { return IsAsciiAlnum(c) || IsOneOf(c, "._-@/\\"); }

constexpr unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view lower) {
  if (s.size() - at < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i)
    if (LowerAscii(static_cast<unsigned char>(s[at + i])) != static_cast<unsigned char>(lower[i]))
      return false;
  return true;
}

constexpr std::string_view kPrefixes[] = {"http://", "https://", "www."};

// The length of the prefix a link starts with at byte `at` (a character's start), followed by
// a letter or a digit; 0 when none starts there.
std::size_t PrefixAt(std::string_view line, std::size_t at) {
  for (std::string_view prefix : kPrefixes) {
    const std::size_t host = at + prefix.size();
    if (StartsWithNoCase(line, at, prefix) && host < line.size() &&
        IsAsciiAlnum(static_cast<unsigned char>(line[host])))
      return prefix.size();
  }
  return 0;
}

// The end of the link in [begin, end) once its trailing punctuation and unpartnered closing
// brackets are left out; never before `keep`.
std::size_t TrimmedEnd(std::string_view line, std::size_t begin, std::size_t end,
                       std::size_t keep) {
  const std::string_view run = line.substr(begin, end - begin);
  // Openers less closers: below zero, the last closer has no partner in the link.
  long parens = std::count(run.begin(), run.end(), '(') - std::count(run.begin(), run.end(), ')');
  long brackets = std::count(run.begin(), run.end(), '[') - std::count(run.begin(), run.end(), ']');
  while (end > keep) {
    const unsigned char last = static_cast<unsigned char>(line[end - 1]);
    if (IsOneOf(last, ".,:;!?'")) {
    } else if (last == ')' && parens < 0) {
      ++parens;
    } else if (last == ']' && brackets < 0) {
      ++brackets;
    } else {
      break;
    }
    --end;
  }
  return end;
}

}  // namespace

std::optional<LinkSpan> LinkScanner::Next() {
  while (m_pos < m_line.size()) {
    const std::size_t at = m_pos;
    const auto c = static_cast<unsigned char>(m_line[at]);
    const std::size_t length = CharLen(m_line, at);
    if (!m_glued && (LowerAscii(c) == 'h' || LowerAscii(c) == 'w')) {
      if (const std::size_t prefix = PrefixAt(m_line, at)) {
        // Every byte of the run is ASCII, so each is a character of its own.
        std::size_t end = at + prefix;
        while (end < m_line.size() && IsAddressChar(static_cast<unsigned char>(m_line[end]))) ++end;
        end = TrimmedEnd(m_line, at, end, at + prefix + 1);
        m_pos = end;
        m_glued = IsGlue(static_cast<unsigned char>(m_line[end - 1]));
        return LinkSpan{at, end - at};
      }
    }
    m_glued = length == 1 && IsGlue(c);
    m_pos += length;
  }
  return std::nullopt;
}

std::vector<LinkSpan> FindLinks(std::string_view line) {
  std::vector<LinkSpan> out;
  LinkScanner scan(line);
  while (const auto link = scan.Next()) out.push_back(*link);
  return out;
}

std::optional<LinkSpan> LinkAt(std::string_view line, std::size_t pos) {
  LinkScanner scan(line);
  while (const auto link = scan.Next()) {
    if (link->offset > pos) break;
    if (pos < link->End()) return link;
  }
  return std::nullopt;
}

std::optional<LinkSpan> LinkNear(std::string_view line, std::size_t begin, std::size_t end) {
  if (begin > end) std::swap(begin, end);
  if (begin < end) {
    LinkScanner scan(line);
    while (const auto link = scan.Next())
      if (link->offset < end && begin < link->End()) return link;
  }
  LinkScanner scan(line);
  while (const auto link = scan.Next())
    if (link->offset <= end && begin <= link->End()) return link;
  return std::nullopt;
}

std::string LinkAddress(std::string_view linkText) {
  if (StartsWithNoCase(linkText, 0, "www.")) return "http://" + std::string(linkText);
  std::string address(linkText);
  const std::size_t scheme = address.find(':');
  if (scheme == std::string::npos) return address;
  for (std::size_t i = 0; i < scheme; ++i)
    address[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(address[i])));
  return address;
}

bool IsOpenableLink(std::string_view address) {
  std::size_t host = 0;
  if (StartsWithNoCase(address, 0, "http://"))
    host = 7;
  else if (StartsWithNoCase(address, 0, "https://"))
    host = 8;
  if (host == 0 || host >= address.size() ||
      !IsAsciiAlnum(static_cast<unsigned char>(address[host])))
    return false;
  return std::all_of(address.begin() + host, address.end(),
                     [](char c) { return IsAddressChar(static_cast<unsigned char>(c)); });
}

}  // namespace tarvo
