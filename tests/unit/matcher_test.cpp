#include "core/text/matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/match_reference.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;
using testing::Utf8;

std::vector<MatchSpan> AllMatches(const TextMatcher& m, std::string_view text) {
  std::vector<MatchSpan> out;
  for (auto span = m.Find(text); span; span = m.Find(text, span->offset + 1)) out.push_back(*span);
  return out;
}

TEST(Matcher, TableOfCases) {
  const MatchOptions loose{}, byCase{true, false}, byWidth{false, true};
  struct Case {
    const char* what;
    std::string text, pattern;
    MatchOptions options;
    std::vector<MatchSpan> expected;
  } cases[] = {
      // The trail bytes of ソ and ﾝ-like pairs are 0x5C and 0x5D: no backslash or bracket there.
      {"backslash in so", Sj("ソ\\"), "\\", loose, {{2, 1}}},
      {"bracket in a trail", "\x83\x5D]", "]", loose, {{2, 1}}},
      {"at trail then lead", Sj("ソあ"), "\x5C\x82", loose, {}},
      {"across two characters", Sj("ああ"), "\xA0\x82", loose, {}},
      {"double byte found whole", Sj("xソソ"), Sj("ソ"), loose, {{1, 2}, {3, 2}}},
      {"letter as trail byte",
       "\x88\x61"
       "a",
       "a",
       loose,
       {{2, 1}}},
      {"case folded", "Hello HELLO", "hello", loose, {{0, 5}, {6, 5}}},
      {"case kept", "Hello HELLO", "HELLO", byCase, {{6, 5}}},
      {"full-width letters", Sj("ＡＢｃ abc"), "abc", loose, {{0, 6}, {7, 3}}},
      {"full-width case kept", Sj("ＡＢｃ ABC"), "ABC", byCase, {{7, 3}}},
      {"width kept", Sj("ＡＢＣ abc"), "abc", byWidth, {{7, 3}}},
      {"width kept, case folded", Sj("ａｂ ＡＢ"), Sj("ａＢ"), byWidth, {{0, 4}, {5, 4}}},
      {"digits", Sj("１２3"), "123", loose, {{0, 5}}},
      {"half-width kana", Sj("ｶﾀｶﾅ カタカナ"), Sj("カタカナ"), loose, {{0, 4}, {5, 8}}},
      {"voiced pair is one character", Sj("ｶﾞｷﾞ ガギ"), Sj("ガギ"), loose, {{0, 4}, {5, 4}}},
      {"plain kana is not its voiced form", Sj("ｶﾞ"), Sj("カ"), loose, {}},
      {"mark of a pair starts nothing", Sj("ｶﾞ ﾞ"), Sj("゛"), loose, {{3, 1}}},
      {"semi-voiced", Sj("ﾊﾟﾊﾟ"), Sj("パ"), loose, {{0, 2}, {2, 2}}},
      {"width kept, no pairs", Sj("ｶﾞ ガ"), Sj("ｶ"), byWidth, {{0, 1}}},
      {"lone lead byte at the end", "ab\x82", "\x82", loose, {{2, 1}}},
      {"empty pattern", "abc", "", loose, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextMatcher m(c.pattern, c.options);
    EXPECT_EQ(AllMatches(m, c.text), c.expected) << Utf8(c.text);
    EXPECT_EQ(testing::ReferenceMatches(c.text, c.pattern, c.options), c.expected);
  }
}

TEST(Matcher, FromNeedNotBeABoundary) {
  const std::string text = Sj("ソソ\\");
  const TextMatcher m("\\", {});
  EXPECT_EQ(m.Find(text, 1), (MatchSpan{4, 1}));  // not the trail byte at 1 or 3
  EXPECT_FALSE(m.Find(text, 5));
}

TEST(Matcher, LongLeadRunsPairOff) {
  // A run of lead bytes: only every other byte starts a character, however long the run.
  std::string text(1001, '\x81');
  text += "\x5B";  // the last 0x81 and this make ー
  const TextMatcher dash(Sj("ー"), {});
  EXPECT_EQ(dash.Find(text), (MatchSpan{1000, 2}));
  const TextMatcher pair("\x81\x81", {});
  EXPECT_EQ(AllMatches(pair, text).size(), 500u);
}

TEST(Matcher, TextsOfManyBlocksAgreeWithTheReference) {
  // The search compares the text sixteen bytes at a time: matches at every distance from a
  // block's edge, traps and all, across texts of many blocks and their short tails.
  const std::string piece = Sj("ソ\\表ｶﾞ taro ＴＡＲＯ ﾀﾛｰ ガンバ ｶﾞﾝﾊﾞ]");
  for (std::size_t lead = 0; lead < 17; ++lead) {
    std::string text(lead, 'x');
    for (int k = 0; k < 5; ++k) text += piece + std::string(static_cast<std::size_t>(k), ' ');
    for (const std::string& pattern : {std::string("\\"), std::string("]"), std::string("taro"),
                                       Sj("ガンバ"), Sj("ﾞ"), Sj("ロ")}) {
      for (const MatchOptions options : {MatchOptions{}, MatchOptions{true, true}}) {
        SCOPED_TRACE(::testing::Message() << lead << " " << Utf8(pattern) << " "
                                          << options.matchCase << options.matchWidth);
        EXPECT_EQ(AllMatches(TextMatcher(pattern, options), text),
                  testing::ReferenceMatches(text, pattern, options));
      }
    }
  }
}

}  // namespace
}  // namespace tarvo
