#include "core/chat/chat_format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr std::string_view kViewFormat = "View Format";

struct FormatKey {
  const char* key;
  unsigned defaultId;
};
constexpr FormatKey kFormatKeys[kChatFormatCount] = {
    {"Message", IDS_FMT_MESSAGE},       {"User1", IDS_FMT_USER1},
    {"User2", IDS_FMT_USER2},           {"User3", IDS_FMT_USER3},
    {"User4", IDS_FMT_USER4},           {"Send Page1", IDS_FMT_SEND_PAGE1},
    {"Send Page2", IDS_FMT_SEND_PAGE2}, {"Send Send", IDS_FMT_SEND_SEND},
    {"Recv Page", IDS_FMT_RECV_PAGE},   {"Recv Send", IDS_FMT_RECV_SEND},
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

using Kind = CompiledFormat::Kind;
using Step = CompiledFormat::Step;

// The step of format that starts at byte i (i < format.size()). Literal bytes are taken as one
// run up to the next "%": the line must hold them all, which is what matching them one by one
// asks. "%%" is a one-byte run of its second byte.
Step DecodeStep(std::string_view format, std::size_t i) {
  const auto at = [](std::size_t pos, std::size_t len) {
    return Step{Kind::kLiteral, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(len)};
  };
  if (format[i] == '%') {
    if (i + 1 >= format.size()) return Step{Kind::kNever, 0, 0};
    switch (format[i + 1]) {
      case '*':
        return Step{Kind::kRest, 0, 0};
      case '%':
        return at(i + 1, 1);
      case 'j':
      case 'J':
        return Step{Kind::kJob, 0, 0};
      case 'c':
      case 'C':
        return Step{Kind::kChannel, 0, 0};
      case 'i':
      case 'I':
        return Step{Kind::kId, 0, 0};
      case 'h':
      case 'H': {
        // The terminator: the character after the letter (none when the letter ends the format).
        const std::size_t t = i + 2;
        const std::size_t len = t < format.size() ? CharLen(format, t) : 0;
        return Step{Kind::kHandle, static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(len)};
      }
      default:
        return Step{Kind::kNever, 0, 0};
    }
  }
  std::size_t j = i;
  while (j < format.size() && format[j] != '%') {
    if (IsLeadByte(format[j])) {
      if (j + 1 >= format.size()) break;  // a lone lead byte at the end never matches
      j += 2;
    } else {
      ++j;
    }
  }
  if (j == i) return Step{Kind::kNever, 0, 0};
  return at(i, j - i);
}

// Bytes of format a decoded step takes up.
std::size_t StepBytes(const Step& step, std::size_t i) {
  if (step.kind == Kind::kLiteral) return step.pos + step.len - i;
  return 2;
}

// The field readers work on the line as a pointer and size and move p past what they read.
// They are inlined into the matching loops, so that the position stays in a register. Each
// writes its field as soon as it has read it; false when the line holds no such field at p.
#define TARVO_INLINE [[gnu::always_inline]] inline

TARVO_INLINE void SkipBlanks(const char* s, std::size_t n, std::size_t& p) {
  while (p < n && IsBlank(s[p])) ++p;
}

// ASCII digits from p as a number; false when it does not fit an int (such a number is no
// field). None at all leaves p where it was and value 0.
TARVO_INLINE bool ReadDigits(const char* s, std::size_t n, std::size_t& p, std::int64_t& value) {
  while (p < n && IsAsciiDigit(s[p])) {
    value = value * 10 + (s[p] - '0');
    if (value > INT_MAX) return false;
    ++p;
  }
  return true;
}

TARVO_INLINE bool ReadJob(const char* s, std::size_t n, std::size_t& p, int& job) {
  SkipBlanks(s, n, p);
  const std::size_t start = p;
  std::int64_t value = 0;
  for (;;) {
    if (!ReadDigits(s, n, p, value)) return false;
    const int d = FullWidthDigit(std::string_view(s, n), p);
    if (d < 0) break;
    value = value * 10 + d;
    if (value > INT_MAX) return false;
    p += 2;
  }
  if (p == start) return false;
  job = static_cast<int>(value);
  return true;
}

TARVO_INLINE bool ReadChannel(const char* s, std::size_t n, std::size_t& p, std::string_view talk,
                              std::string_view marker, ChatMatch& f) {
  SkipBlanks(s, n, p);
  // The talk word stands where a channel number would (a shorter word only at the line's end).
  const std::size_t word = std::min<std::size_t>(4, n - p);
  if (word == talk.size() &&
      (word == 0 || (s[p] == talk[0] && std::memcmp(s + p, talk.data(), word) == 0))) {
    f.channel = -1;
    f.scrambled = false;
    p += word;
    return true;
  }
  const std::size_t start = p;
  std::int64_t value = 0;
  if (!ReadDigits(s, n, p, value) || p == start) return false;
  f.channel = static_cast<int>(value);
  if (!marker.empty() && p < n && s[p] == marker[0]) {
    f.scrambled = true;
    ++p;
  } else {
    f.scrambled = false;
  }
  return true;
}

TARVO_INLINE bool ReadId(const char* s, std::size_t n, std::size_t& p, std::string_view& id) {
  SkipBlanks(s, n, p);
  if (n - p < 8) return false;
  const char* c = s + p;
  if (!IsAsciiLetter(c[0]) || !IsAsciiLetter(c[1]) || !IsAsciiLetter(c[2])) return false;
  for (int k = 3; k < 8; ++k)
    if (!IsAsciiDigit(c[k])) return false;
  id = std::string_view(c, 8);
  p += 8;
  return true;
}

// Collects characters up to the terminator, which the format then matches itself.
TARVO_INLINE bool ReadHandle(const char* s, std::size_t n, std::size_t& p, std::string_view term,
                             std::string_view& handle) {
  SkipBlanks(s, n, p);
  const std::size_t start = p;
  std::size_t q = p;
  if (term.empty()) {
    // No terminator: the handle is the rest of the line.
    q = n;
  } else if (term.size() == 1 && !IsLeadByte(term[0])) {
    // A terminator that is no lead byte is never found inside a double-byte character, which is
    // stepped over whole. A lead byte at the very end steps past the line: not found either.
    // The byte is looked for plainly, with no character walk whose every step waits for the
    // last; a hit counts when it starts a character. It does when the lead bytes just before it
    // (back to the handle's start, which starts a character) are even in number: each lead byte
    // takes the byte after it, so an odd run means the hit is the second byte of a pair.
    const char t = term[0];
    for (;;) {
      while (q < n && s[q] != t) ++q;
      if (q >= n) return false;
      std::size_t leads = 0;
      while (q - leads > start && IsLeadByte(s[q - leads - 1])) ++leads;
      if (leads % 2 == 0) break;
      ++q;
    }
  } else {
    const std::string_view line(s, n);
    while (q < n) {
      const std::size_t len = CharLen(line, q);
      if (len == term.size() && s[q] == term[0] && (len == 1 || s[q + 1] == term[1])) break;
      q += len;
    }
    if (q >= n) return false;
  }
  handle = std::string_view(s + start, q - start);
  p = q;
  return true;
}

// What a match needs besides the line and the format.
struct MatchContext {
  std::string_view talk;  // at most 4 bytes
  std::string_view marker;
  ChatMatch& fields;
};

enum class StepResult { kFail, kNext, kMatch };

// One step at p (p <= n). Before every step the line must still have a byte left: the steps
// check that themselves where their own tests do not already (a literal, a JOB and an ID all
// need at least one byte). Inlined into both matching loops: it runs for every step of every
// line tried.
TARVO_INLINE StepResult RunStep(Kind kind, const char* text, std::size_t len, const char* s,
                                std::size_t n, std::size_t& p, const MatchContext& c) {
  bool ok = false;
  switch (kind) {
    case Kind::kLiteral:
      if (n - p < len || s[p] != text[0]) return StepResult::kFail;
      if (len > 1 && std::memcmp(s + p + 1, text + 1, len - 1) != 0) return StepResult::kFail;
      p += len;
      return StepResult::kNext;
    case Kind::kJob:
      ok = ReadJob(s, n, p, c.fields.job);
      break;
    case Kind::kChannel:
      ok = p < n && ReadChannel(s, n, p, c.talk, c.marker, c.fields);
      break;
    case Kind::kId:
      ok = ReadId(s, n, p, c.fields.id);
      break;
    case Kind::kHandle:
      ok = p < n && ReadHandle(s, n, p, std::string_view(text, len), c.fields.handle);
      break;
    case Kind::kRest:
      // Matches at once, whatever follows, but not at the very end of the line.
      return p < n ? StepResult::kMatch : StepResult::kFail;
    case Kind::kNever:
      break;
  }
  return ok ? StepResult::kNext : StepResult::kFail;
}

// The steps of a format of a common shape, run one after another with their kinds known
// here, so that no step waits on a lookup of what comes next. Exactly the loop of
// CompiledFormat::Match for the same steps.
template <Kind... K>
bool MatchShape(const Step* steps, const char* text, std::string_view line,
                std::string_view talkWord, std::string_view scrambleMarker, ChatMatch& fields) {
  const MatchContext c{talkWord.substr(0, 4), scrambleMarker, fields};
  const char* const s = line.data();
  const std::size_t n = line.size();
  std::size_t p = 0;
  std::size_t i = 0;
  StepResult r = StepResult::kNext;
  const bool allNext = ((r = RunStep(K, text + steps[i].pos, steps[i].len, s, n, p, c), ++i,
                         r == StepResult::kNext) &&
                        ...);
  return allNext || r == StepResult::kMatch;
}

#undef TARVO_INLINE

using ShapeMatcher = CompiledFormat::ShapeMatcher;

// The shapes of the formats the service sends by default: a talk line, both user list rows,
// the headers of received PAGE and SEND messages, and a literal text followed by the rest.
struct Shape {
  std::initializer_list<Kind> kinds;
  ShapeMatcher match;
};
constexpr Kind L = Kind::kLiteral, J = Kind::kJob, C = Kind::kChannel, I = Kind::kId,
               H = Kind::kHandle, R = Kind::kRest;
const Shape kShapes[] = {
    {{L, C, L, H, L, R}, &MatchShape<L, C, L, H, L, R>},
    {{J, C, I, H}, &MatchShape<J, C, I, H>},
    {{I, H, L, R}, &MatchShape<I, H, L, R>},
    {{L, J, L, I, L, R}, &MatchShape<L, J, L, I, L, R>},
    {{L, I, L, R}, &MatchShape<L, I, L, R>},
    {{L, R}, &MatchShape<L, R>},
};

ShapeMatcher MatcherFor(const std::vector<Step>& steps) {
  for (const Shape& shape : kShapes) {
    if (std::equal(shape.kinds.begin(), shape.kinds.end(), steps.begin(), steps.end(),
                   [](Kind k, const Step& step) { return k == step.kind; }))
      return shape.match;
  }
  return nullptr;
}

void AddBlanks(std::bitset<256>& set) {
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) set.set(static_cast<unsigned char>(c));
}
void AddDigits(std::bitset<256>& set) {
  for (char c = '0'; c <= '9'; ++c) set.set(static_cast<unsigned char>(c));
}

}  // namespace

ChatFormats ReadChatFormats(const IniFile& customFmt, const IStringTable& strings) {
  ChatFormats f;
  for (int k = 0; k < kChatFormatCount; ++k)
    f.format[k] =
        customFmt.Get(kViewFormat, kFormatKeys[k].key, strings.Load(kFormatKeys[k].defaultId));
  f.talkWord = customFmt.Get(kViewFormat, "Talk", strings.Load(IDS_FMT_TALK)).substr(0, 4);
  f.scrambleMarker = customFmt.Get(kViewFormat, "Scramble", strings.Load(IDS_FMT_SCRAMBLE));
  return f;
}

std::optional<ChatMatch> MatchChatFormat(std::string_view format, std::string_view line,
                                         std::string_view talkWord,
                                         std::string_view scrambleMarker) {
  std::optional<ChatMatch> out;
  // Most lines fail on the first byte of most formats; say so before setting anything up.
  if (!format.empty() && format[0] != '%' && (line.empty() || line[0] != format[0])) return out;
  out.emplace();
  const MatchContext c{talkWord.substr(0, 4), scrambleMarker, *out};
  const char* const s = line.data();
  const std::size_t n = line.size();
  std::size_t p = 0;
  for (std::size_t i = 0; i < format.size();) {
    const Step step = DecodeStep(format, i);
    const StepResult r = RunStep(step.kind, format.data() + step.pos, step.len, s, n, p, c);
    if (r != StepResult::kNext) {
      if (r == StepResult::kFail) out.reset();
      return out;
    }
    i += StepBytes(step, i);
  }
  return out;
}

CompiledFormat::CompiledFormat(std::string_view format) : m_format(format) {
  for (std::size_t i = 0; i < format.size();) {
    const Step step = DecodeStep(format, i);
    m_steps.push_back(step);
    // Nothing after the rest of the line or a step that never matches is ever looked at.
    if (step.kind == Kind::kRest || step.kind == Kind::kNever) break;
    i += StepBytes(step, i);
  }
  m_shape = MatcherFor(m_steps);
}

bool CompiledFormat::MatchSteps(std::string_view line, std::string_view talkWord,
                                std::string_view scrambleMarker, ChatMatch& fields) const {
  const char* const text = m_format.data();
  const MatchContext c{talkWord.substr(0, 4), scrambleMarker, fields};
  const char* const s = line.data();
  const std::size_t n = line.size();
  std::size_t p = 0;
  for (const Step& step : m_steps) {
    const StepResult r = RunStep(step.kind, text + step.pos, step.len, s, n, p, c);
    if (r != StepResult::kNext) return r == StepResult::kMatch;
  }
  return true;
}

std::optional<ChatMatch> CompiledFormat::Match(std::string_view line, std::string_view talkWord,
                                               std::string_view scrambleMarker) const {
  std::optional<ChatMatch> out(std::in_place);
  if (!MatchInto(line, talkWord, scrambleMarker, *out)) out.reset();
  return out;
}

std::bitset<256> CompiledFormat::FirstBytes(std::string_view talkWord) const {
  std::bitset<256> first;
  if (m_steps.empty()) return first.set();  // the empty format matches every line
  // A field first skips white space, then needs a byte of its own.
  switch (m_steps[0].kind) {
    case Kind::kLiteral:
      first.set(static_cast<unsigned char>(m_format[m_steps[0].pos]));
      break;
    case Kind::kJob:
      AddBlanks(first);
      AddDigits(first);
      first.set(0x82);  // lead byte of the full-width digits
      break;
    case Kind::kChannel:
      AddBlanks(first);
      AddDigits(first);
      if (!talkWord.empty()) first.set(static_cast<unsigned char>(talkWord[0]));
      break;
    case Kind::kId:
      AddBlanks(first);
      for (char c = 'A'; c <= 'Z'; ++c) {
        first.set(static_cast<unsigned char>(c));
        first.set(static_cast<unsigned char>(c - 'A' + 'a'));
      }
      break;
    case Kind::kHandle:
    case Kind::kRest:
      first.set();
      break;
    case Kind::kNever:
      break;
  }
  return first;
}

}  // namespace tarvo
