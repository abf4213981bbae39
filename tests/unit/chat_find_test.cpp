// Finding a text in the chat's rows, and the find bar's walk through the matches.
#include "core/view/chat_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/text_measure.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

// Row 1 and 2 are one line wrapped at the bar ("Hel|lo" runs across them); the ソ rows hold
// the backslash trap.
FakeRows Chat() {
  FakeRows r;
  r.rows = {"hello there\r\n", "xx Hel", "lo yy\r\n", Sj("ソ表\r\n"), "HELLO\r\n", ""};
  return r;
}

TEST(ChatFind, WalksOlderAndNewerAcrossWrappedRows) {
  const FakeRows rows = Chat();
  const TextMatcher hello("hello", {});
  EXPECT_EQ(CountMatchingLines(rows, hello), 3);
  // From past the end: the newest first, then older ones, then none.
  const auto a = FindOlder(rows, hello, {1 << 30, 1 << 30});
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (RowMatch{{0, 4}, {5, 4}}));
  const auto b = FindOlder(rows, hello, a->begin);
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, (RowMatch{{3, 1}, {2, 2}}));  // across rows 1 and 2
  const auto c = FindOlder(rows, hello, b->begin);
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (RowMatch{{0, 0}, {5, 0}}));
  EXPECT_FALSE(FindOlder(rows, hello, c->begin));
  EXPECT_EQ(FindNewer(rows, hello, c->begin), b);
  EXPECT_EQ(FindNewer(rows, hello, b->begin), a);
  EXPECT_FALSE(FindNewer(rows, hello, a->begin));
  // The trail bytes of ソ and 表 are backslashes, and no match.
  EXPECT_FALSE(FindOlder(rows, TextMatcher("\\", {}), {1 << 30, 1 << 30}));
  EXPECT_EQ(CountMatchingLines(rows, TextMatcher("\\", {})), 0);
}

TEST(ChatFind, SelectsTheMatchAcrossRows) {
  FakeRows rows = Chat();
  for (int k = 0; k < 40; ++k) rows.rows.insert(rows.rows.begin(), "filler\r\n");
  NoLineKinds kinds;
  FixedWidthMeasure measure{6, 14};
  ChatViewModel view{rows, kinds, measure};
  view.SetAutoFollow(false);
  view.OnInitialUpdate();
  view.OnSize(600, 300);
  view.OnSetFocus();
  const auto m = FindOlder(rows, TextMatcher("HELLO", {true, false}), {1 << 30, 1 << 30});
  ASSERT_TRUE(m);
  const auto wrapped = FindOlder(rows, TextMatcher("hello", {}), m->begin);
  ASSERT_TRUE(wrapped);
  view.OnVScroll(ScrollRequest::ThumbTrack, 0);  // the match out of sight above
  view.SelectRange(wrapped->begin, wrapped->end);
  EXPECT_EQ(view.GetSelectedText(false), "Hello");
  EXPECT_LE(view.Top(), wrapped->begin.row);
  EXPECT_GE(view.Top() + view.VisibleRowCount() - 1, wrapped->end.row);
}

}  // namespace
}  // namespace tarvo
