/*
 * Tests the PAGE and SEND partner lists on one shared fixture: an in-memory profile for settings,
 * a string table, a command-format ini file and a fake ID registry with a preset picker handle for
 * KEP00001. PAGE partners carry a JOB and an ID, SEND partners an ID with JOB 0, and listing a
 * partner again moves its entry to the end. While a list window is open, removals and moves only
 * mark entries so the rows stay valid; Close compacts them and writes the window settings to the
 * profile. Command formats expand %j, %i and %h into the text a pick returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/lists/partner_list.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/fake_id_registry.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;

// "JOB/ID/handle" of each live entry.
std::string Keys(const PartnerList& list) {
  std::string s;
  for (const PartnerEntry& e : list.LiveEntries())
    s += std::to_string(e.job) + "/" + e.id + "/" + e.handle + " ";
  return s;
}

class PartnerListTest : public ::testing::Test {
 protected:
  MemoryProfile profile;
  NativeStringTable strings;
  IniFile fmt;
  FakeRegistry registry;
  // The fake registry answers this handle for KEP00001, which the Quillon-handle column shows
  // instead of the stored one while the picker runs.
  PartnerListTest() { registry.handles["KEP00001"] = "kept"; }
};

TEST_F(PartnerListTest, SettingsAndCommandFormatsWithTheirDefaults) {
  {
    PageList page(profile, strings, fmt, registry);
    SendList send(profile, strings, fmt, registry);
    const PartnerSettings& p = page.Settings();
    const PartnerSettings& s = send.Settings();
    // Defaults: only PAGE sends with a top space, both prefixes name their kind and both suffixes
    // are empty.
    EXPECT_EQ(std::vector<int>({p.topSpaceSend, p.shiftSend, p.ctrlSend, p.autoSetting}),
              std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({s.topSpaceSend, s.shiftSend, s.ctrlSend, s.autoSetting}),
              std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(p.prefix, "[PAGE,*] ");
    EXPECT_EQ(s.prefix, "[SEND,*] ");
    EXPECT_EQ(p.suffix, "");
    EXPECT_EQ(s.suffix, "");
    EXPECT_EQ(page.CommandFormat(), "/PAGE %j");
    EXPECT_EQ(send.CommandFormat(), "/SEND %i");
    // Settings() hands out a writable reference, so this change reaches SaveSettings below.
    send.Settings().ctrlSend = 1;
    page.SaveSettings();
    send.SaveSettings();
  }
  // Written back, and read again.
  EXPECT_EQ(profile.GetInt("Send Settings", "Ctrl Send", 0), 1);
  EXPECT_EQ(profile.GetString("Page Settings", "Prefix", ""), "[PAGE,*] ");
  // An empty suffix is still written as its own key.
  EXPECT_TRUE(profile.Has("Page Settings", "Suffix"));
  // The lowercase key and the blanks around the equals sign still yield "/SE %i", so the parse
  // tolerates both.
  IniFile custom = IniFile::Parse("[Command Format]\r\nPage=/P %j %h\r\nsend = /SE %i\r\n");
  PageList page(profile, strings, custom, registry);
  SendList send(profile, strings, custom, registry);
  EXPECT_EQ(send.Settings().ctrlSend, 1);
  EXPECT_EQ(page.CommandFormat(), "/P %j %h");
  EXPECT_EQ(send.CommandFormat(), "/SE %i");
}

TEST(PartnerCommand, Expansion) {
  struct Case {
    const char* format;
    bool hasJob;
    const char* out;
  } cases[] = {
      {"/PAGE %j", true, "/PAGE 12"}, {"/PAGE %J %I %H", true, "/PAGE 12 ABC12345 hn"},
      {"100%% %x%", true, "100% "},   {"/SEND %i %j", false, "/SEND ABC12345 "},
      {"%h%%j", false, "hn%j"},
  };
  // The arguments are hasJob, JOB, ID and handle. Letters match in either case; "%%" gives one
  // "%", an unknown letter and a trailing "%" vanish, and without a JOB "%j" expands to nothing.
  for (const auto& c : cases)
    EXPECT_EQ(ExpandPartnerCommand(c.format, c.hasJob, "12", "ABC12345", "hn"), c.out) << c.format;
  // A received handle keeps its backslash but loses its control bytes: the command it goes into
  // is not escape-expanded, and it cannot be ended early.
  EXPECT_EQ(ExpandPartnerCommand("/P %j %h", true, "1", "i", "a\\r\rb\n"), "/P 1 a\\rb");
  // "%" followed by a double-byte character drops the whole character.
  EXPECT_EQ(ExpandPartnerCommand(Sj("a%あb"), true, "1", "i", "h"), "ab");
}

TEST_F(PartnerListTest, AddingAListedPartnerMovesItAndKeepsTheOldHandle) {
  PageList page(profile, strings, fmt, registry);
  page.AddPartner(12, "AAA00001", "?");
  page.AddPartner(13, "BBB00002", "bee");
  page.AddPartner(14, "CCC00003", "sea");
  page.AddPartner(12, "AAA00001", "new");  // same JOB and ID
  page.AddPartner(15, "BBB00002", "?");    // same ID on a new JOB
  page.AddPartner(14, "DDD00004", "?");    // same JOB, another ID
  // Trace: after the first three adds, re-adding 12/AAA moves it last with its old "?"; 15/BBB
  // replaces the 13/BBB entry and keeps "bee"; 14/DDD replaces 14/CCC and keeps "sea". A match on
  // either JOB or ID replaces the entry, moves it last and keeps the earlier handle.
  EXPECT_EQ(Keys(page), "12/AAA00001/? 15/BBB00002/bee 14/DDD00004/sea ");
  EXPECT_TRUE(page.HasJob(15));
  EXPECT_FALSE(page.HasJob(13));
  EXPECT_TRUE(page.HasId("DDD00004"));
  EXPECT_EQ(page.Entries().size(), 3u);

  SendList send(profile, strings, fmt, registry);
  send.AddPartner("AAA00001", "?");
  send.AddPartner("BBB00002", "b");
  send.AddPartner("AAA00001", "a");
  // Re-adding AAA00001 moves it behind BBB00002 and keeps "?"; SEND entries show JOB 0.
  EXPECT_EQ(Keys(send), "0/BBB00002/b 0/AAA00001/? ");
  EXPECT_TRUE(send.RemoveById("BBB00002"));
  EXPECT_FALSE(send.HasId("BBB00002"));
  send.ClearPartners();
  EXPECT_TRUE(send.Entries().empty());
}

TEST_F(PartnerListTest, UserListingsRefreshOrDropPartners) {
  PageList page(profile, strings, fmt, registry);
  SendList send(profile, strings, fmt, registry);
  registry.registered = {"NEW00009"};
  page.AddPartner(12, "AAA00001", "?");
  page.AddPartner(13, "BBB00002", "?");
  send.AddPartner("AAA00001", "?");

  page.UpdatePartner(12, "AAA00001", "ann");  // same JOB and ID: the real handle
  page.UpdatePartner(13, "NEW00009", "neo");  // JOB 13 now belongs to someone else
  page.UpdatePartner(20, "NEW00009", "neo");  // Auto Setting off: never added
  send.UpdatePartner("AAA00001", "ann");
  send.UpdatePartner("NEW00009", "neo");
  // An update fills in the real handle of a listed partner, a different ID on JOB 13 drops that
  // PAGE partner, and with Auto Setting off nobody new is added.
  EXPECT_EQ(Keys(page), "12/AAA00001/ann ");
  EXPECT_EQ(Keys(send), "0/AAA00001/ann ");

  // With Auto Setting on, an update adds a partner only if the registry lists its ID and its
  // picker is running.
  page.Settings().autoSetting = 1;
  send.Settings().autoSetting = 1;
  page.UpdatePartner(13, "NEW00009", "neo");
  page.UpdatePartner(14, "OTH00001", "x");  // not registered: not added
  send.UpdatePartner("NEW00009", "neo");
  EXPECT_EQ(Keys(page), "12/AAA00001/ann 13/NEW00009/neo ");
  EXPECT_EQ(Keys(send), "0/AAA00001/ann 0/NEW00009/neo ");
  registry.running = false;  // the picker gone: nobody is added by itself
  registry.registered.insert("CCC00003");
  send.UpdatePartner("CCC00003", "c");
  EXPECT_FALSE(send.HasId("CCC00003"));
}

TEST_F(PartnerListTest, TheOpenWindowKeepsItsRows) {
  PageList page(profile, strings, fmt, registry);
  page.AddPartner(12, "AAA00001", "?");
  page.AddPartner(13, "BBB00002", "?");
  page.UpdatePartner(12, "AAA00001", "a");
  page.Open();
  page.UpdatePartner(12, "AAA00001", "ann");
  page.AddPartner(13, "BBB00002", "b");  // moves while the window shows it
  // All three changes happen while the window is open, so the entries stay where the rows point.
  page.RemoveByJob(12);
  EXPECT_EQ(page.Entries().size(), 3u);   // only marked
  EXPECT_EQ(page.CellText(0, 2), "ann");  // rows still show the stored data
  EXPECT_EQ(page.CellText(1, 0), "  13");
  page.Close();
  // Closing drops JOB 12 and the earlier place of BBB00002; the moved entry keeps "?" because
  // adding again keeps the old handle.
  EXPECT_EQ(Keys(page), "13/BBB00002/? ");
  EXPECT_EQ(page.Entries().size(), 1u);
}

TEST_F(PartnerListTest, TheSelectionOfAnOpenWindowStaysWithItsPartnerOrGoes) {
  PageList page(profile, strings, fmt, registry);
  page.AddPartner(12, "AAA00001", "?");
  page.AddPartner(13, "BBB00002", "?");
  page.AddPartner(14, "CCC00003", "?");
  page.Open();
  // Entries 0 to 2, one row each; the user selected JOB 12 (entry 0).
  struct Case {
    const char* what;
    std::function<void()> act;
    int row;  // the row selected after the refresh
  } cases[] = {
      {"others arrive", [&] { page.AddPartner(15, "DDD00004", "?"); }, 0},
      {"heard again: moved last, still this partner", [&] { page.AddPartner(12, "AAA00001", "x"); },
       3},
      {"another user on its JOB: gone, and no other partner instead",
       [&] { page.UpdatePartner(12, "ZZZ00009", "z"); }, -1},
  };
  int selected = 0;
  // Each case reads the entry index behind the selected row, acts, rebuilds the rows with Refresh,
  // and asks which row now shows that entry.
  for (auto& c : cases) {
    const int entry = selected >= 0 ? page.Rows()[selected] : -1;
    c.act();
    page.Refresh();
    selected = page.RowOfSelected(entry);
    EXPECT_EQ(selected, c.row) << c.what;
  }
  EXPECT_EQ(page.RowOfSelected(-1), -1);
  page.Close();

  // A SEND partner is followed by its ID.
  SendList send(profile, strings, fmt, registry);
  send.AddPartner("AAA00001", "?");
  send.AddPartner("BBB00002", "?");
  send.Open();
  send.AddPartner("AAA00001", "?");
  send.Refresh();
  // Re-adding AAA00001 in the open window gives it entry 2, shown in row 1 after BBB00002; entry 0
  // is followed there by its ID.
  EXPECT_EQ(send.RowOfSelected(0), 1);
  send.RemoveById("AAA00001");
  send.Refresh();
  // Once that ID is removed, no row shows entry 2 any more.
  EXPECT_EQ(send.RowOfSelected(2), -1);
}

TEST_F(PartnerListTest, EveryChangeOfTheEntriesIsCountedAndTold) {
  SendList send(profile, strings, fmt, registry);
  int told = 0;
  send.SetChangeHandler([&] { ++told; });
  struct Step {
    std::function<void()> act;
    bool changes;
  } steps[] = {
      {[&] { send.AddPartner("AAA00001", "?"); }, true},
      {[&] { send.UpdatePartner("AAA00001", "ann"); }, true},
      {[&] { send.UpdatePartner("ZZZ00009", "z"); }, false},  // not listed, not added
      {[&] { send.RemoveById("ZZZ00009"); }, false},
      {[&] { send.RemoveById("AAA00001"); }, true},
      {[&] { send.ClearPartners(); }, true},
  };
  // A step counts as a change only if it moves Revision and calls the handler; steps that change
  // nothing leave both alone.
  for (auto& s : steps) {
    const unsigned before = send.Revision();
    const int toldBefore = told;
    s.act();
    EXPECT_EQ(send.Revision() != before, s.changes);
    EXPECT_EQ(told != toldBefore, s.changes);
  }
}

TEST_F(PartnerListTest, WindowSettingsColumnsCellsAndImages) {
  PageList page(profile, strings, fmt, registry);
  SendList send(profile, strings, fmt, registry);
  EXPECT_EQ(page.Section(), "Dialog " + Sj("PAGEﾘｽﾄ"));
  EXPECT_EQ(send.Section(), "Dialog " + Sj("SENDﾘｽﾄ"));
  EXPECT_EQ(page.ColumnTitles(), (std::vector<std::string>{"JOB", "ID", "HANDLE"}));
  EXPECT_EQ(send.ColumnTitles(), (std::vector<std::string>{"ID", "HANDLE"}));
  // Only the registered KEP00001 gets an image, index 0; the unregistered BBB00002 gets kNoImage.
  registry.registered = {"KEP00001"};
  send.AddPartner("KEP00001", "stored");
  send.AddPartner("BBB00002", "b");
  send.Open();
  const PartnerWindowSettings& w = send.WindowSettings();
  EXPECT_EQ(std::vector<int>({w.idWidth, w.handleWidth, w.quillonHandle}),
            std::vector<int>({75, 100, 0}));
  // The focus starts on the entry added last.
  EXPECT_EQ(send.FocusRow(), 1);
  EXPECT_EQ(send.CellText(0, 0), "KEP00001");
  EXPECT_EQ(send.CellText(0, 1), "stored");
  EXPECT_EQ(send.ImageIndex(0), 0);
  EXPECT_EQ(send.ImageIndex(1), PartnerList::kNoImage);
  send.SetQuillonHandle(true);
  EXPECT_EQ(send.CellText(0, 1), "kept");
  // With the picker gone, the first poll asks once for a repaint and the column falls back to the
  // stored handle.
  registry.running = false;
  EXPECT_EQ(send.PollQuillon(), QuillonPoll::kRepaint);
  EXPECT_EQ(send.PollQuillon(), QuillonPoll::kUnchanged);
  EXPECT_EQ(send.CellText(0, 1), "stored");
  send.Close();
  // Closing writes the window settings; the SEND section gets no JOB width key, while the PAGE
  // section stores its default of 50.
  EXPECT_EQ(profile.GetInt(send.Section(), "Quillon Handle", -1), 1);
  EXPECT_FALSE(profile.Has(send.Section(), "Job Width"));
  page.Open();
  EXPECT_EQ(page.WindowSettings().jobWidth, 50);
  page.Close();
  EXPECT_EQ(profile.GetInt(page.Section(), "Job Width", -1), 50);
}

TEST_F(PartnerListTest, ColumnsFollowTheKindOfPartner) {
  PageList page(profile, strings, fmt, registry);
  SendList send(profile, strings, fmt, registry);
  EXPECT_EQ(page.Kind(), PartnerKind::kPage);
  EXPECT_EQ(send.Kind(), PartnerKind::kSend);
  EXPECT_EQ(page.ColumnTitles(), (std::vector<std::string>{"JOB", "ID", "HANDLE"}));
  EXPECT_EQ(send.ColumnTitles(), (std::vector<std::string>{"ID", "HANDLE"}));
  EXPECT_EQ(page.ColumnWidths(), (std::vector<int>{50, 75, 100}));
  EXPECT_EQ(send.ColumnWidths(), (std::vector<int>{75, 100}));

  page.SetColumnWidths({10, 20, 30});
  send.SetColumnWidths({40});  // a missing width keeps its value
  EXPECT_EQ(page.ColumnWidths(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(send.ColumnWidths(), (std::vector<int>{40, 100}));
  // The PAGE widths land in jobWidth, idWidth and handleWidth, in column order.
  const PartnerWindowSettings& w = page.WindowSettings();
  EXPECT_EQ(std::vector<int>({w.jobWidth, w.idWidth, w.handleWidth}),
            std::vector<int>({10, 20, 30}));
  page.Close();
  EXPECT_EQ(profile.GetInt(page.Section(), "Handle Width", -1), 30);
}

TEST_F(PartnerListTest, ChoosingARowInAndOutOfPickMode) {
  PageList page(profile, strings, fmt, registry);
  page.AddPartner(12, "AAA00001", "ann");
  page.AddPartner(34, "BBB00002", "?");
  // In pick mode a choice ends the window with the expanded command; outside it, a choice asks to
  // run the helper with the partner's fields.
  page.SetPickMode(true);
  page.Open();
  EXPECT_EQ(page.Choose(-1).action, PartnerChoice::Action::kNone);
  PartnerChoice c = page.Choose(0);
  EXPECT_EQ(c.action, PartnerChoice::Action::kEnd);
  EXPECT_EQ(c.result, "/PAGE 12");
  page.Close();
  EXPECT_EQ(Keys(page), "34/BBB00002/? 12/AAA00001/ann ");  // the chosen partner is now last

  page.SetPickMode(false);
  page.Open();
  // Row 1 is JOB 12 now, since the pick above moved it last.
  c = page.Choose(1);
  EXPECT_EQ(c.action, PartnerChoice::Action::kRunHelper);
  EXPECT_EQ(c.helper.job, "12");
  EXPECT_EQ(c.helper.channel, "?");
  EXPECT_EQ(c.helper.id, "AAA00001");
  EXPECT_EQ(c.helper.handle, "ann");
  page.Close();

  SendList send(profile, strings, fmt, registry);
  send.AddPartner("abc12345", "x");
  send.SetPickMode(true);
  send.Open();
  // The ID goes into the command as stored, small letters included.
  EXPECT_EQ(send.Choose(0).result, "/SEND abc12345");
  send.SetPickMode(false);
  // A SEND partner has no JOB, so the helper gets "?" for it.
  EXPECT_EQ(send.Choose(0).helper.job, "?");
  send.Close();
}

}  // namespace
}  // namespace tarvo
