/*
 * Checks the window-free rules behind the options pages: how typed or stored values are clamped
 * and normalised, how the hidden-list and colour page models keep their items, selection and
 * colours across edits, and which fixed names, sample lines and palette entries the colour page
 * shows. Settings go through an in-memory profile and a native string table, and system colours
 * come from a fixed stub, so every expected value is exact. No test shares state with another;
 * each builds its own page, profile or model.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "core/chat/doc_services.h"
#include "core/options/color_page.h"
#include "core/options/option_rules.h"
#include "core/options/timer_settings.h"
#include "core/settings/profile.h"
#include "res/resource.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;

// Each case gives the typed text, the minutes it stands for and whether the edit must be
// rewritten: "007" is read as 7 and left alone, while "000" reads as 0, is raised to 1 and
// rewritten, and the overlong digit run is treated as past the top and becomes 60.
TEST(TimerOptions, MinutesEditStaysWithinOneToSixty) {
  struct Case {
    std::string text;
    unsigned minutes;
    bool replace;
  } cases[] = {
      {"0", 1, true},    {"", 1, true},   {"75", 60, true},
      {"60", 60, false}, {"1", 1, false}, {"007", 7, false},
      {"abc", 1, true},  {"5x", 1, true}, {"99999999999999999999", 60, true},
      {"000", 1, true},
  };
  for (const auto& c : cases) {
    MinutesEdit m = ClampMinutesEdit(c.text);
    EXPECT_EQ(m.minutes, c.minutes) << c.text;
    EXPECT_EQ(m.replace, c.replace) << c.text;
  }
}

TEST(TimerOptions, SettingsLoadWithDefaultsAndAtLeastOneMinute) {
  MemoryProfile profile;
  // With nothing stored the defaults hold: watchdog 30 minutes and off, periodic timers 2 and 5
  // minutes; the texts hold a backslash and an r as characters, not a carriage return.
  TimerSettings d = TimerSettings::Load(profile, NativeStringTable());
  EXPECT_EQ(d.watchdog.m_nMinutes, 30);
  EXPECT_FALSE(d.watchdog.m_bEnabled);
  EXPECT_EQ(d.watchdog.m_strText, "/OFF\\r");
  EXPECT_EQ(d.periodic1.m_nMinutes, 2);
  EXPECT_EQ(d.periodic1.m_strText, "/U\\r");
  EXPECT_EQ(d.periodic2.m_nMinutes, 5);
  EXPECT_EQ(d.periodic2.m_strText, "");

  // A stored 0 or a negative count is loaded as 1 minute, and the second periodic timer's enable
  // key is read as well.
  profile.WriteInt("Timer", "Watch Dog Time", 0);
  profile.WriteInt("Timer", "Periodic Time1", -5);
  profile.WriteInt("Timer", "Periodic Timer2 Enable", 1);
  TimerSettings s = TimerSettings::Load(profile, NativeStringTable());
  EXPECT_EQ(s.watchdog.m_nMinutes, 1);
  EXPECT_EQ(s.periodic1.m_nMinutes, 1);
  EXPECT_TRUE(s.ForTimer(kTimerPeriodic2).m_bEnabled);

  MemoryProfile out;
  s.Save(out);
  // Save writes nine values, and it writes the clamped watchdog minute 1 rather than the 0 that
  // was stored.
  EXPECT_EQ(out.WriteLog().size(), 9u);
  EXPECT_EQ(out.GetInt("Timer", "Watch Dog Time", 0), 1);
  EXPECT_EQ(out.GetString("Timer", "Periodic Text1", "?"), "/U\\r");
}

// The period is minutes times 60000 ms, with anything below one minute read as one: 60 gives
// 3600000, and 100000 minutes (6000000000 ms) is held at 0x7FFFFFFF.
TEST(TimerOptions, PeriodsAreWholeMinutesWithinTheTimerLimit) {
  EXPECT_EQ(TimerPeriodMs(1), 60000u);
  EXPECT_EQ(TimerPeriodMs(60), 3600000u);
  EXPECT_EQ(TimerPeriodMs(0), 60000u);
  EXPECT_EQ(TimerPeriodMs(-3), 60000u);
  EXPECT_EQ(TimerPeriodMs(100000), 0x7FFFFFFFu);  // would wrap past 32 bits otherwise
}

TEST(SendTriggerOptions, ATriggerUsedByTheSiblingIsDisabled) {
  SendTriggers page;
  page.m_bShiftSend = true;
  // Entry k tells whether the k-th trigger choice stays enabled; setting only m_bShiftSend turns
  // off entry 1, and setting all three fields turns off all three.
  EXPECT_EQ(EnabledTriggers(page), (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(EnabledTriggers(SendTriggers{}), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(EnabledTriggers(SendTriggers{true, true, true}),
            (std::array<bool, 3>{false, false, false}));
}

TEST(HiddenListOptions, KeepsSortedOrderDuplicatesAndSelection) {
  // Items come back sorted with both spellings of alice kept; the first item is selected and the
  // page starts unmodified.
  HiddenListPage page({"bob", "Alice", "carol", "alice"});
  EXPECT_EQ(page.Items(), (std::vector<std::string>{"Alice", "alice", "bob", "carol"}));
  EXPECT_EQ(page.Selection(), 0);
  EXPECT_FALSE(page.Modified());

  // Add selects the new item, here the second "bob" at index 3.
  page.Add("bob");  // added twice, stored twice
  EXPECT_EQ(page.Items(), (std::vector<std::string>{"Alice", "alice", "bob", "bob", "carol"}));
  EXPECT_EQ(page.Selection(), 3);

  page.Select(4);
  // Deleting "carol" at index 4 leaves four items, so the selection falls back to index 3.
  page.Delete();  // the last one: the new last is selected
  EXPECT_EQ(page.Selection(), 3);
  page.Select(1);
  // Deleting inside the list keeps the same index, which now holds the first "bob"; Apply then
  // returns the items and clears Modified.
  page.Delete();
  EXPECT_EQ(page.Selection(), 1);
  EXPECT_EQ(page.Apply(), (std::vector<std::string>{"Alice", "bob", "bob"}));
  EXPECT_FALSE(page.Modified());

  page.Select(-1);
  page.Delete();  // nothing selected: nothing goes, but the page counts as changed
  EXPECT_EQ(page.Items().size(), 3u);
  EXPECT_TRUE(page.Modified());

  // Deleting the only item, or a page built empty, leaves the selection at -1.
  HiddenListPage one({"x"});
  one.Delete();
  EXPECT_EQ(one.Selection(), -1);
  EXPECT_EQ(HiddenListPage({}).Selection(), -1);
}

TEST(LogPageOptions, FolderEndsInOneRealSeparator) {
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"C:\\logs", "C:\\logs\\"},
      {"C:\\logs\\", "C:\\logs\\"},
      {"C:/logs/", "C:/logs/"},
      {"C:", "C:\\"},
      {"", ""},
      {"  C:\\logs  ", "C:\\logs\\"},
      // "ソ" ends in 0x5C: it is no separator, and a backslash still follows it.
      {"C:\\\x83\x5C", "C:\\\x83\x5C\\"},
      {"C:\\\x83\x5C\\", "C:\\\x83\x5C\\"},
  };
  // A backslash is appended unless the folder already ends in a slash or backslash; blanks around
  // it are trimmed, an empty folder stays empty, and "C:" becomes "C:\".
  for (const auto& c : cases) EXPECT_EQ(LogFolderWithSeparator(c.typed), c.stored) << c.typed;
  // Only an empty pattern falls back to the default; any other pattern is kept as typed.
  EXPECT_EQ(LogNamePatternOrDefault("", "RT%y%m%d"), "RT%y%m%d");
  EXPECT_EQ(LogNamePatternOrDefault("X%d", "RT%y%m%d"), "X%d");
}

TEST(HiddenListOptions, EntryDialogChecks) {
  // Only the empty handle is refused; a single blank is not trimmed away and counts as an entry.
  EXPECT_FALSE(AcceptHandleEntry(""));
  EXPECT_TRUE(AcceptHandleEntry(" "));
  NativeStringTable strings;
  // A valid ID is accepted and upper-cased; a refused one carries the error text loaded from the
  // string table.
  IdEntryCheck ok = CheckIdEntry("abc12345", strings);
  EXPECT_TRUE(ok.accepted);
  EXPECT_EQ(ok.id, "ABC12345");
  EXPECT_TRUE(ok.error.empty());
  IdEntryCheck bad = CheckIdEntry("ab123456", strings);
  EXPECT_FALSE(bad.accepted);
  EXPECT_EQ(bad.error, strings.Load(IDS_ID_INPUT_ERROR));
  EXPECT_FALSE(bad.error.empty());
}

// Three distinct colours, so the defaults after Reset show which slots take the system text,
// window and gray colours.
class FixedColors : public ISystemColors {
 public:
  std::uint32_t WindowText() const override { return 0x010101; }
  std::uint32_t Window() const override { return 0xFEFEFE; }
  std::uint32_t GrayText() const override { return 0x808080; }
};

TEST(ColorOptions, CategoriesSamplesAndPalette) {
  const char* names[] = {"通常のﾒｯｾｰｼﾞ",   "通常のﾒｯｾｰｼﾞ背景",   "ﾕｰｻﾞｰ一覧",    "ﾕｰｻﾞｰ一覧背景",
                         "送信PAGE",       "送信PAGE背景",       "受信PAGE",     "受信PAGE背景",
                         "送信SEND",       "送信SEND背景",       "受信SEND",     "受信SEND背景",
                         "その他のﾒｯｾｰｼﾞ", "その他のﾒｯｾｰｼﾞ背景", "すべての背景", "注目の背景",
                         "リンク",         "過去ログの文字",     "未読の境目",   "時刻"};
  // The page lists the same categories in the same order as before the line kinds were one
  // table: a kind's text and background, then those that are no kind's own in the order they
  // were added, so that no stored place moves.
  ASSERT_EQ(ColorCategoryNames().size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(ColorCategoryNames()[i], Sj(names[i])) << i;
  // These two constants index the rows after the fourteen text and background pairs, 14 and 15 in
  // the names above.
  EXPECT_EQ(ColorCategoryNames()[kAllBackgroundsCategory], Sj("すべての背景"));
  EXPECT_EQ(ColorCategoryNames()[kWatchBackCategory], Sj("注目の背景"));
  const std::vector<const char*> samples[] = {
      {"(1,ﾊﾝﾄﾞﾙ)サンプルです"},
      {" JOB   CH  ID       HANDLE  (Band A)", " 123    1  ABC12345 ﾊﾝﾄﾞﾙ"},
      {"/PAGE 123", "[PAGE,ﾊﾝﾄﾞﾙ] サンプルです"},
      {"－ JOB番号123のユーザー(ABC12345)からメッセージです－", "[PAGE,ﾊﾝﾄﾞﾙ] サンプルです"},
      {"/SEND 456", "[SEND,ﾊﾝﾄﾞﾙ] サンプルです"},
      {"－DEF67890　のユーザーからのメッセージです－", "[SEND,ﾊﾝﾄﾞﾙ] サンプルです"},
      {"その他"},
  };
  ASSERT_EQ(std::size(samples), static_cast<std::size_t>(kLineKindCount));
  // An index one past the last line kind gives no sample lines.
  EXPECT_TRUE(ColorSampleLines(kLineKindCount).empty());
  for (int k = 0; k < kLineKindCount; ++k) {
    ASSERT_EQ(ColorSampleLines(k).size(), samples[k].size()) << k;
    for (std::size_t j = 0; j < samples[k].size(); ++j)
      EXPECT_EQ(ColorSampleLines(k)[j], Sj(samples[k][j])) << k << "/" << j;
  }
  EXPECT_EQ(ColorWatchSampleLine(), Sj("(1,ﾊﾝﾄﾞﾙ)注目の行です"));
  // Palette entries keep red in the low byte, so pure red is 0x0000FF and (166, 202, 240) is
  // 0xF0CAA6.
  EXPECT_EQ(kColorPalette[2], 0x0000FFu);   // red
  EXPECT_EQ(kColorPalette[13], 0xF0CAA6u);  // (166, 202, 240)
  EXPECT_EQ(kColorPalette[17], 0xFFFFFFu);
}

TEST(ColorOptions, SetCategoryColorAndDefaults) {
  FixedColors system;
  // Each slot starts at 0x100 plus its index, so any slot that a call changes shows up.
  std::array<std::uint32_t, kColorCount> start{};
  for (int i = 0; i < kColorCount; ++i) start[i] = 0x100 + i;
  ColorPageModel page(start, 0x123456);

  // Index -1 returns false and leaves every colour as it was.
  EXPECT_FALSE(page.SetCategoryColor(-1, 0xFF));  // no category selected
  EXPECT_EQ(page.Colors(), start);
  // Rgb(255, 0, 0) is stored as 0x0000FF in slot 6 only; its background in slot 7 keeps its start
  // colour.
  EXPECT_TRUE(page.SetCategoryColor(6, Rgb(255, 0, 0)));  // received PAGE text
  EXPECT_EQ(page.Colors()[6], 0x0000FFu);
  EXPECT_EQ(page.Colors()[7], start[7]);
  // The all-backgrounds category turns every odd slot white and leaves the even text slots, slot 6
  // with its new red among them, unchanged.
  EXPECT_TRUE(page.SetCategoryColor(kAllBackgroundsCategory, 0xFFFFFF));
  for (int i = 0; i < kColorCount; ++i)
    EXPECT_EQ(page.Colors()[i], i % 2 ? 0xFFFFFFu : (i == 6 ? 0x0000FFu : start[i])) << i;
  // Every background but the watched lines': they must still stand out.
  EXPECT_EQ(page.WatchBack(), 0x123456u);
  EXPECT_TRUE(page.SetCategoryColor(kWatchBackCategory, Rgb(0, 255, 255)));
  EXPECT_EQ(page.WatchBack(), 0xFFFF00u);
  // Changing the watched lines' background leaves slot 13 at the white set before.
  EXPECT_EQ(page.Colors()[13], 0xFFFFFFu);
  EXPECT_EQ(page.Link(), kDefaultLinkColor);
  EXPECT_TRUE(page.SetCategoryColor(kLinkCategory, Rgb(128, 0, 128)));
  EXPECT_EQ(page.Link(), 0x800080u);
  // The backlog's text and the unread rule are no background and keep their own colours.
  EXPECT_EQ(page.BacklogText(), kDefaultBacklogText);
  EXPECT_TRUE(page.SetCategoryColor(kBacklogTextCategory, Rgb(0, 0, 128)));
  EXPECT_TRUE(page.SetCategoryColor(kUnreadRuleCategory, Rgb(0, 128, 0)));
  // Rgb(0, 0, 128) is stored as 0x800000, with blue in the high byte.
  EXPECT_EQ(page.BacklogText(), 0x800000u);
  EXPECT_EQ(page.UnreadRule(), 0x008000u);
  EXPECT_EQ(page.WatchBack(), 0xFFFF00u);
  EXPECT_EQ(page.LineTimeText(), kDefaultLineTimeColor);
  EXPECT_TRUE(page.SetCategoryColor(kLineTimeCategory, Rgb(128, 0, 128)));
  EXPECT_EQ(page.LineTimeText(), 0x800080u);
  EXPECT_EQ(page.Link(), 0x800080u) << "the links keep theirs";

  // Reset takes the text, window and gray colours from the stub and fixed RGB values for the rest,
  // including the link, backlog, rule and time colours.
  page.Reset(system);
  std::array<std::uint32_t, kColorCount> defaults = {
      0x010101,       0xFEFEFE,       Rgb(0, 128, 0), 0xFEFEFE,       Rgb(0, 0, 255),
      0xFEFEFE,       Rgb(255, 0, 0), 0xFEFEFE,       Rgb(0, 0, 128), 0xFEFEFE,
      Rgb(128, 0, 0), 0xFEFEFE,       0x808080,       0xFEFEFE};
  EXPECT_EQ(page.Colors(), defaults);
  EXPECT_EQ(page.WatchBack(), kDefaultWatchBack);
  EXPECT_EQ(page.Link(), Rgb(0, 0, 255));
  EXPECT_EQ(page.BacklogText(), Rgb(128, 128, 128));
  EXPECT_EQ(page.UnreadRule(), Rgb(255, 0, 0));
  EXPECT_EQ(page.LineTimeText(), Rgb(0, 128, 128));
}

}  // namespace
}  // namespace tarvo
