// The chat's text as a screen reader walks it: the boundaries of characters, words (a change of
// script starts one in Japanese) and lines, a range enclosing its unit and moving by units, its
// text, and the places of the pane's rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/view/text_range.h"
#include "tests/unit/chat_doc_fixture.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

// Line 0 "Hello, world"; line 1 wrapped over rows 1 and 2: "ab", hiragana, katakana, kanji, a
// blank and "end" (bytes 0, 2, 10, 18, 22, 23); line 2 empty; line 3 "last", not finished.
FakeRows Rows() {
  FakeRows rows;
  rows.rows = {"Hello, world\r\n", "ab" + Sj("ひらがなカタカナ"), Sj("漢字") + " end\r\n", "\r\n",
               "last"};
  return rows;
}

std::vector<TextPoint> Walk(const LineText& text, TextPoint from, TextUnit unit, bool forward) {
  std::vector<TextPoint> out;
  for (std::optional<TextPoint> p = from;;) {
    p = forward ? text.Next(*p, unit) : text.Previous(*p, unit);
    if (!p) return out;
    out.push_back(*p);
  }
}

TEST(TextRange, BoundariesOfCharactersWordsAndLines) {
  const FakeRows rows = Rows();
  const LineText text(rows);
  ASSERT_EQ(text.LineCount(), 4);
  const TextPoint end{3, 4};
  EXPECT_EQ(text.End(), end);

  const std::vector<TextPoint> words = {{0, 5},  {0, 7},  {1, 0}, {1, 2}, {1, 10},
                                        {1, 18}, {1, 23}, {2, 0}, {3, 0}, end};
  EXPECT_EQ(Walk(text, {}, TextUnit::Word, true), words);
  std::vector<TextPoint> back(words.rbegin() + 1, words.rend());
  back.push_back({0, 0});
  EXPECT_EQ(Walk(text, end, TextUnit::Word, false), back);
  EXPECT_EQ(Walk(text, {}, TextUnit::Line, true),
            (std::vector<TextPoint>{{1, 0}, {2, 0}, {3, 0}, end}));

  struct Case {
    TextPoint from;
    TextUnit unit;
    std::optional<TextPoint> next, previous;
  };
  const Case cases[] = {
      // The line end is one character between the lines.
      {{0, 12}, TextUnit::Character, TextPoint{1, 0}, TextPoint{0, 11}},
      {{1, 0}, TextUnit::Character, TextPoint{1, 1}, TextPoint{0, 12}},
      {{1, 2}, TextUnit::Character, TextPoint{1, 4}, TextPoint{1, 1}},  // a double-byte one
      {{1, 5}, TextUnit::Line, TextPoint{2, 0}, TextPoint{1, 0}},
      {{3, 1}, TextUnit::Line, end, TextPoint{3, 0}},
      {{1, 5}, TextUnit::Paragraph, TextPoint{2, 0}, TextPoint{1, 0}},
      {{1, 5}, TextUnit::Format, TextPoint{1, 10}, TextPoint{1, 2}},
      {{1, 5}, TextUnit::Page, end, TextPoint{0, 0}},
      {end, TextUnit::Character, std::nullopt, TextPoint{3, 3}},
      {{0, 0}, TextUnit::Document, end, std::nullopt},
  };
  for (const Case& c : cases) {
    const int unit = static_cast<int>(c.unit);
    EXPECT_EQ(text.Next(c.from, c.unit), c.next)
        << c.from.line << "," << c.from.offset << " " << unit;
    EXPECT_EQ(text.Previous(c.from, c.unit), c.previous)
        << c.from.line << "," << c.from.offset << " " << unit;
  }
}

TEST(TextRange, ExpandingMovingAndReading) {
  const FakeRows rows = Rows();
  const LineText text(rows);
  const TextPoint end{3, 4};
  struct Expand {
    TextPoint at;
    TextUnit unit;
    TextSpan expected;
  };
  const Expand expands[] = {
      {{1, 5}, TextUnit::Word, {{1, 2}, {1, 10}}},
      {{0, 6}, TextUnit::Word, {{0, 5}, {0, 7}}},  // the blank after a word is the word's
      {{1, 5}, TextUnit::Line, {{1, 0}, {2, 0}}},  // with its line end
      {{1, 5}, TextUnit::Character, {{1, 4}, {1, 6}}},
      {end, TextUnit::Line, {{3, 0}, end}},  // at the very end, the last line
      {{2, 0}, TextUnit::Document, {{0, 0}, end}},
  };
  for (const Expand& e : expands)
    EXPECT_EQ(text.Enclosing({e.at, e.at}, e.unit), e.expected)
        << e.at.line << "," << e.at.offset << " " << static_cast<int>(e.unit);

  struct Move {
    TextSpan range;
    TextUnit unit;
    int count;
    TextSpan expected;
    int moved;
  };
  const Move moves[] = {
      {{{0, 3}, {0, 3}}, TextUnit::Line, 1, {{1, 0}, {1, 0}}, 1},
      // Moving by lines stops on the last line, never after it.
      {{{0, 3}, {0, 3}}, TextUnit::Line, 10, {{3, 0}, {3, 0}}, 3},
      {{{1, 2}, {1, 10}}, TextUnit::Word, 2, {{1, 18}, {1, 23}}, 2},  // the blank goes along
      {{{1, 2}, {1, 10}}, TextUnit::Word, -1, {{1, 0}, {1, 2}}, -1},
      {{{1, 0}, {2, 0}}, TextUnit::Line, -5, {{0, 0}, {1, 0}}, -1},
      // A place moving by characters may stand after the last one.
      {{{3, 3}, {3, 3}}, TextUnit::Character, 5, {end, end}, 1},
      {{{0, 0}, {0, 0}}, TextUnit::Character, 0, {{0, 0}, {0, 0}}, 0},
  };
  for (const Move& m : moves) {
    TextSpan range = m.range;
    EXPECT_EQ(text.Move(range, m.unit, m.count), m.moved) << static_cast<int>(m.unit) << m.count;
    EXPECT_EQ(range, m.expected) << static_cast<int>(m.unit) << " " << m.count;
  }

  TextPoint p{0, 10};
  EXPECT_EQ(text.MoveEndpoint(p, TextUnit::Character, 3), 3);
  EXPECT_EQ(p, (TextPoint{1, 0}));
  p = {};
  EXPECT_EQ(text.MoveEndpoint(p, TextUnit::Word, -2), 0);

  EXPECT_EQ(text.Text({{0, 7}, {1, 4}}), "world\r\nab" + Sj("ひ"));
  EXPECT_EQ(text.Text({{}, end}),
            "Hello, world\r\nab" + Sj("ひらがなカタカナ漢字") + " end\r\n\r\nlast");
  EXPECT_EQ(text.Text({{1, 4}, {1, 2}}), "") << "a range turned round holds nothing";
}

TEST(TextRange, PlacesOfThePanesRowsAndOfAnEmptyPane) {
  const FakeRows rows = Rows();
  const LineText text(rows);
  struct Case {
    TextPos pos;
    TextPoint point;
  };
  const Case cases[] = {
      {{3, 0}, {0, 3}},  {{4, 2}, {1, 22}},  // the second row of a wrapped line
      {{0, 2}, {1, 18}},                     // where the first row ends and the second begins
      {{0, 3}, {2, 0}},  {{4, 4}, {3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.PointOf(c.pos), c.point) << c.pos.row << "," << c.pos.column;
    EXPECT_EQ(text.PosOf(c.point), c.pos) << c.point.line << "," << c.point.offset;
  }
  EXPECT_EQ(text.PointOf({0, 9}), text.End()) << "past the rows";
  EXPECT_EQ(text.Clamp({1, 3}), (TextPoint{1, 2})) << "inside a double-byte character";
  EXPECT_EQ(text.Clamp({9, 9}), text.End());
  EXPECT_EQ(text.Clamp({-1, 5}), text.Start());

  // The row where the next received line will begin is no line.
  FakeRows received;
  received.rows = {"one\r\n", ""};
  EXPECT_EQ(LineText(received).End(), (TextPoint{0, 3}));

  const FakeRows none;
  const LineText empty(none);
  EXPECT_EQ(empty.End(), empty.Start());
  EXPECT_EQ(empty.Next({}, TextUnit::Character), std::nullopt);
  TextSpan range;
  EXPECT_EQ(empty.Move(range, TextUnit::Line, 1), 0);
  EXPECT_EQ(empty.Enclosing(range, TextUnit::Line), (TextSpan{}));
  EXPECT_EQ(empty.Text({{}, {5, 5}}), "");
  EXPECT_EQ(empty.PosOf({2, 2}), (TextPos{}));
}

}  // namespace
}  // namespace tarvo
