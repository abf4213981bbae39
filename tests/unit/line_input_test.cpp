#include "core/input/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

// A list control that follows the history only through the edits it is given, as the combo box
// of the input bar does.
struct MirrorList {
  std::vector<std::string> items;
  void Apply(const InputHistory::Edit& e, const std::string& line) {
    if (e.removeIndex >= 0) items.erase(items.begin() + e.removeIndex);
    if (e.inserted) items.insert(items.begin(), line);
    while (items.size() > e.keep) items.pop_back();
  }
};

TEST(LineInputHistory, MostRecentFirstWithoutDuplicatesAndBounded) {
  InputHistory h;
  MirrorList list;
  auto record = [&](const std::string& line) { list.Apply(h.Record(line), line); };
  const std::string kana = Sj("こんにちは");
  struct Step {
    std::string line;
    std::vector<std::string> expected;
  } steps[] = {
      {"a", {"a"}},
      {kana, {kana, "a"}},
      {"b", {"b", kana, "a"}},
      {kana, {kana, "b", "a"}},      // a repeated line moves to the top
      {"", {kana, "b", "a"}},        // an empty line is not recorded
      {"A", {"A", kana, "b", "a"}},  // compared byte for byte: case matters
      {"a ", {"a ", "A", kana, "b", "a"}},
      {"a", {"a", "a ", "A", kana, "b"}},
  };
  for (const auto& s : steps) {
    record(s.line);
    EXPECT_EQ(h.Entries(), s.expected) << "after \"" << s.line << "\"";
    EXPECT_EQ(list.items, h.Entries()) << "after \"" << s.line << "\"";
  }
}

TEST(LineInputHistory, FortyFirstDistinctLinePushesOutTheOldest) {
  InputHistory h;
  MirrorList list;
  for (int i = 0; i < 41; ++i) {
    std::string line = "line " + std::to_string(i);
    list.Apply(h.Record(line), line);
  }
  ASSERT_EQ(h.Entries().size(), InputHistory::kMaxEntries);
  EXPECT_EQ(h.Entries().front(), "line 40");
  EXPECT_EQ(h.Entries().back(), "line 1");
  EXPECT_EQ(list.items, h.Entries());
  // At the limit, repeating an old line moves it without dropping anything.
  list.Apply(h.Record("line 1"), "line 1");
  EXPECT_EQ(h.Entries().size(), InputHistory::kMaxEntries);
  EXPECT_EQ(h.Entries().front(), "line 1");
  EXPECT_EQ(h.Entries().back(), "line 2");
  EXPECT_EQ(list.items, h.Entries());
}

TEST(LineInputTemporary, InsertTwiceReturnsToTheFirstLineExactly) {
  LineInputModel m;
  const InputBuffer first{Sj("書きかけ"), {2, 6}};
  InputBuffer shown = m.SwapTemporary(first);
  EXPECT_TRUE(m.IsTemporary());
  EXPECT_EQ(shown, InputBuffer{});  // the temporary line starts empty
  shown = m.SwapTemporary(InputBuffer{"reply", {5, 5}});
  EXPECT_FALSE(m.IsTemporary());
  EXPECT_EQ(shown, first);
  // The temporary line kept its own text and selection too.
  shown = m.SwapTemporary(first);
  EXPECT_EQ(shown, (InputBuffer{"reply", {5, 5}}));
}

TEST(LineInputTemporary, SendingTheTemporaryLineBringsThePutAsideLineBack) {
  LineInputModel m;
  const InputBuffer aside{"half written", {4, 12}};
  m.SwapTemporary(aside);
  LineInputModel::Taken t = m.TakeLine("quick reply");
  EXPECT_EQ(t.line, "quick reply");
  EXPECT_TRUE(t.restore);
  EXPECT_EQ(t.shown, aside);
  EXPECT_FALSE(m.IsTemporary());
  EXPECT_EQ(m.History().Entries(), std::vector<std::string>{"quick reply"});
  // The sent temporary line does not come back: the next Insert shows an empty line.
  EXPECT_EQ(m.SwapTemporary(aside), InputBuffer{});

  // An ordinary line leaves the input line empty; nothing is restored.
  LineInputModel plain;
  t = plain.TakeLine("hello");
  EXPECT_FALSE(t.restore);
  EXPECT_FALSE(plain.IsTemporary());
  // An empty line (Enter on nothing) changes neither the history nor the buffers.
  t = plain.TakeLine("");
  EXPECT_FALSE(t.history.inserted);
  EXPECT_EQ(plain.History().Entries(), std::vector<std::string>{"hello"});
}

TEST(LineInput, SelectAllOnlyWhenSomethingIsLeftUnselected) {
  struct Case {
    int length;
    EditSelection sel;
    bool enabled;
  } cases[] = {
      {0, {0, 0}, false},  // empty line
      {5, {0, 5}, false},  // all selected
      {5, {5, 0}, false},  // all selected, backwards
      {5, {0, 4}, true},  {5, {1, 5}, true}, {5, {2, 2}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanSelectAll(c.length, c.sel), c.enabled)
        << c.length << " " << c.sel.start << "-" << c.sel.end;
}

}  // namespace
}  // namespace tarvo
