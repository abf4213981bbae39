/*
 * Finds a pattern in a Shift-JIS text by comparing folded characters. Decode splits a string into
 * characters with their byte offsets and folds each through the tables that GetTables builds once.
 * Unless width matters, a narrow kana with its voicing mark becomes one wide voiced kana, and
 * narrow or wide forms take their canonical form. Unless case matters, lower-case letters become
 * upper-case. ReferenceMatches then tries the pattern at each character of the text.
 */
#include "tests/support/match_reference.h"

#include <map>
#include <string>
#include <utility>

#include "core/text/sjis.h"
#include "tests/support/sjis_conv.h"

namespace tarvo::testing {
namespace {

struct Tables {
  std::map<std::string, std::string> width;   // a wide or narrow form -> its canonical form
  std::map<std::string, std::string> voiced;  // narrow kana and mark -> the wide voiced kana
  std::map<std::string, std::string> upper;   // lower-case letter -> upper-case letter
};

// Pairs the items of two UTF-8 lists, as Shift-JIS: each item of the first is perItem
// characters, each of the second one character.
void Pair(std::map<std::string, std::string>& map, std::string_view from, std::string_view to,
          int perItem = 1) {
  const std::string a = Sj(from), b = Sj(to);
  std::size_t i = 0, j = 0;
  // Pairing stops at the end of the shorter list. With perItem 2, each key is a narrow kana and
  // its mark, one byte each, so the key is two bytes.
  while (i < a.size() && j < b.size()) {
    std::size_t li = 0;
    for (int k = 0; k < perItem; ++k) li += CharLen(a, i + li);
    const std::size_t lj = CharLen(b, j);
    map[a.substr(i, li)] = b.substr(j, lj);
    i += li;
    j += lj;
  }
}

const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    const char* narrow = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
    const char* wide =
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘ"
        "ホマミムメモヤユヨラリルレロワン゛゜";
    Pair(t.width, narrow, wide);
    Pair(t.voiced, "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ",
         "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ", 2);
    Pair(t.width, "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Pair(t.width, "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ",
         "abcdefghijklmnopqrstuvwxyz");
    Pair(t.width, "０１２３４５６７８９", "0123456789");
    Pair(t.upper, "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Pair(t.upper, "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ",
         "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
    return t;
  }();
  return tables;
}

struct Char {
  std::string canonical;
  std::size_t offset, length;
};

std::vector<Char> Decode(std::string_view s, MatchOptions options) {
  const Tables& t = GetTables();
  std::vector<std::pair<std::string, std::size_t>> chars;  // bytes and offset
  for (std::size_t p = 0; p < s.size(); p += CharLen(s, p))
    chars.emplace_back(std::string(s.substr(p, CharLen(s, p))), p);
  std::vector<Char> out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    std::string c = chars[i].first;
    const std::size_t offset = chars[i].second;
    std::size_t length = c.size();
    // Voiced pairs are merged before the width lookup. Otherwise the kana and the mark would fold
    // one by one into two wide characters, which would not equal a wide voiced kana.
    if (!options.matchWidth && i + 1 < chars.size()) {
      const auto v = t.voiced.find(c + chars[i + 1].first);
      if (v != t.voiced.end()) {
        c = v->second;
        length += chars[i + 1].first.size();
        ++i;
      }
    }
    if (!options.matchWidth)
      if (const auto w = t.width.find(c); w != t.width.end()) c = w->second;
    // Width folding runs first, so with both options off a wide ａ becomes a and then A. With width
    // kept, the upper table's wide pairs turn ａ into Ａ.
    if (!options.matchCase)
      if (const auto u = t.upper.find(c); u != t.upper.end()) c = u->second;
    out.push_back({c, offset, length});
  }
  return out;
}

}  // namespace

std::vector<MatchSpan> ReferenceMatches(std::string_view text, std::string_view pattern,
                                        MatchOptions options) {
  const std::vector<Char> t = Decode(text, options), p = Decode(pattern, options);
  std::vector<MatchSpan> out;
  // An empty pattern gives no matches rather than one at every character.
  if (p.empty()) return out;
  for (std::size_t i = 0; i + p.size() <= t.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < p.size() && same; ++k) same = t[i + k].canonical == p[k].canonical;
    if (same) {
      const Char& last = t[i + p.size() - 1];
      // The span runs in bytes from the first character to the end of the last, so a merged ｶﾞ
      // counts as two bytes though it is one character.
      out.push_back({t[i].offset, last.offset + last.length - t[i].offset});
    }
  }
  return out;
}

}  // namespace tarvo::testing
