// The find bar's walk: from the newest match back and forth from the pane's selection, round the
// ends, and the lines counted as the rows change.
#include "core/view/find_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sjis_conv.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;
using Kind = FindStatus::Kind;

// A pane as the bar sees it: showing a match selects it, and the user may select elsewhere.
class FakePane : public IFindTarget {
 public:
  FakeRows rows;
  RowMatch selection;
  std::vector<RowMatch> shown;

  const IChatRows& FindRows() const override { return rows; }
  RowMatch FindSelection() const override { return selection; }
  void ShowMatch(const RowMatch& m) override {
    shown.push_back(m);
    selection = m;
  }
};

// "word" three times in line 0, across the wrap of rows 2 and 3, and twice in line 5; a ソ whose
// trail byte is a backslash, and one real backslash.
FakePane Chat() {
  FakePane p;
  p.rows.rows = {"word at the start\r\n",  "nothing\r\n",      "xxxxWo",  "rd wrapped\r\n",
                 Sj("ソ and \\ here\r\n"), "a word, word\r\n", "last\r\n"};
  p.selection = {{4, 6}, {4, 6}};  // the caret at the end, as a pane starts
  return p;
}

constexpr RowMatch kNewest{{8, 5}, {12, 5}};
constexpr RowMatch kSecond{{2, 5}, {6, 5}};
constexpr RowMatch kWrapped{{4, 2}, {2, 3}};
constexpr RowMatch kOldest{{0, 0}, {4, 0}};

TEST(FindWalk, TypingShowsTheNewestAndEnterWalksOlderAndNewerRoundTheEnds) {
  FakePane pane = Chat();
  FindWalk find(pane);
  EXPECT_EQ(find.SetQuery("word", {}), (FindStatus{Kind::kFound, 3}));
  struct Step {
    FindDirection direction;
    RowMatch shown;
    Kind kind;
  };
  const Step steps[] = {
      {FindDirection::kOlder, kSecond, Kind::kFound},
      {FindDirection::kOlder, kWrapped, Kind::kFound},  // a match across the rows of one line
      {FindDirection::kNewer, kSecond, Kind::kFound},
      {FindDirection::kNewer, kNewest, Kind::kFound},
      {FindDirection::kNewer, kOldest, Kind::kWrappedToOldest},
      {FindDirection::kOlder, kNewest, Kind::kWrappedToNewest},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "to " << s.shown.begin.column << "," << s.shown.begin.row);
    EXPECT_EQ(find.Next(s.direction), (FindStatus{s.kind, 3}));
    EXPECT_EQ(pane.shown.back(), s.shown);
  }
  EXPECT_EQ(pane.shown.front(), kNewest);
  EXPECT_EQ(pane.shown.size(), std::size(steps) + 1);

  // Case and width as asked: only the wrapped "Wo|rd" is upper-case, and full-width letters
  // match only when width is not told apart.
  EXPECT_EQ(find.SetQuery("Word", {.matchCase = true}), (FindStatus{Kind::kFound, 1}));
  EXPECT_EQ(pane.shown.back(), kWrapped);
  EXPECT_EQ(find.SetQuery(Sj("ｗｏｒｄ"), {}).lines, 3);
  EXPECT_EQ(find.SetQuery(Sj("ｗｏｒｄ"), {.matchWidth = true}).kind, Kind::kNoMatch);
  // The backslash is the real one, not the second byte of ソ.
  EXPECT_EQ(find.SetQuery("\\", {}), (FindStatus{Kind::kFound, 1}));
  EXPECT_EQ(pane.shown.back(), (RowMatch{{7, 4}, {8, 4}}));
}

TEST(FindWalk, TheWalkGoesOnFromWhereTheUserSelected) {
  FakePane pane = Chat();
  FindWalk find(pane);
  find.SetQuery("word", {});
  struct Case {
    const char* name;
    RowMatch selection;
    FindDirection direction;
    RowMatch shown;
    Kind kind;
  };
  const Case cases[] = {
      // A caret right at a match: newer takes it, older goes past it.
      {"caret at a match, newer", {{2, 5}, {2, 5}}, FindDirection::kNewer, kSecond, Kind::kFound},
      {"caret at a match, older", {{2, 5}, {2, 5}}, FindDirection::kOlder, kWrapped, Kind::kFound},
      // A selection made upwards counts from its earlier end.
      {"upward selection", {{3, 6}, {0, 1}}, FindDirection::kOlder, kOldest, Kind::kFound},
      {"upward selection, newer", {{3, 6}, {0, 1}}, FindDirection::kNewer, kWrapped, Kind::kFound},
      // A selection whose rows went from the top of the chat lies before every row.
      {"rows gone, newer", {{0, -3}, {4, -3}}, FindDirection::kNewer, kOldest, Kind::kFound},
      {"rows gone, older",
       {{0, -3}, {4, -3}},
       FindDirection::kOlder,
       kNewest,
       Kind::kWrappedToNewest},
      // Rows the chat no longer has (emptied and refilled) lie after every row.
      {"past the rows, older", {{0, 40}, {0, 40}}, FindDirection::kOlder, kNewest, Kind::kFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane.selection = c.selection;
    EXPECT_EQ(find.Next(c.direction).kind, c.kind);
    EXPECT_EQ(pane.shown.back(), c.shown);
  }
}

TEST(FindWalk, NoTextOrNoMatchShowsNothingAndTheCountFollowsTheRows) {
  FakePane pane = Chat();
  FindWalk find(pane);
  EXPECT_EQ(find.SetQuery("", {}), FindStatus{});
  EXPECT_EQ(find.Next(FindDirection::kOlder), FindStatus{});
  EXPECT_EQ(find.SetQuery("absent", {}), (FindStatus{Kind::kNoMatch, 0}));
  EXPECT_EQ(find.Next(FindDirection::kNewer).kind, Kind::kNoMatch);
  EXPECT_TRUE(pane.shown.empty());
  EXPECT_EQ(FindStatusText(FindStatus{}), 0u);
  // A character Shift-JIS lacks is in no line, even where a stand-in for it would be.
  EXPECT_EQ(find.SetUnmatchableQuery(), (FindStatus{Kind::kNoMatch, 0}));
  EXPECT_EQ(find.Next(FindDirection::kOlder).kind, Kind::kNoMatch);
  EXPECT_EQ(find.Recount().kind, Kind::kNoMatch);
  EXPECT_TRUE(pane.shown.empty());

  // A window opened at a match found elsewhere counts the lines but keeps its selection.
  pane.selection = kWrapped;
  EXPECT_EQ(find.SetQuery("word", {}, false), (FindStatus{Kind::kFound, 3}));
  EXPECT_TRUE(pane.shown.empty());

  // New lines are counted; a status that came round keeps saying so.
  find.Next(FindDirection::kNewer);
  find.Next(FindDirection::kNewer);
  ASSERT_EQ(find.Next(FindDirection::kNewer).kind, Kind::kWrappedToOldest);
  pane.rows.rows.insert(pane.rows.rows.end() - 1, "one more word\r\n");
  EXPECT_EQ(find.Recount(), (FindStatus{Kind::kWrappedToOldest, 4}));
  // The chat emptied: no line matches, and Enter finds none; lines that come again are found.
  pane.rows.rows = {""};
  EXPECT_EQ(find.Recount(), (FindStatus{Kind::kNoMatch, 0}));
  EXPECT_EQ(find.Next(FindDirection::kOlder).kind, Kind::kNoMatch);
  pane.rows.rows = {"word\r\n", ""};
  EXPECT_EQ(find.Recount(), (FindStatus{Kind::kFound, 1}));
  EXPECT_EQ(find.Next(FindDirection::kOlder), (FindStatus{Kind::kWrappedToNewest, 1}));
  EXPECT_EQ(pane.shown.back(), (RowMatch{{0, 0}, {4, 0}}));
}

}  // namespace
}  // namespace tarvo
