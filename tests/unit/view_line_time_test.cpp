// The lines' times on screen: the column they take left of the text, what the panes are told to
// draw in it, the copy that takes them along, the row under the pointer for the status bar, the
// setting, and that nothing reading the text (find, the watch, a log window) ever sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logviews/log_line_kinds.h"
#include "core/logviews/log_rows.h"
#include "core/text/line_end.h"
#include "core/view/chat_find.h"
#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "core/view/line_time_settings.h"
#include "core/watch/line_watch.h"
#include "tests/support/memory_profile.h"
#include "tests/unit/chat_doc_fixture.h"
#include "tests/unit/view_fake_rows.h"

namespace tarvo {
namespace {
using testing::Sj;

constexpr LineTime At(int h, int m, int s) { return static_cast<LineTime>(h * 3600 + m * 60 + s); }
constexpr std::uint32_t kTimeColour = 0x00AA55, kDimmed = 0x777777;

// Every line is Other; row 4 belongs to the backlog.
class TimedKinds : public NoLineKinds {
 public:
  std::uint32_t LineTimeColor() const override { return kTimeColour; }
  std::optional<std::uint32_t> DimmedText(int row) const override {
    return row == 4 ? std::optional<std::uint32_t>(kDimmed) : std::nullopt;
  }
};

class LineTimeView : public ::testing::Test {
 protected:
  LineTimeView() {
    // A one-row line, a line wrapped over two rows, a line without a time, a backlog line, and
    // the empty row that waits for the next line.
    rows.rows = {"first\r\n", "wrapped-", "rest\r\n", "untimed\r\n", "past\r\n", ""};
    rows.times = {At(12, 34, 56), At(1, 2, 3), At(23, 0, 0), kNoLineTime, At(9, 8, 7), At(9, 9, 9)};
    view.OnInitialUpdate();
    view.OnSize(600, 14 * 6);
  }
  // Selects from a to b and copies, with or without the times.
  std::string Copy(TextPos a, TextPos b, bool withTimes) {
    view.SelectRange(a, b);
    return view.TakeSelection(false, nullptr, withTimes);
  }

  FakeRows rows;
  TimedKinds kinds;
  FixedWidthMeasure measure{6, 14};  // cells 6 pixels wide
  ChatViewModel view{rows, kinds, measure};
};

TEST_F(LineTimeView, ShownTimesTakeAColumnBeforeEveryRowAndTheFirstRowHoldsTheTime) {
  struct Case {
    LineTimeShow show;
    int column;  // the time, a blank, 6 pixels each
    const char* time;
  } cases[] = {
      {LineTimeShow::kMinutes, 6 * 6, "12:34"},
      {LineTimeShow::kSeconds, 9 * 6, "12:34:56"},
      {LineTimeShow::kHidden, 0, ""},
  };
  const int margin = view.LeftMargin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const ViewActions a = view.SetLineTimes(c.show);
    EXPECT_TRUE(a.invalidateAll);
    EXPECT_EQ(view.TimeColumnWidth(), c.column);
    const int text = margin + c.column;
    const RowPaint first = view.DescribeRow(0);
    EXPECT_EQ(first.time, c.time);
    EXPECT_EQ(first.band.left, margin) << "the band takes the column in, to draw it";
    EXPECT_EQ(first.textX, text);
    if (*c.time) {
      EXPECT_EQ(first.timeX, margin);
      EXPECT_EQ(first.timeColor, kTimeColour);
    }
    // The row the line wraps to is indented as far and has no time; a line without a time has
    // the blank column; the backlog's time is dimmed with its text.
    const RowPaint wrapped = view.DescribeRow(2);
    EXPECT_EQ(wrapped.time, "");
    EXPECT_EQ(wrapped.textX, text);
    EXPECT_EQ(view.DescribeRow(3).time, "");
    EXPECT_EQ(view.DescribeRow(3).textX, text);
    if (*c.time) {
      EXPECT_EQ(view.DescribeRow(4).timeColor, kDimmed);
    }
    EXPECT_EQ(view.DescribeRow(4).time, ShownLineTime(c.show, At(9, 8, 7)));
    EXPECT_EQ(view.DescribeRow(5).time, "") << "nothing was received on the waiting row yet";
    // Positions and the mouse agree with the drawing: a click on the time is the row's start,
    // and no character lies under it.
    EXPECT_EQ(view.PosToPoint({2, 1}).x, text + 2 * 6);
    EXPECT_EQ(view.HitTest({text + 2 * 6 + 1, 14 + 1}), (TextPos{2, 1}));
    EXPECT_EQ(view.NormalizePos(view.HitTest({margin + 1, 1})), (TextPos{0, 0}));
    if (*c.time) {
      EXPECT_FALSE(view.CharAt({margin + 1, 1}));
    }
    EXPECT_EQ(view.CharAt({text + 1, 1}), (TextPos{0, 0}));
  }
  // The column follows the font: measured again with it.
  view.SetLineTimes(LineTimeShow::kMinutes);
  FixedWidthMeasure wide{10, 20};
  ChatViewModel other{rows, kinds, wide};
  other.SetLineTimes(LineTimeShow::kMinutes);
  EXPECT_EQ(other.TimeColumnWidth(), 6 * 10);
  EXPECT_TRUE(view.SetLineTimes(LineTimeShow::kMinutes).invalidate.empty()) << "no change";
}

TEST_F(LineTimeView, TheRowUnderThePointerIsFoundAnywhereInItsBand) {
  view.SetLineTimes(LineTimeShow::kHidden);
  const int margin = view.LeftMargin();
  EXPECT_EQ(view.RowAt({margin, 14 * 2 + 3}), 2);
  EXPECT_EQ(view.RowAt({590, 3}), 0) << "right of the text";
  EXPECT_EQ(view.RowAt({margin - 1, 3}), std::nullopt) << "in the margin";
  EXPECT_EQ(view.RowLineTime(*view.RowAt({margin, 14 * 5 + 3})), kNoLineTime) << "waiting row";
  rows.rows.resize(3);
  EXPECT_EQ(view.RowAt({margin + 5, 14 * 4 + 3}), std::nullopt) << "below the last row";
  EXPECT_EQ(rows.GetLineTime(*view.RowAt({margin, 14 * 2 + 3})), At(1, 2, 3));
}

TEST_F(LineTimeView, CopyWithTheTimesPutsEachLinesTimeBeforeItsText) {
  struct Case {
    const char* what;
    LineTimeShow show;
    TextPos a, b;
    const char* plain;
    const char* timed;
  } cases[] = {
      {"inside one line", LineTimeShow::kMinutes, {1, 0}, {3, 0}, "ir", "12:34 ir"},
      {"hidden times copy with seconds",
       LineTimeShow::kHidden,
       {0, 0},
       {5, 0},
       "first",
       "12:34:56 first"},
      {"a wrapped line's time once, a line without one none",
       LineTimeShow::kSeconds,
       {0, 0},
       {3, 3},
       "first\r\nwrapped-rest\r\nunt",
       "12:34:56 first\r\n01:02:03 wrapped-rest\r\nunt"},
      {"the end of a line still takes its time",
       LineTimeShow::kMinutes,
       {3, 1},
       {2, 2},
       "pped-re",
       "01:02 pped-re"},
      {"a bare line end takes none",
       LineTimeShow::kMinutes,
       {5, 0},
       {4, 2},
       "\r\nwrapped-rest",
       "\r\n01:02 wrapped-rest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.SetLineTimes(c.show);
    EXPECT_EQ(Copy(c.a, c.b, false), c.plain);
    EXPECT_EQ(Copy(c.a, c.b, true), c.timed);
  }
}

TEST(LineTimeSettings, StoredChoiceRoundTripsAndOddValuesHideTheTimes) {
  MemoryProfile profile;
  EXPECT_EQ(LineTimeSettings::Load(profile).show, LineTimeShow::kHidden);
  for (LineTimeShow how : {LineTimeShow::kMinutes, LineTimeShow::kSeconds, LineTimeShow::kHidden}) {
    LineTimeSettings{how}.Save(profile);
    EXPECT_EQ(profile.GetInt("Display", "Line Time", -1), static_cast<int>(how));
    EXPECT_EQ(LineTimeSettings::Load(profile).show, how);
  }
  for (int odd : {-1, 3, 1000}) {
    profile.WriteInt("Display", "Line Time", odd);
    EXPECT_EQ(LineTimeSettings::Load(profile).show, LineTimeShow::kHidden) << odd;
  }
}

TEST(LineTimeSettings, TheTextsOfATime) {
  testing::NativeStringTable strings;
  EXPECT_EQ(ShownLineTime(LineTimeShow::kMinutes, At(7, 5, 9)), "07:05");
  EXPECT_EQ(ShownLineTime(LineTimeShow::kSeconds, At(7, 5, 9)), "07:05:09");
  EXPECT_EQ(ShownLineTime(LineTimeShow::kHidden, At(7, 5, 9)), "");
  EXPECT_EQ(ShownLineTime(LineTimeShow::kSeconds, kNoLineTime), "");
  EXPECT_EQ(CopiedLineTime(LineTimeShow::kHidden, At(7, 5, 9)), "07:05:09");
  EXPECT_EQ(CopiedLineTime(LineTimeShow::kMinutes, kNoLineTime), "");
  EXPECT_EQ(LineTimeStatusText(strings, At(23, 59, 0)), Sj("23:59:00 の発言"));
  EXPECT_EQ(LineTimeStatusText(strings, kNoLineTime), "");
}

WatchSettings Words(std::vector<std::string> words) {
  WatchSettings s;
  s.words = std::move(words);
  s.wordsSet = true;
  s.privateMessages = false;
  return s;
}

// The time is never in the rows' text: a text that only the time holds is found nowhere and
// marks nothing, in the chat as received and in a log window over a log written with times.
TEST(LineTimeText, FindAndWatchWordsNeverMatchInsideTheTime) {
  DocFixture f;
  std::unique_ptr<CTarvoDoc> doc = f.MakeDoc();
  LineWatch watch(doc->Recognizer(), f.clock, Words({"12:34", "hello"}));
  doc->Connect({.judge = &watch});
  LocalTime t;
  t.hour = 12;
  t.minute = 34;
  t.second = 56;
  f.clock.Set(t);
  std::string chat = "(1,aki)good morning\r\n(2,ken)hello\r\n";
  doc->ReceiveText(chat);
  const DocChatSource source(*doc);
  ASSERT_EQ(source.GetLineTime(0), At(12, 34, 56));
  const TextMatcher time("12:34", {}), colon(":5", {}), word("hello", {});
  EXPECT_EQ(CountMatchingLines(source, time), 0);
  EXPECT_EQ(CountMatchingLines(source, colon), 0);
  EXPECT_EQ(CountMatchingLines(source, word), 1);
  EXPECT_EQ(FindInLine(source, word, 1, 0), (RowMatch{{7, 1}, {12, 1}})) << "counted in the text";
  EXPECT_FALSE(doc->IsMarked(0));
  EXPECT_TRUE(doc->IsMarked(1));

  MemoryReadFile file("12:34:56\t(1,aki)good morning\r\n12:34:57\t(2,ken)hello\r\n");
  LogRows rows;
  LoadLogRows(file, 0, rows);
  LogLineKinds kinds(*doc);
  kinds.MarkRows(rows, watch.Settings());
  EXPECT_EQ(CountMatchingLines(rows, time), 0);
  EXPECT_EQ(FindInLine(rows, word, 1, 0), (RowMatch{{7, 1}, {12, 1}}));
  EXPECT_FALSE(kinds.MarkedBack(0));
  EXPECT_TRUE(kinds.MarkedBack(1));
  // The log's lines are recognised without their times, as the chat's were.
  EXPECT_EQ(kinds.ClassifyLine(WithoutLineEnd(rows.GetRow(1))), LineKind::Talk);
}

}  // namespace
}  // namespace tarvo
