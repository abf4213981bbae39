#include <gtest/gtest.h>

#include "core/lists/chat_lists.h"
#include "core/lists/user_list.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/fake_id_registry.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;

// "JOB/ID" of each live entry, for compact comparisons.
std::string Keys(const UserList& list) {
  std::string s;
  for (const UserEntry& e : list.LiveEntries()) s += std::to_string(e.job) + "/" + e.id + " ";
  return s;
}

// IDs in row order.
std::string RowIds(const UserList& list) {
  std::string s;
  for (int r = 0; r < static_cast<int>(list.Rows().size()); ++r) s += list.RowEntry(r)->id + " ";
  return s;
}

class UserListTest : public ::testing::Test {
 protected:
  MemoryProfile profile;
  FakeRegistry registry;
  UserList list{profile, registry};
  void SetUp() override { list.SetChannelMarks("TALK", "S"); }
};

TEST_F(UserListTest, NewListingsReplaceTheSameJobOrIdAndGoLast) {
  list.AddUser(1, 1, false, "AAA00001", "a");
  list.AddUser(2, 1, false, "BBB00002", "b");
  list.AddUser(3, 1, false, "CCC00003", "c");
  list.AddUser(1, 2, false, "DDD00004", "d");   // JOB 1 now belongs to another ID
  list.AddUser(9, 2, false, "BBB00002", "b2");  // BBB moved to JOB 9
  EXPECT_EQ(Keys(list), "3/CCC00003 1/DDD00004 9/BBB00002 ");
  list.AddIdAndHandle("CCC00003", "cc");
  EXPECT_EQ(Keys(list), "1/DDD00004 9/BBB00002 0/CCC00003 ");
  EXPECT_EQ(list.LastId(), "CCC00003");
  // JOB 0 means "no JOB": another ID-and-name entry does not replace it, nor does removal by 0.
  list.AddIdAndHandle("EEE00005", "e");
  list.AddUser(0, 1, false, "FFF00006", "f");
  EXPECT_FALSE(list.RemoveUserByJob(0));
  EXPECT_EQ(Keys(list), "1/DDD00004 9/BBB00002 0/CCC00003 0/EEE00005 0/FFF00006 ");
  EXPECT_EQ(list.Entries().size(), 5u);  // compacted at once while the window is closed

  EXPECT_TRUE(list.RemoveUserByJob(9));
  EXPECT_TRUE(list.RemoveUserById("EEE00005"));
  EXPECT_FALSE(list.RemoveUserById("EEE00005"));
  EXPECT_EQ(Keys(list), "1/DDD00004 0/CCC00003 0/FFF00006 ");
  list.ClearUsers();
  EXPECT_TRUE(list.Entries().empty());
}

TEST_F(UserListTest, RemovalsWhileTheWindowIsOpenKeepRowsValidUntilClosing) {
  list.AddUser(1, 1, false, "AAA00001", "a");
  list.AddUser(2, 1, false, "BBB00002", "b");
  list.AddUser(3, 1, false, "CCC00003", "c");
  list.Open();
  ASSERT_EQ(list.Rows().size(), 3u);
  list.AddUser(2, 5, false, "XXX00009", "x");  // replaces BBB while the window shows it
  list.RemoveUserById("AAA00001");
  EXPECT_EQ(list.Entries().size(), 4u);         // only marked
  EXPECT_EQ(list.RowEntry(1)->id, "BBB00002");  // its row still shows the stored data
  EXPECT_EQ(list.CellText(1, kUserColumnHandle), "b");
  list.Close(-1);
  EXPECT_EQ(Keys(list), "3/CCC00003 2/XXX00009 ");  // order kept
  EXPECT_EQ(list.Entries().size(), 2u);
  EXPECT_TRUE(list.Rows().empty());
}

TEST_F(UserListTest, CellTexts) {
  struct Case {
    int job, channel;
    bool scrambled;
    const char* jobText;
    const char* channelText;
  } cases[] = {
      {0, 0, false, "   ?", "   ? "},
      {123, -1, false, " 123", "TALK "},
      {7, 12, true, "   7", "  12S"},
      {12345, 3, false, "12345", "   3 "},
  };
  for (const auto& c : cases) {
    list.ClearUsers();
    list.AddUser(c.job, c.channel, c.scrambled, "AAA00001", "h");
    list.Open();
    EXPECT_EQ(list.CellText(0, kUserColumnJob), c.jobText) << c.job;
    EXPECT_EQ(list.CellText(0, kUserColumnChannel), c.channelText) << c.channel;
    EXPECT_EQ(list.CellText(0, kUserColumnId), "AAA00001");
    list.Close(-1);
  }
  // Only the first byte of the scramble marker is shown.
  list.SetChannelMarks("TALK", "SX");
  EXPECT_EQ(list.ChannelText(5, true), "   5S");
}

TEST_F(UserListTest, HandleColumnShowsThePickersHandleWhenAsked) {
  list.AddUser(1, 1, false, "AAA00001", "stored");
  list.AddUser(2, 1, false, "BBB00002", "other");
  registry.handles["AAA00001"] = "kept";
  list.Open();
  EXPECT_EQ(list.CellText(0, kUserColumnHandle), "stored");
  list.SetQuillonHandle(true);
  EXPECT_EQ(list.CellText(0, kUserColumnHandle), "kept");
  EXPECT_EQ(list.CellText(1, kUserColumnHandle), "other");  // no record: the stored handle
  registry.running = false;
  EXPECT_EQ(list.CellText(0, kUserColumnHandle), "stored");
}

TEST(UserListImage, IndexFromTheThreeMarks) {
  // registered, paged, sent -> index; 7 is "no image"
  int expected[8] = {7, 0, 1, 2, 3, 4, 5, 6};
  for (int bits = 0; bits < 8; ++bits)
    EXPECT_EQ(UserList::ImageIndex(bits & 1, bits & 2, bits & 4), expected[bits]) << bits;
}

TEST_F(UserListTest, SortsByEachColumnInBothDirections) {
  list.AddUser(30, 2, true, "CCC00001", "b");
  list.AddUser(4, -1, false, "aaa00009", "C");
  list.AddUser(120, 10, false, "BBB00005", Sj("ｱ"));
  list.AddUser(7, 2, false, "DDD00002", Sj("あ"));
  list.AddIdAndHandle("EEE00003", "a");  // JOB 0, CH 0
  struct Case {
    int type;
    const char* ascending;
  } cases[] = {
      // 0 sorts first by JOB; a missing channel sorts as 0 and the talk word after numbers.
      {0, "EEE00003 aaa00009 DDD00002 CCC00001 BBB00005 "},
      {1, "EEE00003 DDD00002 CCC00001 BBB00005 aaa00009 "},
      {2, "BBB00005 CCC00001 DDD00002 EEE00003 aaa00009 "},
      // Byte order: capitals first; a half-width katakana before a double-byte character.
      {3, "aaa00009 EEE00003 CCC00001 BBB00005 DDD00002 "},
  };
  for (const auto& c : cases) {
    profile.WriteInt(UserList::Section(), "Sort Type", c.type);
    profile.WriteInt(UserList::Section(), "Sort Forward", 1);
    list.Open();
    EXPECT_EQ(RowIds(list), c.ascending) << "type " << c.type;
    list.ClickColumn(c.type);  // the opposite direction
    std::string reversed;
    for (int r = static_cast<int>(list.Rows().size()) - 1; r >= 0; --r)
      reversed += list.RowEntry(r)->id + " ";
    EXPECT_EQ(reversed, c.ascending) << "type " << c.type << " descending";
    list.Close(-1);
  }
}

TEST_F(UserListTest, UnknownSortTypeKeepsArrayOrderAndIsWrittenBackUnchanged) {
  list.AddUser(5, 1, false, "BBB00001", "b");
  list.AddUser(2, 1, false, "AAA00001", "a");
  profile.WriteInt(UserList::Section(), "Sort Type", 9);
  list.Open();
  EXPECT_EQ(RowIds(list), "BBB00001 AAA00001 ");
  list.Close(-1);
  EXPECT_EQ(profile.GetInt(UserList::Section(), "Sort Type", -1), 9);
  list.Open();
  list.ClickColumn(0);  // sets a valid type; the stored direction (ascending) flips
  EXPECT_EQ(list.WindowSettings().sortType, 0);
  EXPECT_EQ(RowIds(list), "BBB00001 AAA00001 ");
  EXPECT_EQ(list.WindowSettings().sortForward, 0);
}

TEST_F(UserListTest, WindowSettingsDefaultsAndSection) {
  EXPECT_EQ(UserList::Section(), "Dialog " + Sj("ﾕｰｻﾞｰﾘｽﾄ"));
  list.Open();
  const UserListWindowSettings& s = list.WindowSettings();
  EXPECT_EQ(std::vector<int>({s.jobWidth, s.channelWidth, s.idWidth, s.handleWidth, s.sortType,
                              s.sortForward, s.onlyQuillon, s.quillonHandle}),
            std::vector<int>({50, 50, 75, 100, 1, 1, 0, 0}));
  list.WindowSettings().idWidth = 80;
  list.Close(-1);
  const char* keys[] = {"Job Width", "Channel Width", "ID Width",     "Handle Width",
                        "Sort Type", "Sort Forward",  "Only Quillon", "Quillon Handle"};
  for (const char* k : keys) EXPECT_TRUE(profile.Has(UserList::Section(), k)) << k;
  EXPECT_EQ(profile.GetInt(UserList::Section(), "ID Width", 0), 80);
}

TEST_F(UserListTest, ColumnsAndTheirWidths) {
  EXPECT_EQ(list.ColumnTitles(), (std::vector<std::string>{"JOB", "CH", "ID", "HANDLE"}));
  list.Open();
  EXPECT_EQ(list.ColumnWidths(), (std::vector<int>{50, 50, 75, 100}));
  list.SetColumnWidths({1, 2, 3, 4, 5});  // one too many: left over
  EXPECT_EQ(list.ColumnWidths(), (std::vector<int>{1, 2, 3, 4}));
  list.SetColumnWidths({9});
  EXPECT_EQ(list.ColumnWidths(), (std::vector<int>{9, 2, 3, 4}));
  EXPECT_FALSE(list.QuillonHandle());
  list.SetQuillonHandle(true);
  EXPECT_TRUE(list.QuillonHandle());
  list.Close(-1);
  EXPECT_EQ(profile.GetInt(UserList::Section(), "Job Width", -1), 9);
  EXPECT_EQ(profile.GetInt(UserList::Section(), "Handle Width", -1), 4);
  EXPECT_EQ(profile.GetInt(UserList::Section(), "Quillon Handle", -1), 1);
}

TEST_F(UserListTest, RefreshFocusCountAndOnlyRegistered) {
  list.AddUser(1, 1, false, "AAA00001", "a");
  list.AddUser(2, 1, false, "BBB00002", "b");
  list.AddUser(3, 1, false, "CCC00003", "c");
  registry.registered = {"AAA00001", "CCC00003"};
  list.Open();
  EXPECT_EQ(list.CountText(), Sj("3人"));
  EXPECT_EQ(list.RowEntry(list.FocusRow())->id, "CCC00003");  // last added
  list.SetOnlyQuillon(true, 0);  // keeps the selected user as the one to focus
  EXPECT_EQ(RowIds(list), "AAA00001 CCC00003 ");
  EXPECT_EQ(list.RowEntry(list.FocusRow())->id, "AAA00001");
  EXPECT_EQ(list.CountText(), Sj("2人"));
  list.DeleteRow(0);
  EXPECT_EQ(list.CountText(), Sj("2人"));  // the count changes only at a refresh

  // With the picker gone only-Quillon has no effect.
  registry.running = false;
  EXPECT_EQ(list.PollQuillon(), QuillonPoll::kRefresh);
  EXPECT_EQ(RowIds(list), "BBB00002 CCC00003 ");
  EXPECT_EQ(list.PollQuillon(), QuillonPoll::kUnchanged);
  list.SetOnlyQuillon(false, -1);
  registry.running = true;
  EXPECT_EQ(list.PollQuillon(), QuillonPoll::kRepaint);
  list.Close(1);
  EXPECT_EQ(list.LastId(), "CCC00003");  // the user selected at closing
}

TEST_F(UserListTest, ChoosingARowGivesTheHelperInputs) {
  list.AddUser(12, -1, false, "AAA00001", "a");
  list.AddUser(34, 5, true, "BBB00002", "b");
  list.AddIdAndHandle("CCC00003", "c");
  profile.WriteInt(UserList::Section(), "Sort Type", 9);  // array order
  list.Open();
  EXPECT_EQ(list.Choose(-1), std::nullopt);  // no row: the window stays open
  struct Case {
    int row;
    const char* job;
    const char* channel;
  } cases[] = {{0, "12", "?"}, {1, "34", "5"}, {2, "?", "?"}};
  for (const auto& c : cases) {
    auto in = list.Choose(c.row);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->job, c.job);
    EXPECT_EQ(in->channel, c.channel);
    EXPECT_EQ(in->id, list.RowEntry(c.row)->id);
    EXPECT_EQ(in->handle, list.RowEntry(c.row)->handle);
  }
}

// The lists of one chat, with three users listed in the order they came.
class ChatListsWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    profile.WriteInt(UserList::Section(), "Sort Type", 9);  // array order
    users.AddUser(1, 1, false, "AAA00001", "a");
    users.AddUser(2, 1, false, "BBB00002", "b");
    users.AddUser(3, 1, false, "CCC00003", "c");
  }
  MemoryProfile profile;
  NativeStringTable strings;
  IniFile fmt;
  FakeRegistry registry;
  ChatLists lists{profile, strings, fmt, registry};
  UserList& users = lists.Users();
};

TEST_F(ChatListsWindows, IconsAndDeletionsReachAcrossTheLists) {
  users.AddIdAndHandle("DDD00004", "d");
  registry.registered = {"AAA00001"};
  users.Open();
  EXPECT_TRUE(lists.MakePartner(PartnerKind::kPage, 0));
  EXPECT_TRUE(lists.MakePartner(PartnerKind::kSend, 0));
  EXPECT_TRUE(lists.MakePartner(PartnerKind::kSend, 1));
  EXPECT_FALSE(lists.MakePartner(PartnerKind::kSend, 9));  // no such row
  EXPECT_EQ(lists.UserImage(0), 6);                        // registered, PAGE and SEND partner
  EXPECT_EQ(lists.UserImage(1), 3);                        // SEND partner only
  EXPECT_EQ(lists.UserImage(2), UserList::kNoImage);
  EXPECT_EQ(lists.Pages().LiveEntries().back().handle, "a");
  // A user listed without a JOB cannot be paged: no "/PAGE 0", and no PAGE mark on every user
  // without a JOB.
  EXPECT_FALSE(lists.MakePartner(PartnerKind::kPage, 3));
  EXPECT_FALSE(lists.Pages().HasJob(0));
  EXPECT_EQ(lists.UserImage(3), UserList::kNoImage);

  // Deleting a user drops the PAGE partner on its JOB.
  lists.MakePartner(PartnerKind::kPage, 2);
  EXPECT_TRUE(lists.DeleteUserRow(2));
  EXPECT_FALSE(lists.Pages().HasJob(3));
  EXPECT_EQ(lists.Pages().Entries().size(), 1u);  // the PAGE window is closed: compacted
  users.Close(-1);

  // Deleting a PAGE partner drops the user with its JOB; a SEND partner the user with its ID.
  lists.Pages().Open();
  EXPECT_TRUE(lists.DeletePartnerRow(PartnerKind::kPage, 0));
  lists.Pages().Close();
  lists.Sends().Open();
  EXPECT_TRUE(lists.DeletePartnerRow(PartnerKind::kSend, 1));  // BBB00002
  EXPECT_FALSE(lists.DeletePartnerRow(PartnerKind::kSend, 5));
  lists.Sends().Close();
  EXPECT_EQ(Keys(users), "0/DDD00004 ");
}

TEST_F(ChatListsWindows, RowMarksInWordsAsTheIconsShowThem) {
  users.AddUser(4, 1, false, "DDD00004", "d");
  registry.registered = {"AAA00001", "DDD00004"};
  users.Open();
  lists.MakePartner(PartnerKind::kPage, 0);
  lists.MakePartner(PartnerKind::kSend, 0);
  lists.MakePartner(PartnerKind::kSend, 1);
  lists.MakePartner(PartnerKind::kPage, 2);
  const std::string all = Sj("Quillon 登録済み PAGE の相手 SEND の相手");
  EXPECT_EQ(lists.UserMarksText(0), all);
  EXPECT_EQ(lists.UserMarksText(1), Sj("SEND の相手"));
  EXPECT_EQ(lists.UserMarksText(2), Sj("PAGE の相手"));
  EXPECT_EQ(lists.UserMarksText(3), Sj("Quillon 登録済み"));
  EXPECT_EQ(lists.UserMarksText(9), "");  // no such row
  users.Close(-1);

  // A partner list's one mark: AAA00001 is registered, CCC00003 is not.
  lists.Pages().Open();
  EXPECT_EQ(lists.PartnerMarksText(PartnerKind::kPage, 0), Sj("Quillon 登録済み"));
  EXPECT_EQ(lists.PartnerMarksText(PartnerKind::kPage, 1), "");
  lists.Pages().Close();
}

TEST(ChatListsReset, EachMacroEmptiesItsOwnListOnly) {
  MemoryProfile profile;
  NativeStringTable strings;
  IniFile fmt;
  FakeRegistry registry;
  ChatLists lists(profile, strings, fmt, registry);
  auto fill = [&] {
    lists.AddHandle("h");
    lists.AddUser(1, 1, false, "AAA00001", "a");
    lists.AddPagePartner(1, "AAA00001", "a");
    lists.AddSendPartner("AAA00001", "a");
  };
  // How many entries each list holds: handle, user, PAGE, SEND.
  auto sizes = [&] {
    return std::vector<std::size_t>{lists.Handles().Handles().size(),
                                    lists.Users().LiveEntries().size(),
                                    lists.Partners(PartnerKind::kPage).LiveEntries().size(),
                                    lists.Partners(PartnerKind::kSend).LiveEntries().size()};
  };
  const ChatListKind kinds[] = {ChatListKind::kHandle, ChatListKind::kUser, ChatListKind::kPage,
                                ChatListKind::kSend};
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    fill();
    lists.Clear(kinds[k]);
    std::vector<std::size_t> expected(4, 1);
    expected[k] = 0;
    EXPECT_EQ(sizes(), expected) << k;
  }
  EXPECT_EQ(&lists.Partners(PartnerKind::kPage), &lists.Pages());
  EXPECT_EQ(&lists.Partners(PartnerKind::kSend), &lists.Sends());
}

}  // namespace
}  // namespace tarvo
