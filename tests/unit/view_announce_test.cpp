// New chat lines told to a screen reader: the pacing of the announcements, which lines the
// setting announces, the setting kept in the profile, and the complete lines found from the
// document's hints.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/view/announce_pacer.h"
#include "core/view/announce_settings.h"
#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "core/view/new_line_feed.h"
#include "core/watch/line_watch.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

// Lines added at their milliseconds, the window looking every millisecond (the most a timer can
// split a burst): each announcement made, as "time:text".
std::vector<std::string> Announcements(const std::multimap<int, std::string>& lines, int until) {
  FixedClock clock;
  AnnouncePacer pacer(clock);
  testing::NativeStringTable strings;
  std::vector<std::string> out;
  for (int t = 0; t <= until; ++t) {
    clock.SetSteady(t);
    const auto [from, to] = lines.equal_range(t);
    for (auto it = from; it != to; ++it) pacer.Add(it->second);
    if (const std::optional<Announcement> a = pacer.TakeDue())
      out.push_back(std::to_string(t) + ":" + testing::Utf8(AnnouncementText(*a, strings)));
  }
  return out;
}

// n lines, one every `every` milliseconds from `from` on.
std::multimap<int, std::string> Burst(int n, int from = 0, int every = 1) {
  std::multimap<int, std::string> lines;
  for (int i = 0; i < n; ++i) lines.emplace(from + i * every, "line" + std::to_string(i));
  return lines;
}

TEST(AnnouncePacer, ALineIsReadOutAndABurstIsSummedUp) {
  std::multimap<int, std::string> burstThenOne = Burst(200);
  burstThenOne.emplace(2000, "after the quiet");
  struct Case {
    const char* what;
    std::multimap<int, std::string> lines;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"one line", {{0, "hello"}}, {"100:hello"}},
      {"two lines close together", {{0, "a"}, {30, "b"}}, {"130:a\r\nb"}},
      {"as many as are read out", {{0, "a"}, {1, "b"}, {2, "c"}}, {"102:a\r\nb\r\nc"}},
      {"one more is summed up", {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}}, {"103:新しい行 4"}},
      {"a burst of 200", Burst(200), {"299:新しい行 200"}},
      {"a quiet gap, then one line again",
       burstThenOne,
       {"299:新しい行 200", "2100:after the quiet"}},
      {"a line soon after an announcement waits its turn",
       {{0, "a"}, {150, "b"}},
       {"100:a", "600:b"}},
      {"lines apart are read out one by one", {{0, "a"}, {1000, "b"}}, {"100:a", "1100:b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Announcements(c.lines, 3000), c.expected) << c.what;
}

TEST(AnnouncePacer, AFloodIsToldOfTwiceASecondAndEveryLineCounts) {
  // 600 lines over six seconds, every 10 ms.
  FixedClock clock;
  AnnouncePacer pacer(clock);
  std::vector<std::int64_t> times;
  int counted = 0;
  for (int t = 0; t <= 7000; ++t) {
    clock.SetSteady(t);
    if (t % 10 == 0 && t < 6000) pacer.Add("flood");
    if (const std::optional<Announcement> a = pacer.TakeDue()) {
      times.push_back(t);
      counted += a->count;
      EXPECT_TRUE(a->lines.empty()) << t;
    }
  }
  EXPECT_EQ(counted, 600);
  ASSERT_GE(times.size(), 10u);
  EXPECT_LE(times.size(), 13u);
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1], AnnouncePacer::kGapMs) << i;
}

TEST(AnnouncePacer, TheTimerIsToldWhenToLookAgain) {
  FixedClock clock;
  AnnouncePacer pacer(clock);
  EXPECT_EQ(pacer.MsUntilDue(), std::nullopt);
  pacer.Add("a");
  EXPECT_EQ(pacer.MsUntilDue(), AnnouncePacer::kQuietMs);
  clock.SetSteady(40);
  EXPECT_FALSE(pacer.IsDue());
  EXPECT_EQ(pacer.TakeDue(), std::nullopt);
  EXPECT_EQ(pacer.MsUntilDue(), AnnouncePacer::kQuietMs - 40);
  clock.SetSteady(AnnouncePacer::kQuietMs + 5);
  EXPECT_EQ(pacer.MsUntilDue(), 0);
  EXPECT_EQ(pacer.TakeDue(), (Announcement{{"a"}, 1}));
  EXPECT_EQ(pacer.MsUntilDue(), std::nullopt);

  pacer.Add("b");
  pacer.Clear();
  EXPECT_EQ(pacer.MsUntilDue(), std::nullopt);
  clock.SetSteady(5000);
  EXPECT_EQ(pacer.TakeDue(), std::nullopt);
}

TEST(AnnounceSettings, WhichLinesEachChoiceAnnounces) {
  const LineKind kinds[] = {LineKind::Talk,         LineKind::User,     LineKind::SentPage,
                            LineKind::ReceivedPage, LineKind::SentSend, LineKind::ReceivedSend,
                            LineKind::Other};
  for (LineKind kind : kinds) {
    const bool forUser = kind == LineKind::ReceivedPage || kind == LineKind::ReceivedSend;
    const int k = static_cast<int>(kind);
    EXPECT_TRUE(IsAnnounced(AnnounceLines::kAll, kind, false)) << k;
    EXPECT_EQ(IsAnnounced(AnnounceLines::kForUser, kind, false), forUser) << k;
    EXPECT_TRUE(IsAnnounced(AnnounceLines::kForUser, kind, true)) << k << " watched";
    EXPECT_FALSE(IsAnnounced(AnnounceLines::kOff, kind, true)) << k;
  }
}

TEST(AnnounceSettings, MissingOrStrangeValuesFallBackAndSavedOnesReadBack) {
  EXPECT_EQ(AnnounceSettings::Load(MemoryProfile{}).lines, AnnounceLines::kForUser);
  for (int stored : {-1, 3, 99}) {
    MemoryProfile profile;
    profile.WriteInt("Display", "Announce Lines", stored);
    EXPECT_EQ(AnnounceSettings::Load(profile).lines, AnnounceLines::kForUser) << stored;
  }
  MemoryProfile text;
  text.WriteString("Display", "Announce Lines", "all");
  EXPECT_EQ(AnnounceSettings::Load(text).lines, AnnounceLines::kForUser);

  for (AnnounceLines lines : {AnnounceLines::kAll, AnnounceLines::kForUser, AnnounceLines::kOff}) {
    MemoryProfile profile;
    AnnounceSettings{lines}.Save(profile);
    EXPECT_EQ(profile.GetInt("Display", "Announce Lines", -1), static_cast<int>(lines));
    EXPECT_EQ(AnnounceSettings::Load(profile), AnnounceSettings{lines});
  }
}

// A document with a feed listening to its hints.
struct FedDoc {
  explicit FedDoc(int maxRows = 3000) : doc(f.MakeDoc(maxRows)) { doc->AddObserver(&observer); }
  // The unfinished rest stays in the buffer, as it does in the program.
  void Receive(const std::string& text) {
    buffer += text;
    doc->ReceiveText(buffer);
  }

  struct Forward : IDocObserver {
    explicit Forward(NewLineFeed& to) : feed(to) {}
    void OnDocUpdate(int hint) override { feed.OnUpdate(hint); }
    NewLineFeed& feed;
  };
  DocFixture f;
  std::unique_ptr<CTarvoDoc> doc;
  std::string buffer;
  DocChatSource source{*doc};
  NewLineFeed feed{source};
  Forward observer{feed};
};

TEST(NewLineFeed, ALineCountsOnceItHasItsEnd) {
  FedDoc d;
  d.Receive("one\r\ntw");
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{0, 0}}));
  d.Receive("o\r\n" + std::string(170, 'x'));
  d.Receive("\r\n");
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{1, 1}, {2, 4}}));
  EXPECT_FALSE(d.feed.HasCompleted());

  // The program's own lines go in above the unfinished line.
  d.Receive("unfinished");
  std::string own = "own\r\n";
  d.doc->InsertLines(own);
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{5, 5}}));
  d.Receive(" now\r\n");
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{6, 6}}));

  // When the rows are replaced as a whole (a new document) the lines not taken yet go with
  // them; the unfinished line, still in the receive buffer, counts once it ends.
  d.Receive("waiting\r\nhalf");
  d.doc->DeleteContents();
  EXPECT_FALSE(d.feed.HasCompleted());
  d.Receive(" done\r\n");
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{0, 0}}));
}

TEST(NewLineFeed, LinesWaitingFollowTheirRowsOutOfAFullStore) {
  FedDoc d(5);
  // Rows a, b, b, c and the empty row where the next line begins.
  d.Receive("a\r\n" + std::string(100, 'b') + "\r\nc\r\n");
  d.Receive("d\r\ne\r\n");  // a and the first row of b leave
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(d.doc->GetRow(0), std::string(20, 'b') + "\r\n");

  // Lines nobody took leave with their rows: only those still held wait.
  for (int i = 0; i < 20; ++i) d.Receive("more\r\n");
  EXPECT_EQ(d.feed.TakeCompleted(), (std::vector<RowSpan>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(NewLineFeed, TheSettingChoosesTheLinesOfferedWithTheirWatchMarks) {
  const std::string lines[] = {
      "(1,abc)hello",
      Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"),
      Sj("[PAGE,ﾊﾝﾄﾞﾙ] 会議は三時から"),  // the received PAGE's message
      "(2,def)taro, are you there?",      // a watched line
      "(3,ghi)bye",
  };
  struct Case {
    AnnounceLines which;
    std::vector<int> offered;
  };
  const Case cases[] = {
      {AnnounceLines::kAll, {0, 1, 2, 3, 4}},
      {AnnounceLines::kForUser, {1, 2, 3}},
      {AnnounceLines::kOff, {}},
  };
  for (const Case& c : cases) {
    FedDoc d;
    WatchSettings words;
    words.words = {"taro"};
    words.wordsSet = true;
    LineWatch watch(d.doc->Recognizer(), d.f.clock, words);
    d.doc->Connect({.judge = &watch});
    FixedWidthMeasure measure(6, 14);
    ChatViewModel view(d.source, d.source, measure);
    AnnouncePacer pacer(d.f.clock);
    // The lines come a second apart, each offered from the window's timer after it came.
    std::vector<std::string> told;
    for (int i = 0; i < 5; ++i) {
      d.Receive(lines[i] + "\r\n");
      d.feed.OfferTo(pacer, c.which, view, d.source);
      EXPECT_FALSE(d.feed.HasCompleted());
      d.f.clock.SetSteady((i + 1) * 1000);
      if (const std::optional<Announcement> a = pacer.TakeDue()) {
        ASSERT_EQ(a->lines.size(), 1u);
        told.push_back(a->lines[0]);
      }
    }
    std::vector<std::string> expected;
    for (int i : c.offered) expected.push_back(lines[i]);
    EXPECT_EQ(told, expected) << static_cast<int>(c.which);
  }
}

}  // namespace
}  // namespace tarvo
