// The PAGE and SEND lists as the user meets them: partners listed as their messages arrive,
// private messages composed by picking a partner, the helper window, and the lists emptied by
// their function key macros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// A received PAGE and SEND header, and a user listing line, in the default chat formats.
std::string PageHeader(int job, const std::string& id) {
  return Sj("－ JOB番号") + std::to_string(job) + Sj("のユーザー(") + id +
         Sj(")からメッセージです－");
}
std::string SendHeader(const std::string& id) {
  return Sj("－") + id + Sj("　のユーザーからメッセージです－");
}
std::string UserLine(int job, const std::string& id, const std::string& handle) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d    1  ", job);
  return head + id + " " + handle;
}

class PartnerLists : public TarvoTest {
 protected:
  // Settings go into the profile first; the chat is logged, so that the echo can be read.
  void Start() {
    UseLogFolder();
    StartPeer();
    ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 600, SWP_NOACTIVATE);
    ASSERT_TRUE(MakeForeground(frame));
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
    sentAtStart = peer.SentTexts().size();
  }
  void Deliver(const std::vector<std::string>& lines) {
    std::string block;
    for (const auto& l : lines) block += l + "\r\n";
    ASSERT_EQ(peer.Deliver(block), 1);
    ASSERT_TRUE(RoundTrip(frame));
  }

  // Waits for a list window with this caption, its list focused.
  bool WaitForList(const std::string& caption) {
    dialog = WaitForDialog(tarvo, Captioned(caption));
    if (!dialog) return false;
    list = GetDlgItem(dialog, caption == Sj("PAGEﾘｽﾄ") ? IDC_PAGE_LIST : IDC_SEND_LIST);
    return list && WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000);
  }
  bool WaitClosed(HWND window) {
    return WaitFor([&] { return !IsWindow(window); });
  }
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> rows;
    DWORD_PTR n = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &n);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (DWORD_PTR i = 0; i < n; ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < columns; ++c) row.push_back(ListViewText(list, static_cast<int>(i), c));
      rows.push_back(row);
    }
    return rows;
  }
  bool Shows(const std::vector<std::vector<std::string>>& rows) const {
    return WaitFor([&] { return Rows() == rows; }, 5000);
  }
  int Selection() const {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  std::vector<std::string> Sent(std::size_t n) const {
    WaitFor([&] { return peer.SentTexts().size() >= sentAtStart + n; });
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
  }
  std::string InputLine() const { return WindowTextSjis(parts.inputEdit); }
  void Screenshot(const wchar_t* name) {
    SaveScreenshotOncePainted(name, {frame, dialog, FindDialog(tarvo)});
  }

  HWND dialog = nullptr;
  HWND list = nullptr;
  std::size_t sentAtStart = 0;
};

TEST_F(PartnerLists, ReceivedHeadersListTheirSendersAndAnOpenWindowFollows) {
  Start();
  Deliver({PageHeader(12, "ABC12345"), SendHeader("DEF67890")});
  PressKey('P', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  EXPECT_TRUE(Shows({{"  12", "ABC12345", "?"}})) << Rows().size();

  // Lines arriving while the window is open show at once; a partner heard again moves last and
  // a user listing gives the real handle.
  const std::string longHandle = Sj("とても長いハンドルの名前はここで切れます");
  Deliver({PageHeader(345, "GHI11111"), UserLine(12, "ABC12345", Sj("ﾊﾝﾄﾞﾙ")),
           PageHeader(12, "ABC12345"), UserLine(345, "GHI11111", longHandle)});
  EXPECT_TRUE(Shows({{" 345", "GHI11111", longHandle}, {"  12", "ABC12345", Sj("ﾊﾝﾄﾞﾙ")}}))
      << Rows().size();
  EXPECT_EQ(Selection(), 1);
  Screenshot(L"page-list.bmp");
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));

  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  EXPECT_TRUE(Shows({{"DEF67890", "?"}})) << Rows().size();
  Deliver({SendHeader("JKL22222")});
  EXPECT_TRUE(Shows({{"DEF67890", "?"}, {"JKL22222", "?"}})) << Rows().size();
  // The partner the user had selected stays selected while others arrive.
  EXPECT_EQ(Selection(), 0);

  // Delete takes the selected partner, and it stays gone after the window closes.
  PressKey(VK_DELETE);
  EXPECT_TRUE(Shows({{"JKL22222", "?"}})) << Rows().size();
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  EXPECT_TRUE(Shows({{"JKL22222", "?"}})) << Rows().size();
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  // Nothing was sent by any of it.
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(Sent(0).empty());
}

TEST_F(PartnerLists, ALeadingBlankMakesAPageToThePartnerPickedAndCancelKeepsTheLine) {
  Start();
  Deliver({PageHeader(12, "ABC12345")});
  TypeText(" hello");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(1), std::vector<std::string>{"/PAGE 12 [PAGE,*] hello\r"});
  EXPECT_TRUE(WaitFor([&] { return InputLine().empty(); })) << InputLine();

  // Cancel: the line stays as typed, blank included, and nothing goes out.
  TypeText(" bye");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_EQ(InputLine(), " bye");
  EXPECT_EQ(Sent(1).size(), 1u);

  // A line the terminal does not take stays in the input line, unechoed, and the status bar
  // says so; once it takes lines again the same Enter sends it.
  peer.SetReady(false);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_TRUE(WaitForStatus(Sj("VedeVuvuに送れませんでした。行は一行入力に残っています。")))
      << StatusText();
  EXPECT_EQ(InputLine(), " bye");
  peer.SetReady(true);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(2).back(), "/PAGE 12 [PAGE,*] bye\r");

  // The same for a plain line.
  peer.SetReady(false);
  TypeText("plain");
  PressKey(VK_RETURN);
  // A marker typed after Enter: the frame takes the line before the marker's key.
  TypeText("#");
  ASSERT_TRUE(WaitFor([&] { return InputLine() == "plain#"; })) << InputLine();
  EXPECT_EQ(StatusText(), Sj("VedeVuvuに送れませんでした。行は一行入力に残っています。"));
  EXPECT_EQ(Sent(2).size(), 2u);
  PressKey(VK_BACK);
  ASSERT_TRUE(WaitFor([&] { return InputLine() == "plain"; })) << InputLine();
  peer.SetReady(true);
  PressKey(VK_RETURN);
  EXPECT_EQ(Sent(3).back(), "plain\r");

  ASSERT_TRUE(CloseTarvo());
  // Each private message sent is echoed as its two lines; the one not sent is not.
  const std::vector<std::string> logged = LoggedLines();
  EXPECT_EQ(logged, (std::vector<std::string>{PageHeader(12, "ABC12345"), "/PAGE 12",
                                              "[PAGE,*] hello", "/PAGE 12", "[PAGE,*] bye"}));
}

TEST_F(PartnerLists, APartnerDroppedWhileThePickIsOpenIsNeverSwappedForAnother) {
  Start();
  Deliver({PageHeader(12, "ABC12345"), PageHeader(30, "DEF67890")});
  TypeText(" hello");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  ASSERT_TRUE(Shows({{"  12", "ABC12345", "?"}, {"  30", "DEF67890", "?"}})) << Rows().size();
  PressKey(VK_UP);  // the user picks JOB 12
  ASSERT_TRUE(WaitFor([&] { return Selection() == 0; }));
  // Another user now sits on JOB 12, and someone new pages: the choice is gone, and nothing
  // takes its place.
  Deliver({UserLine(12, "XYZ11111", "x"), PageHeader(40, "GHI00000")});
  EXPECT_TRUE(Shows({{"  30", "DEF67890", "?"}, {"  40", "GHI00000", "?"}})) << Rows().size();
  EXPECT_EQ(Selection(), -1);
  PressKey(VK_RETURN);  // no partner chosen: nothing goes out
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(Sent(0).empty()) << Sent(0).front();
  EXPECT_EQ(InputLine(), " hello");
}

TEST_F(PartnerLists, ShiftAndCtrlEnterPickWhenTheProfileSaysAndPageWinsOverSend) {
  profile::WriteInt(L"Page Settings", L"Top Space Send", 0);
  profile::WriteInt(L"Page Settings", L"Ctrl Send", 1);
  profile::WriteInt(L"Send Settings", L"Shift Send", 1);
  profile::WriteInt(L"Send Settings", L"Ctrl Send", 1);
  Start();
  Deliver({PageHeader(12, "ABC12345"), SendHeader("DEF67890")});

  TypeText("to send");
  PressKey(VK_RETURN, {VK_SHIFT});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(1), std::vector<std::string>{"/SEND DEF67890 [SEND,*] to send\r"});

  // Both lists' Ctrl+Enter triggers fire: PAGE is tested first.
  TypeText("to page");
  PressKey(VK_RETURN, {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(2).back(), "/PAGE 12 [PAGE,*] to page\r");

  // A leading blank is no trigger here: the line goes out plain, blank and all.
  TypeText(" plain");
  PressKey(VK_RETURN);
  EXPECT_EQ(Sent(3).back(), " plain\r");
}

TEST_F(PartnerLists, TheHelperSendsItsLineWithThePartnersFieldsAsReceived) {
  Start();
  // A handle ending in a yen sign, followed by what would be a second command if it were taken
  // for escapes.
  const std::string handle = Sj("ﾀﾛｳ") + "\\r/E";
  Deliver({SendHeader("DEF67890"), UserLine(7, "DEF67890", handle)});
  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  PressKey(VK_RETURN);
  HWND helper = WaitForDialog(tarvo, Captioned(Sj("ﾍﾙﾊﾟ")));
  ASSERT_TRUE(helper);
  HWND box = GetDlgItem(helper, IDC_HELPER_LIST);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(helper) == box; }));
  EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 0);
  Screenshot(L"helper.bmp");
  // The first line asks for the partner's profile and goes out at once.
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(helper));
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(1), std::vector<std::string>{"/PR DEF67890\r"});

  // The third names the handle: one command, the handle's backslash sent as it came.
  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  PressKey(VK_RETURN);
  helper = WaitForDialog(tarvo, Captioned(Sj("ﾍﾙﾊﾟ")));
  ASSERT_TRUE(helper);
  box = GetDlgItem(helper, IDC_HELPER_LIST);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(helper) == box; }));
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(box, LB_GETCURSEL, 0, 0) == 2; }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed(dialog));
  EXPECT_EQ(Sent(2).back(), "/W " + handle + "\r");
}

TEST_F(PartnerLists, ResetMacrosEmptyTheListsAndSaySo) {
  profile::WriteString(L"Function Key", L"Text F5", L"#ResetPageList");
  profile::WriteString(L"Function Key", L"Text F6", L"#ResetSendList");
  Start();
  Deliver({PageHeader(12, "ABC12345"), SendHeader("DEF67890")});
  PressKey(VK_F5);
  EXPECT_TRUE(WaitForStatus(Sj("PAGEﾘｽﾄをｸﾘｱしました。"))) << StatusText();
  PressKey('P', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("PAGEﾘｽﾄ")));
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(Rows().empty());
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  // The SEND list was left as it was until its own macro.
  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  EXPECT_TRUE(Shows({{"DEF67890", "?"}}));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
  PressKey(VK_F6);
  EXPECT_TRUE(WaitForStatus(Sj("SENDﾘｽﾄをｸﾘｱしました。"))) << StatusText();
  PressKey('O', {VK_CONTROL});
  ASSERT_TRUE(WaitForList(Sj("SENDﾘｽﾄ")));
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(Rows().empty());
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed(dialog));
}

}  // namespace
}  // namespace tarvo::e2e
