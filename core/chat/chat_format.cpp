#include "core/chat/chat_format.h"

#include <climits>

#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"

namespace tarvo {
namespace {

constexpr std::string_view kViewFormat = "View Format";

struct FormatKey {
  const char* key;
  unsigned defaultId;
};
constexpr FormatKey kFormatKeys[kChatFormatCount] = {
    {"Message", 51000},   {"User1", 51010},      {"User2", 51011},      {"User3", 51012},
    {"User4", 51013},     {"Send Page1", 51020}, {"Send Page2", 51021}, {"Send Send", 51022},
    {"Recv Page", 51030}, {"Recv Send", 51031},
};

// White space as the C library's isspace sees it in the "C" locale; bytes of 128 and above
// never are, so a lead or trail byte is never skipped as a blank.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Full-width digits 0x824F..0x8258; value or -1.
int FullWidthDigit(std::string_view s, std::size_t p) {
  if (p + 1 >= s.size() || static_cast<unsigned char>(s[p]) != 0x82) return -1;
  auto t = static_cast<unsigned char>(s[p + 1]);
  return (t >= 0x4F && t <= 0x58) ? t - 0x4F : -1;
}

// value * 10 + d, or false when that does not fit an int: such a number is no field.
bool AddDigit(int& value, int d) {
  if (value > INT_MAX / 10 || (value == INT_MAX / 10 && d > INT_MAX % 10)) return false;
  value = value * 10 + d;
  return true;
}

class Matcher {
 public:
  Matcher(std::string_view s, std::string_view talkWord, std::string_view scrambleMarker,
          MatchFields& f)
      : m_s(s), m_talk(talkWord.substr(0, 4)), m_marker(scrambleMarker), m_f(f) {}

  bool Run(std::string_view fmt) {
    std::size_t i = 0;
    while (i < fmt.size()) {
      if (m_p >= m_s.size()) return false;
      const char c = fmt[i];
      if (IsLeadByte(c)) {
        if (i + 1 >= fmt.size() || m_p + 1 >= m_s.size()) return false;
        if (m_s[m_p] != c || m_s[m_p + 1] != fmt[i + 1]) return false;
        i += 2;
        m_p += 2;
      } else if (c == '%') {
        if (i + 1 >= fmt.size()) return false;
        bool ok;
        switch (fmt[i + 1]) {
          case '*':
            return true;
          case '%':
            ok = m_s[m_p] == '%';
            if (ok) ++m_p;
            break;
          case 'j':
          case 'J':
            ok = Job();
            break;
          case 'c':
          case 'C':
            ok = Channel();
            break;
          case 'i':
          case 'I':
            ok = Id();
            break;
          case 'h':
          case 'H': {
            std::string_view term;
            if (i + 2 < fmt.size()) term = fmt.substr(i + 2, CharLen(fmt, i + 2));
            ok = Handle(term);
            break;
          }
          default:
            ok = false;
        }
        if (!ok) return false;
        i += 2;
      } else {
        if (m_s[m_p] != c) return false;
        ++i;
        ++m_p;
      }
    }
    return true;
  }

 private:
  void SkipBlanks() {
    while (m_p < m_s.size() && IsBlank(m_s[m_p])) ++m_p;
  }

  bool Job() {
    SkipBlanks();
    int value = 0;
    bool any = false;
    for (;;) {
      int d;
      std::size_t len;
      if (m_p < m_s.size() && IsAsciiDigit(m_s[m_p])) {
        d = m_s[m_p] - '0';
        len = 1;
      } else if ((d = FullWidthDigit(m_s, m_p)) >= 0) {
        len = 2;
      } else {
        break;
      }
      if (!AddDigit(value, d)) return false;
      any = true;
      m_p += len;
    }
    if (!any) return false;
    m_f.job = value;
    return true;
  }

  bool Channel() {
    SkipBlanks();
    const std::string_view word = m_s.substr(m_p, 4);
    if (word.size() == m_talk.size() && (word.empty() || word[0] == m_talk[0]) && word == m_talk) {
      m_f.channel = -1;
      m_f.scrambled = 0;
      m_p += m_talk.size();
      return true;
    }
    int value = 0;
    std::size_t start = m_p;
    while (m_p < m_s.size() && IsAsciiDigit(m_s[m_p])) {
      if (!AddDigit(value, m_s[m_p] - '0')) return false;
      ++m_p;
    }
    if (m_p == start) return false;
    m_f.channel = value;
    if (!m_marker.empty() && m_p < m_s.size() && m_s[m_p] == m_marker[0]) {
      m_f.scrambled = 1;
      ++m_p;
    } else {
      m_f.scrambled = 0;
    }
    return true;
  }

  bool Id() {
    SkipBlanks();
    if (m_s.size() - m_p < 8) return false;
    for (std::size_t k = 0; k < 3; ++k)
      if (!IsAsciiLetter(m_s[m_p + k])) return false;
    for (std::size_t k = 3; k < 8; ++k)
      if (!IsAsciiDigit(m_s[m_p + k])) return false;
    m_f.id.assign(m_s.substr(m_p, 8));
    m_p += 8;
    return true;
  }

  // Collects characters up to the terminator, which the format then matches itself.
  bool Handle(std::string_view term) {
    SkipBlanks();
    const std::size_t start = m_p;
    const std::size_t size = m_s.size();
    if (term.empty()) {
      // No terminator: the handle is the rest of the line.
      m_p = size;
    } else if (term.size() == 1) {
      // A one-byte terminator never stands inside a double-byte character: those are stepped
      // over whole (a lead byte with nothing after it is a one-byte character).
      const char t = term[0];
      while (m_p < size) {
        const char c = m_s[m_p];
        if (IsLeadByte(c) && m_p + 1 < size) {
          m_p += 2;
        } else if (c == t) {
          break;
        } else {
          ++m_p;
        }
      }
    } else {
      while (m_p < size) {
        const std::size_t len = CharLen(m_s, m_p);
        if (len == 2 && m_s[m_p] == term[0] && m_s[m_p + 1] == term[1]) break;
        m_p += len;
      }
    }
    if (m_p >= size && !term.empty()) return false;
    m_f.handle.assign(m_s.substr(start, m_p - start));
    return true;
  }

  std::string_view m_s;
  std::string_view m_talk;
  std::string_view m_marker;
  MatchFields& m_f;
  std::size_t m_p = 0;
};

}  // namespace

ChatFormats ReadChatFormats(const IniFile& customFmt, const IStringTable& strings) {
  ChatFormats f;
  for (int k = 0; k < kChatFormatCount; ++k)
    f.format[k] =
        customFmt.Get(kViewFormat, kFormatKeys[k].key, strings.Load(kFormatKeys[k].defaultId));
  f.talkWord = customFmt.Get(kViewFormat, "Talk", strings.Load(51040)).substr(0, 4);
  f.scrambleMarker = customFmt.Get(kViewFormat, "Scramble", strings.Load(51050));
  return f;
}

bool MatchChatFormat(std::string_view format, std::string_view line, std::string_view talkWord,
                     std::string_view scrambleMarker, MatchFields& fields) {
  // Most lines fail on the first byte of most formats; say so before setting anything up.
  if (!format.empty() && format[0] != '%' && (line.empty() || line[0] != format[0])) return false;
  return Matcher(line, talkWord, scrambleMarker, fields).Run(format);
}

std::bitset<256> FormatFirstBytes(std::string_view format, std::string_view talkWord) {
  std::bitset<256> first;
  auto add = [&first](char c) { first.set(static_cast<unsigned char>(c)); };
  // A field first skips white space; then its own first byte.
  auto addBlanks = [&] {
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) add(c);
  };
  auto addDigits = [&] {
    for (char c = '0'; c <= '9'; ++c) add(c);
  };
  if (format.empty()) return first.set();  // matches every line
  const char c = format[0];
  if (IsLeadByte(c)) {
    if (format.size() >= 2) add(c);  // a lone lead byte never matches
    return first;
  }
  if (c != '%') {
    add(c);
    return first;
  }
  if (format.size() < 2) return first;
  switch (format[1]) {
    case '*':
    case 'h':
    case 'H':
      return first.set();
    case '%':
      add('%');
      break;
    case 'j':
    case 'J':
      addBlanks();
      addDigits();
      add('\x82');  // lead byte of the full-width digits
      break;
    case 'c':
    case 'C':
      addBlanks();
      addDigits();
      if (!talkWord.empty()) add(talkWord[0]);
      break;
    case 'i':
    case 'I':
      addBlanks();
      for (char l = 'A'; l <= 'Z'; ++l) {
        add(l);
        add(static_cast<char>(l - 'A' + 'a'));
      }
      break;
    default:
      break;  // an unknown placeholder never matches
  }
  return first;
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
      // Full-width a-z (0x8281-0x829A) to A-Z (0x8260-0x8279).
      if (b0 == 0x82 && b1 >= 0x81 && b1 <= 0x9A) s[p + 1] = static_cast<char>(b1 - 0x21);
    }
    p += n;
  }
}

}  // namespace tarvo
