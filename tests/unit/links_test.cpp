// Links in chat text: where each one ends, the link under the pointer or near the selection
// (across the rows of a wrapped line), and which addresses may be opened.
#include "core/text/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view/chat_links.h"
#include "tests/support/link_reference.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;
using testing::Utf8;

std::vector<std::string> LinkTexts(std::string_view line) {
  std::vector<std::string> out;
  for (const LinkSpan& link : FindLinks(line))
    out.emplace_back(line.substr(link.offset, link.length));
  return out;
}

TEST(Links, WhereEachLinkEnds) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> links;
  } cases[] = {
      {"full-width brackets", Sj("「https://a.jp/x」を参照"), {"https://a.jp/x"}},
      {"full-width parentheses", Sj("（https://a.jp/）"), {"https://a.jp/"}},
      {"full stop", Sj("https://a.jp/x。次"), {"https://a.jp/x"}},
      {"half-width kana", Sj("https://a.jp/xｱｲ"), {"https://a.jp/x"}},
      {"blank and tab", "https://a.jp/x y\thttp://b.jp\tz", {"https://a.jp/x", "http://b.jp"}},
      // ソ and 表 end in a backslash byte, ア in 'A': the character before a link, not a byte.
      {"after so and hyo", Sj("ソhttps://a.jp/ 表www.b.jp"), {"https://a.jp/", "www.b.jp"}},
      {"after a letter-like trail byte", Sj("アhttp://a.jp"), {"http://a.jp"}},
      // ド ends in 'h', ヘ in 'w' and ジ in 'W': "ttp://" after them is no link.
      {"h, w and W as trail bytes", Sj("ドttp://a.jp ヘww.b.jp ジww.c.jp"), {}},
      {"trailing punctuation", "see https://a.jp/x.,:;!?' now", {"https://a.jp/x"}},
      {"quoted", "\"https://a.jp/\" 'www.b.jp'", {"https://a.jp/", "www.b.jp"}},
      {"angle brackets", "<https://a.jp/x>", {"https://a.jp/x"}},
      {"balanced parentheses",
       "https://ja.wikipedia.org/wiki/A_(B)",
       {"https://ja.wikipedia.org/wiki/A_(B)"}},
      {"in parentheses",
       "(https://ja.wikipedia.org/wiki/A_(B)).",
       {"https://ja.wikipedia.org/wiki/A_(B)"}},
      {"unpaired closers",
       "[https://a.jp/x]) https://a.jp/[y]]",
       {"https://a.jp/x", "https://a.jp/[y]"}},
      {"inner punctuation kept", "https://a.jp/a.b,c;d!e?f'g:1", {"https://a.jp/a.b,c;d!e?f'g:1"}},
      {"query and fragment", "https://a.jp/p?q=1&r=%E3#s", {"https://a.jp/p?q=1&r=%E3#s"}},
      {"case of the scheme",
       "HTTPS://A.JP/X Http://b.jp WWW.C.JP",
       {"HTTPS://A.JP/X", "Http://b.jp", "WWW.C.JP"}},
      {"after a colon or equals", "URL:https://a.jp x=www.b.jp", {"https://a.jp", "www.b.jp"}},
      {"an address inside a link", "https://a.jp/?u=www.b.jp", {"https://a.jp/?u=www.b.jp"}},
      {"inside a word or a host", "xhttp://a.jp 1www.b.jp foo.www.c.jp a@www.d.jp", {}},
      {"no host", "http:// https://. www. www.-a http:/a.jp https//a.jp", {}},
      {"javascript", "javascript:alert(1)", {}},
      {"file", "file:///C:/Windows/calc.exe file://server/x", {}},
      {"share", "\\\\server\\share \\\\www.a.jp\\x", {}},
      {"backslash ends", "https://a.jp\\..\\x", {"https://a.jp"}},
      {"lone lead byte at the end", "www.a.jp\x82", {"www.a.jp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinkTexts(c.line), c.links) << Utf8(c.line);
    EXPECT_EQ(testing::ReferenceLinks(c.line), FindLinks(c.line));
    for (const LinkSpan& link : FindLinks(c.line))
      EXPECT_TRUE(IsOpenableLink(LinkAddress(c.line.substr(link.offset, link.length))));
  }
}

TEST(Links, LinkUnderThePointerAndNearTheSelection) {
  const std::string line = "a https://a.jp/ b www.c.jp";  // links at [2, 15) and [18, 26)
  const LinkSpan first{2, 13}, second{18, 8};
  EXPECT_EQ(LinkAt(line, 2), first);
  EXPECT_EQ(LinkAt(line, 14), first);
  EXPECT_FALSE(LinkAt(line, 15));
  EXPECT_FALSE(LinkAt(line, 1));
  EXPECT_EQ(LinkAt(line, 25), second);
  EXPECT_FALSE(LinkAt(line, 26));
  // A caret inside a link or at either end of it; a selection over a part of one.
  EXPECT_EQ(LinkNear(line, 15, 15), first);
  EXPECT_EQ(LinkNear(line, 18, 18), second);
  EXPECT_FALSE(LinkNear(line, 16, 16));
  EXPECT_EQ(LinkNear(line, 20, 0), first);
  // One ending where the selection starts touches it; the one it covers comes first.
  EXPECT_EQ(LinkNear(line, 15, 19), second);
  EXPECT_EQ(LinkNear(line, 15, 17), first);
}

TEST(Links, AddressToOpen) {
  EXPECT_EQ(LinkAddress("www.a.jp/x"), "http://www.a.jp/x");
  EXPECT_EQ(LinkAddress("WWW.A.JP"), "http://WWW.A.JP");
  EXPECT_EQ(LinkAddress("HTTPS://A.JP/X:1"), "https://A.JP/X:1");
  EXPECT_EQ(LinkAddress("http://a.jp"), "http://a.jp");
}

TEST(Links, OnlyWebAddressesMayBeOpened) {
  struct Case {
    std::string address;
    bool openable;
  } cases[] = {
      {"http://a.jp", true},
      {"https://a.jp/p?q=1&r=%20#s", true},
      {"HTTPS://A.JP", true},
      {"https://ja.wikipedia.org/wiki/A_(B)", true},
      {"https://en.wikipedia.org/wiki/Schindler's_List", true},
      {"http://127.0.0.1:8080/", true},
      {"", false},
      {"www.a.jp", false},  // the text of a www. link; its address is opened, never the text
      {"http://", false},
      {"http:///a", false},
      {"https:a.jp", false},
      {"ftp://a.jp", false},
      {"javascript:alert(1)", false},
      {"javascript://a.jp/%0Aalert(1)", false},
      {"file:///C:/Windows/calc.exe", false},
      {"file://server/share/x.exe", false},
      {"\\\\server\\share", false},
      {"mailto:a@a.jp", false},
      {" https://a.jp", false},
      {"https://a.jp/x y", false},
      {"https://a.jp/\"--x", false},
      {"https://a.jp/\t", false},
      {"https://a.jp/\r\n", false},
      {"https://a.jp/\x01", false},
      {"https://a.jp/\x7F", false},
      {"https://a.jp\\x", false},
      {"https://a.jp/<x>", false},
      {"https://a.jp/" + Sj("表"), false},  // its second byte is a backslash
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.address), c.openable) << c.address;
}

// 見て https://a.j | p/x を: one link over two rows of a wrapped line, after an earlier line.
FakeRows WrappedLink() {
  FakeRows rows;
  rows.rows = {"earlier\r\n", Sj("見て https://a.j"), Sj("p/x を\r\n"), ""};
  return rows;
}

TEST(ChatLinks, ALinkWrappedOverTwoRowsIsOneLink) {
  const FakeRows rows = WrappedLink();
  const RowLink link{{{5, 1}, {3, 2}}, "https://a.jp/x", "https://a.jp/x"};
  EXPECT_EQ(LinksInLine(rows, 1), std::vector<RowLink>{link});
  EXPECT_EQ(LinksInLine(rows, 2), std::vector<RowLink>{link});
  EXPECT_TRUE(LinksInLine(rows, 0).empty());
  EXPECT_EQ(LinkColumnsInRow(rows, 1), (std::vector<std::pair<int, int>>{{5, 16}}));
  EXPECT_EQ(LinkColumnsInRow(rows, 2), (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_TRUE(LinkColumnsInRow(rows, 0).empty());
  // The pointer over either part, and not past it.
  EXPECT_EQ(LinkAtPos(rows, {14, 1}), link);
  EXPECT_EQ(LinkAtPos(rows, {0, 2}), link);
  EXPECT_FALSE(LinkAtPos(rows, {3, 2}));
  EXPECT_FALSE(LinkAtPos(rows, {4, 1}));
  EXPECT_FALSE(LinkAtPos(rows, {99, 0}));
  // The keyboard: a caret just after the link, a selection from the earlier line into it.
  EXPECT_EQ(LinkNearSelection(rows, {3, 2}, {3, 2}), link);
  EXPECT_FALSE(LinkNearSelection(rows, {4, 2}, {4, 2}));
  EXPECT_EQ(LinkNearSelection(rows, {2, 0}, {6, 1}), link);
  EXPECT_EQ(LinkNearSelection(rows, {6, 1}, {2, 0}), link);
}

TEST(ChatLinks, AnEndAtARowsEndStaysOnThatRow) {
  FakeRows rows;
  rows.rows = {"www.a.jp/x", " ok\r\n"};
  const auto links = LinksInLine(rows, 1);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].range, (RowMatch{{0, 0}, {10, 0}}));
  EXPECT_EQ(links[0].address, "http://www.a.jp/x");
  EXPECT_TRUE(LinkColumnsInRow(rows, 1).empty());
}

}  // namespace
}  // namespace tarvo
