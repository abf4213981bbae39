#include "core/text/matcher.h"

#include <algorithm>
#include <cstring>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

constexpr std::uint32_t DoubleKey(unsigned b0, unsigned b1) { return 0x10000u | b0 << 8 | b1; }

// Full-width forms of the half-width kana 0xA1-0xDF, as second bytes after 0x81 or 0x83 (the
// high byte tells which).
constexpr std::uint16_t kFullKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

bool IsHalfKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// The full-width code of a half-width kana followed by a voiced or semi-voiced mark, 0 when the
// pair does not make one character.
unsigned VoicedForm(unsigned char base, unsigned char mark) {
  if (!IsHalfKana(base)) return 0;
  if (mark == kVoicedMark) {
    if (base == 0xB3) return 0x8394;                                      // u: vu
    if (base >= 0xB6 && base <= 0xC4) return kFullKana[base - 0xA1] + 1;  // ka-to
    if (base >= 0xCA && base <= 0xCE) return kFullKana[base - 0xA1] + 1;  // ha-ho
  } else if (mark == kSemiVoicedMark) {
    if (base >= 0xCA && base <= 0xCE) return kFullKana[base - 0xA1] + 2;
  }
  return 0;
}

std::uint32_t FoldDouble(unsigned b0, unsigned b1, MatchOptions options) {
  if (b0 == 0x82) {
    if (!options.matchWidth) {
      if (b1 >= 0x4F && b1 <= 0x58) return '0' + (b1 - 0x4F);
      if (b1 >= 0x60 && b1 <= 0x79) return 'A' + (b1 - 0x60);
      if (b1 >= 0x81 && b1 <= 0x9A)
        return options.matchCase ? 'a' + (b1 - 0x81) : 'A' + (b1 - 0x81);
    } else if (!options.matchCase && b1 >= 0x81 && b1 <= 0x9A) {
      return DoubleKey(0x82, b1 - 0x21);
    }
  }
  return DoubleKey(b0, b1);
}

std::uint32_t FoldSingle(unsigned char b, MatchOptions options) {
  if (!options.matchCase && b >= 'a' && b <= 'z') return b - 'a' + 'A';
  if (!options.matchWidth && IsHalfKana(b)) {
    const unsigned full = kFullKana[b - 0xA1];
    return DoubleKey(full >> 8, full & 0xFF);
  }
  return b;
}

// How common a byte is in Japanese chat text, roughly: the search looks first for the byte of
// the pattern's first character that costs least.
int ByteCost(unsigned char b) {
  if (b >= 0x81 && b <= 0x83) return 10;  // lead bytes of kana and punctuation
  if (b == ' ' || b == '\r' || b == '\n') return 9;
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
    // Letters as often as in English and romanised Japanese; capitals are no rarer, since the
    // service's own words and the IDs in every line are in capitals.
    const char lower = static_cast<char>(b | 0x20);
    if (std::memchr("etaoinsh", lower, 8)) return 7;
    if (std::memchr("rdlcumwfgyp", lower, 11)) return 5;
    return 3;
  }
  if (b >= 0x88 && b <= 0x9F) return 5;  // kanji lead bytes
  if (b >= 0x9F && b <= 0xF1) return 4;  // hiragana second bytes
  if (b >= '0' && b <= '9') return 4;
  return 2;
}

// True when byte a of text starts a character. floor is a character start at or before a: the
// run of lead bytes just before a, counted back to floor or to a byte that is no lead (which
// always ends a character), pairs off evenly exactly when a starts one.
bool IsCharStart(std::string_view text, std::size_t floor, std::size_t a) {
  std::size_t j = a;
  while (j > floor && IsLeadByte(text[j - 1])) --j;
  return (a - j) % 2 == 0;
}

// Start of the character that ends just before a, a character start above 0. floor is a
// character start at or before a - 2, or 0.
std::size_t PrevCharStart(std::string_view text, std::size_t floor, std::size_t a) {
  if (a >= 2 && IsLeadByte(text[a - 2]) && IsCharStart(text, floor <= a - 2 ? floor : 0, a - 2))
    return a - 2;
  return a - 1;
}

// True when the one-byte mark at a belongs to the half-width kana before it.
bool IsJoinedMark(std::string_view text, std::size_t floor, std::size_t a) {
  if (a == 0) return false;
  const std::size_t p = PrevCharStart(text, floor, a);
  return a - p == 1 &&
         VoicedForm(static_cast<unsigned char>(text[p]), static_cast<unsigned char>(text[a]));
}

}  // namespace

MatchUnit ReadMatchUnit(std::string_view text, std::size_t p, MatchOptions options) {
  const auto b0 = static_cast<unsigned char>(text[p]);
  if (IsDoubleByteAt(text, p))
    return {FoldDouble(b0, static_cast<unsigned char>(text[p + 1]), options), 2};
  if (!options.matchWidth && p + 1 < text.size()) {
    if (const unsigned full = VoicedForm(b0, static_cast<unsigned char>(text[p + 1])))
      return {DoubleKey(full >> 8, full & 0xFF), 2};
  }
  return {FoldSingle(b0, options), 1};
}

TextMatcher::TextMatcher(std::string_view pattern, MatchOptions options) : m_options(options) {
  for (std::size_t p = 0; p < pattern.size();) {
    const MatchUnit unit = ReadMatchUnit(pattern, p, options);
    m_keys.push_back(unit.key);
    p += unit.length;
  }
  if (m_keys.empty()) return;
  // The search looks for the character of the pattern whose forms are rarest in chat text.
  int bestCost = 0;
  for (std::size_t k = 0; k < m_keys.size(); ++k) {
    std::vector<Form> forms = FormsOf(m_keys[k]);
    int cost = 0;
    for (const Form& f : forms) cost += ByteCost(f.bytes[f.scanAt]);
    if (k == 0 || cost < bestCost) {
      bestCost = cost;
      m_nAnchor = k;
      m_forms = std::move(forms);
    }
  }
  // The first bytes the character after the looked-for one may start with, when they are few.
  if (m_nAnchor + 1 < m_keys.size()) {
    for (const Form& form : FormsOf(m_keys[m_nAnchor + 1])) {
      bool known = false;
      for (std::size_t k = 0; k < m_nFollow; ++k) known = known || m_follow[k] == form.bytes[0];
      if (known) continue;
      if (m_nFollow == kMaxForms) {
        m_nFollow = 0;  // too many to be worth checking
        break;
      }
      m_follow[m_nFollow++] = form.bytes[0];
    }
  }
}

std::vector<TextMatcher::Form> TextMatcher::FormsOf(std::uint32_t key) const {
  std::vector<Form> forms;
  auto consider = [&](std::string_view bytes) {
    const MatchUnit unit = ReadMatchUnit(bytes, 0, m_options);
    if (unit.key != key || unit.length != bytes.size()) return;
    Form form;
    form.length = bytes.size();
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      form.bytes[k] = static_cast<unsigned char>(bytes[k]);
      if (ByteCost(form.bytes[k]) < ByteCost(form.bytes[form.scanAt])) form.scanAt = k;
    }
    for (const Form& f : forms)
      if (f.length == form.length && f.bytes == form.bytes) return;
    forms.push_back(form);
  };
  // Folding only ever joins a character with one-byte forms, with the 0x82 row of full-width
  // letters and digits, or with a half-width kana and its mark, so those are all to try.
  char buf[2];
  auto tryPair = [&](unsigned b0, unsigned b1) {
    buf[0] = static_cast<char>(b0);
    buf[1] = static_cast<char>(b1);
    consider(std::string_view(buf, 2));
  };
  for (unsigned b = 0; b < 256; ++b) {
    buf[0] = static_cast<char>(b);
    consider(std::string_view(buf, 1));
    tryPair(0x82, b);
  }
  if (key > 0xFFFF) tryPair(key >> 8 & 0xFF, key & 0xFF);
  for (unsigned base = 0xA1; base <= 0xDF; ++base) {
    tryPair(base, kVoicedMark);
    tryPair(base, kSemiVoicedMark);
  }
  return forms;
}

std::size_t TextMatcher::MatchAt(std::string_view text, std::size_t p) const {
  std::size_t q = p;
  for (const std::uint32_t key : m_keys) {
    if (q >= text.size()) return 0;
    const MatchUnit unit = ReadMatchUnit(text, q, m_options);
    if (unit.key != key) return 0;
    q += unit.length;
  }
  return q - p;
}

// No pattern of the options here has a first character of more forms than Find keeps places
// for, but a wrong count must not lose a match: then the text is walked character by character.
std::optional<MatchSpan> TextMatcher::FindByWalking(std::string_view text, std::size_t from) const {
  for (std::size_t p = 0; p < text.size();) {
    if (p >= from)
      if (const std::size_t length = MatchAt(text, p)) return MatchSpan{p, length};
    p += ReadMatchUnit(text, p, m_options).length;
  }
  return std::nullopt;
}

namespace {

using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Block);

Block Load(const char* p) {
  Block block;
  std::memcpy(&block, p, kBlock);
  return block;
}

// Each byte that may start a double-byte character.
Block LeadBytes(Block b) { return ((b >= 0x81) & (b <= 0x9F)) | ((b >= 0xE0) & (b <= 0xFC)); }

}  // namespace

// The places where one of the forms of the looked-for character starts, found sixteen bytes at a
// time: each block is compared with every form at once (a two-byte form by both its bytes), so a
// character of several forms costs one pass over the text and few false places.
class TextMatcher::PlaceScanner {
 public:
  PlaceScanner(const TextMatcher& matcher, std::string_view text)
      : m_forms(matcher.m_forms), m_data(text.data()), m_size(text.size()) {
    unsigned char single[kMaxForms] = {};
    std::size_t nSingle = 0;
    for (const Form& form : m_forms) {
      if (form.length == 1) {
        single[nSingle++] = form.bytes[0];
        continue;
      }
      std::size_t g = 0;
      while (g < m_nPairs && m_pairs[g].lead != form.bytes[0]) ++g;
      if (g == m_nPairs) m_pairs[m_nPairs++].lead = form.bytes[0];
      m_pairs[g].trails[m_pairs[g].nTrails++] = form.bytes[1];
    }
    m_singles = Tests(single, nSingle);
    m_follow = Tests(matcher.m_follow.data(), matcher.m_nFollow);
    unsigned char trails[kMaxForms] = {};
    std::size_t nTrails = 0;
    for (std::size_t g = 0; g < m_nPairs; ++g) {
      m_pairs[g].leadBlock = Block{} + m_pairs[g].lead;
      m_pairs[g].trailTests = Tests(m_pairs[g].trails, m_pairs[g].nTrails);
      for (std::size_t k = 0; k < m_pairs[g].nTrails; ++k) {
        const unsigned char t = m_pairs[g].trails[k];
        if (std::find(trails, trails + nTrails, t) == trails + nTrails) trails[nTrails++] = t;
      }
    }
    std::copy(single, single + nSingle, m_singleBytes);
    m_nSingleBytes = nSingle;
    // Each form gives one byte to one of the two lists, so together they fit one set of tests.
    unsigned char rare[kMaxForms] = {};
    std::size_t nRare = 0;
    for (std::size_t k = 0; k < nSingle + nTrails; ++k) {
      const unsigned char c = k < nSingle ? single[k] : trails[k - nSingle];
      if (std::find(rare, rare + nRare, c) == rare + nRare) rare[nRare++] = c;
    }
    m_rare = Tests(rare, nRare);
  }

  // The places in order, from `from` on; kNone when there are no more. The places of a block
  // are all taken from the one comparison of it, which matters where they are dense (a
  // backslash, the second byte of many common characters).
  void Start(std::size_t from) {
    m_p = from;
    m_hits[0] = m_hits[1] = 0;
  }
  std::size_t Next() {
    while (true) {
      for (int h = 0; h < 2; ++h) {
        if (!m_hits[h]) continue;
        const int bit = __builtin_ctzll(m_hits[h]);
        m_hits[h] &= ~(std::uint64_t{0xFF} << (bit & ~7));
        return m_base + static_cast<std::size_t>(h * 8 + bit / 8);
      }
      m_p = SkipQuietBlocks(m_p);
      if (m_p + kBlock + 1 > m_size) break;
      m_base = m_p;
      ScanBlock(m_p);
      m_p += kBlock;
    }
    // The last bytes, fewer than a block and the one after it.
    for (; m_p < m_size; ++m_p)
      if (IsFormAt(m_p)) return m_p++;
    return kNone;
  }

 private:
  // The first block from p on that holds a byte rare in chat text which a form has: a one-byte
  // form, or the second byte of a two-byte form (their first bytes are the common lead bytes of
  // kana). Most blocks have none and are passed over here, a loop that stores nothing.
  std::size_t SkipQuietBlocks(std::size_t p) const {
    const ByteTests& rare = m_rare;
    const char* const data = m_data;
    // One read a block: the sixteen bytes after its first. The first byte of a block is the
    // last of the read before it, so only where a run of quiet blocks starts is it asked alone.
    if (p + kBlock + 1 > m_size ||
        std::find(m_singleBytes, m_singleBytes + m_nSingleBytes,
                  static_cast<unsigned char>(data[p])) != m_singleBytes + m_nSingleBytes)
      return p;
    auto quiet = [&](std::size_t at) {
      const Block any = rare.Any(Load(data + at + 1));
      std::uint64_t halves[2];
      std::memcpy(halves, &any, kBlock);
      return (halves[0] | halves[1]) == 0;
    };
    // Two blocks a turn, which the processor can compare side by side.
    for (; p + 2 * kBlock + 1 <= m_size; p += 2 * kBlock) {
      const bool first = quiet(p);
      if (!(first & quiet(p + kBlock))) return first ? p + kBlock : p;
    }
    for (; p + kBlock + 1 <= m_size; p += kBlock)
      if (!quiet(p)) return p;
    return p;
  }

  // The places among the sixteen bytes at p into m_hits, a byte of all ones for each.
  void ScanBlock(std::size_t p) {
    // A block is read together with the block one byte further on, for the second bytes.
    const Block here = Load(m_data + p);
    const Block next = Load(m_data + p + 1);
    // First the bytes that are rare in chat text: the one-byte forms, and the second bytes of
    // the two-byte forms (their first bytes are the common lead bytes of kana). Most blocks
    // have none of them and are passed over.
    Block singles = m_singles.Any(here);
    Block trails[kMaxForms];
    Block any = singles;
    for (std::size_t g = 0; g < m_nPairs; ++g) any |= trails[g] = m_pairs[g].trailTests.Any(next);
    std::memcpy(m_hits, &any, kBlock);
    if (!(m_hits[0] | m_hits[1])) return;
    // A one-byte form is also a trail byte of many double-byte characters; the byte after it
    // must be able to start the character that follows in the pattern.
    if (m_follow.n) singles &= m_follow.Any(next);
    // And it is the second byte of a pair, not a character, where the byte before it is a lead
    // byte that itself starts a character: so it does when the byte before that is no lead
    // byte, since such a byte always ends a character.
    if (p >= 2) {
      const Block before = Load(m_data + p - 1);
      const Block twoBefore = Load(m_data + p - 2);
      singles &= ~(LeadBytes(before) & ~LeadBytes(twoBefore));
    }
    Block hits = singles;
    for (std::size_t g = 0; g < m_nPairs; ++g) hits |= (here == m_pairs[g].leadBlock) & trails[g];
    std::memcpy(m_hits, &hits, kBlock);
  }

  // Bytes compared sixteen at a time; two bytes that differ in one bit only (a letter's two
  // cases) are one comparison with that bit set in both.
  struct ByteTests {
    Block mask[kMaxForms], value[kMaxForms];
    std::size_t n = 0;
    Block Any(Block bytes) const {
      Block any{};
      for (std::size_t k = 0; k < n; ++k) any |= (bytes | mask[k]) == value[k];
      return any;
    }
  };

  static ByteTests Tests(const unsigned char* bytes, std::size_t count) {
    ByteTests tests;
    bool used[kMaxForms] = {};
    for (std::size_t k = 0; k < count; ++k) {
      if (used[k]) continue;
      unsigned char bit = 0;
      for (std::size_t j = k + 1; j < count && !bit; ++j) {
        const unsigned diff = bytes[k] ^ bytes[j];
        if (!used[j] && diff && (diff & (diff - 1)) == 0) {
          bit = static_cast<unsigned char>(diff);
          used[j] = true;
        }
      }
      tests.mask[tests.n] = Block{} + bit;
      tests.value[tests.n] = Block{} + static_cast<unsigned char>(bytes[k] | bit);
      ++tests.n;
    }
    return tests;
  }

  bool IsFormAt(std::size_t p) const {
    for (const Form& form : m_forms)
      if (p + form.length <= m_size && std::memcmp(m_data + p, form.bytes.data(), form.length) == 0)
        return true;
    return false;
  }

  // The two-byte forms, by their first byte.
  struct Pairs {
    unsigned char lead = 0;
    unsigned char trails[kMaxForms] = {};
    std::size_t nTrails = 0;
    Block leadBlock{};
    ByteTests trailTests;
  };

  const std::vector<Form>& m_forms;
  const char* m_data;
  std::size_t m_size;
  ByteTests m_singles, m_follow;
  ByteTests m_rare;  // the one-byte forms and the second bytes of the two-byte ones
  unsigned char m_singleBytes[kMaxForms] = {};
  std::size_t m_nSingleBytes = 0;
  Pairs m_pairs[kMaxForms];
  std::size_t m_nPairs = 0;
  std::size_t m_p = 0;        // the next block to compare
  std::size_t m_base = 0;     // the block m_hits is of
  std::uint64_t m_hits[2]{};  // places of that block not yet taken
};

std::optional<MatchSpan> TextMatcher::Find(std::string_view text, std::size_t from) const {
  if (m_keys.empty() || from >= text.size()) return std::nullopt;
  if (m_forms.size() > kMaxForms) return FindByWalking(text, from);
  PlaceScanner places(*this, text);
  places.Start(from);

  std::size_t floor = 0;  // a known character start at or before every place still to try
  std::optional<MatchSpan> found;
  std::size_t limit = 0;
  for (std::size_t best = places.Next(); best != kNone; best = places.Next()) {
    if (found && best >= limit) break;

    const bool start = IsCharStart(text, floor, best);
    const std::size_t known = floor;
    floor = start ? best : best - 1;
    if (!start || (!m_options.matchWidth && IsJoinedMark(text, known, best))) continue;
    // Back over the characters of the pattern before the one looked for.
    std::size_t p = best;
    bool inRange = true;
    for (std::size_t k = 0; k < m_nAnchor && inRange; ++k) {
      if (p <= from) {
        inRange = false;
        break;
      }
      std::size_t c = PrevCharStart(text, known, p);
      if (!m_options.matchWidth && p - c == 1 && IsJoinedMark(text, known, c)) --c;
      p = c;
    }
    if (!inRange || p < from || (found && p >= found->offset)) continue;
    if (const std::size_t length = MatchAt(text, p)) {
      found = MatchSpan{p, length};
      // A match that starts earlier has its looked-for character at most two bytes a
      // character further on.
      limit = p + 2 * m_nAnchor + 1;
      if (m_nAnchor == 0) break;
    }
  }
  return found;
}

}  // namespace tarvo
