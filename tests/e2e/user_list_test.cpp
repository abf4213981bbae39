// The user list and the personal data window beside both stand-ins: users listed by a received
// user listing, the picker's marks and handles, sorting, the personal data edited through the
// picker, partners set by themselves, and a picker that vanishes, hangs or answers damaged blocks.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/quillon_peer.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// The picker keeps two of the three users below.
constexpr char kRecords[] =
    "CAPTIONS\tハンドル\t自己紹介\t住まい\tメモ3\tメモ4\tメモ5\tメモ6\n"
    "ABC12345\tさくら姫\t猫好き\t\t\t\t\t\t1998/12/01 10:00:00\t1998/12/20 22:00:00\t3\n"
    "DEF67890\tﾀｹｼ様\t名古屋から参加\n";

std::string UserLine(int job, int channel, const std::string& id, const std::string& utf8) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d %4d  ", job, channel);
  return head + id + " " + Sj(utf8);
}
std::string PageHeader(int job, const std::string& id) {
  return Sj("－ JOB番号") + std::to_string(job) + Sj("のユーザー(") + id +
         Sj(")からメッセージです－");
}

// One cell's text or a row's image of a list view in Tarvo95: the item record and its text
// buffer are lent in that process for the call.
struct RemoteItem {
  std::string text;
  int image = -1;
};
RemoteItem ListViewItem(HWND list, int row, int column) {
  RemoteItem out;
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return out;
  constexpr int kChars = 512;
  const SIZE_T bytes = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
  auto* remote =
      static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | (column == 0 ? LVIF_IMAGE : 0);
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    DWORD_PTR r = 0;
    if (WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
        SendMessageTimeoutW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                            5000, &r)) {
      LVITEMW back{};
      std::wstring text(kChars, L'\0');
      if (ReadProcessMemory(process, remote, &back, sizeof back, nullptr) &&
          ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(),
                            kChars * sizeof(wchar_t), nullptr)) {
        text.resize(wcsnlen(text.c_str(), kChars));
        out.text = SjisFromWide(text);
        out.image = back.iImage;
      }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

class UserListTest : public TarvoTest {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(quillon.Start(folder, kRecords));
    StartPeer();
    ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 600, SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == InputEdit(); }));
  }
  void Deliver(const std::vector<std::string>& lines) {
    std::string block;
    for (const auto& l : lines) block += l + "\r\n";
    ASSERT_EQ(peer.Deliver(block), 1);
    ASSERT_TRUE(RoundTrip(frame));
  }
  // Three users, in this order: two the picker keeps and one it does not.
  void DeliverUsers() {
    Deliver({UserLine(12, 3, "ABC12345", "さくら"), UserLine(5, 1, "DEF67890", "たけし"),
             UserLine(30, 2, "XYZ11111", "あい")});
  }

  void OpenUserList() {
    PressKey('U', {VK_CONTROL});
    dialog = WaitForDialog(tarvo, Captioned(Sj("ﾕｰｻﾞｰﾘｽﾄ")));
    ASSERT_NE(dialog, nullptr);
    list = GetDlgItem(dialog, IDC_USER_LIST);
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000));
  }
  Rows ReadRows(bool withImage) const {
    Rows rows;
    DWORD_PTR n = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &n);
    for (DWORD_PTR i = 0; i < n; ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < 4; ++c) {
        RemoteItem item = ListViewItem(list, static_cast<int>(i), c);
        row.push_back(item.text);
        if (c == 0 && withImage) row.push_back(std::to_string(item.image));
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> ids;
    for (const auto& row : ReadRows(false)) ids.push_back(row[column]);
    return ids;
  }
  bool ShowsIds(const std::vector<std::string>& ids) const {
    return WaitFor([&] { return Column(2) == ids; }, 5000);
  }
  // `second`: a point apart from the first click, so that two clicks are not a double click.
  void ClickHeader(int column, bool second) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    auto mem = RemoteCall(header, HDM_GETITEMRECT, column, sizeof(RECT));
    ASSERT_TRUE(mem);
    RECT r;
    std::memcpy(&r, mem->data(), sizeof r);
    POINT p{r.left + (r.right - r.left) * (second ? 2 : 1) / 3, (r.top + r.bottom) / 2};
    ClientToScreen(header, &p);
    MouseTo(p);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  // Clicks a button of a message box or dialog of Tarvo95.
  static void Press(HWND box, int id) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
  }
  // Waits until the selected row is the user with this ID.
  bool WaitForSelectedId(const std::string& id) const {
    return WaitFor([&] {
      const int sel = static_cast<int>(
          SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
      return sel >= 0 && ListViewItem(list, sel, 2).text == id;
    });
  }
  void Screenshot(const wchar_t* name) {
    SaveScreenshotOncePainted(name, {frame, dialog, FindDialog(tarvo)});
  }

  // The user list open with the user the picker does not know selected (the last listed), and
  // E pressed: the question whether to register the ID first.
  void AskForUnknownPersonalData(HWND& question) {
    Start();
    DeliverUsers();
    OpenUserList();
    ASSERT_TRUE(WaitForSelectedId("XYZ11111"));
    PressKey('E');
    question = WaitForDialog(
        tarvo, [&](HWND d) { return d != dialog && GetDlgItem(d, IDYES) != nullptr; });
    ASSERT_TRUE(question);
  }

  QuillonStandIn quillon;
  win::QuillonLink link;  // the test's own look at what the picker keeps
  HWND dialog = nullptr;
  HWND list = nullptr;
};

TEST_F(UserListTest, ListedUsersShowThePickersMarksFilterAndSortBothWays) {
  Start();
  DeliverUsers();
  OpenUserList();
  // Sorted by channel, upwards, as a fresh profile says; the picker's users carry its mark (the
  // first image), the other none.
  const Rows expected = {{"   5", "0", "   1 ", "DEF67890", Sj("たけし")},
                         {"  30", "7", "   2 ", "XYZ11111", Sj("あい")},
                         {"  12", "0", "   3 ", "ABC12345", Sj("さくら")}};
  EXPECT_TRUE(WaitFor([&] { return ReadRows(true) == expected; }, 5000)) << ReadRows(true).size();
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_USER_COUNT)), Sj("3人"));
  Screenshot(L"user-list.bmp");

  // The picker's handles in place of the chat's.
  PressKey('A');
  EXPECT_TRUE(WaitFor([&] {
    return Column(3) == std::vector<std::string>{Sj("ﾀｹｼ様"), Sj("あい"), Sj("さくら姫")};
  }));
  // Only the users the picker keeps, and all again.
  PressKey('I');
  EXPECT_TRUE(ShowsIds({"DEF67890", "ABC12345"}));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_USER_COUNT)), Sj("2人"));
  PressKey('I');
  EXPECT_TRUE(ShowsIds({"DEF67890", "XYZ11111", "ABC12345"}));

  // Each column both ways: the first click turns the direction round, the second back.
  const std::vector<std::vector<std::string>> upwards = {
      {"DEF67890", "ABC12345", "XYZ11111"},   // JOB
      {"DEF67890", "XYZ11111", "ABC12345"},   // CH
      {"ABC12345", "DEF67890", "XYZ11111"},   // ID
      {"XYZ11111", "ABC12345", "DEF67890"}};  // HANDLE, the chat's: byte order of Shift-JIS
  PressKey('A');                              // back to the chat's handles
  ASSERT_TRUE(WaitFor([&] { return Column(3)[0] == Sj("たけし"); }));
  for (int column : {0, 1, 2, 3}) {
    ClickHeader(column, false);
    std::vector<std::string> down(upwards[column].rbegin(), upwards[column].rend());
    EXPECT_TRUE(ShowsIds(down)) << "column " << column << " downwards";
    ClickHeader(column, true);
    EXPECT_TRUE(ShowsIds(upwards[column])) << "column " << column << " upwards";
  }

  // A picker that can no longer be found greys what needs it and loses its marks.
  quillon.Hide(true);
  EXPECT_TRUE(WaitFor([&] {
    return !Enabled(IDC_EDIT_PERSONAL) && !Enabled(IDC_ONLY_QUILLON) &&
           !Enabled(IDC_QUILLON_HANDLE);
  }));
  for (const auto& row : ReadRows(true)) EXPECT_EQ(row[1], "7") << row[3];
  // The keys that need the picker do nothing now. Home after I shows when the list has taken
  // I: keys are handled in order.
  auto selected = [&] {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  };
  PressKey(VK_END);
  ASSERT_TRUE(WaitFor([&] { return selected() == 2; }));
  PressKey('I');
  PressKey(VK_HOME);
  ASSERT_TRUE(WaitFor([&] { return selected() == 0; }));
  EXPECT_EQ(Column(2).size(), 3u);
  quillon.Hide(false);
  EXPECT_TRUE(WaitFor([&] { return Enabled(IDC_EDIT_PERSONAL) && Enabled(IDC_ONLY_QUILLON); }));

  // The sort and the picker's handles are kept for the next opening.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_EQ(profile::ReadInt(L"Dialog ﾕｰｻﾞｰﾘｽﾄ", L"Sort Type"), DWORD{3});
  EXPECT_EQ(profile::ReadInt(L"Dialog ﾕｰｻﾞｰﾘｽﾄ", L"Sort Forward"), DWORD{1});
}

TEST_F(UserListTest, OkRunsTheHelperForTheChosenUserAndItsLineIsSentOrInserted) {
  // The second line is typed on rather than sent: it has no closing send mark.
  profile::WriteString(L"Helper", L"Format1", L"%j,%c,%i,%h");
  Start();
  const std::size_t sentBefore = peer.SentTexts().size();
  DeliverUsers();
  OpenUserList();
  auto sent = [&] {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentBefore, all.size()), all.end());
  };
  auto openHelper = [&] {
    PressKey(VK_RETURN);
    HWND helper = WaitForDialog(tarvo, Captioned(Sj("ﾍﾙﾊﾟ")));
    if (helper)
      WaitFor([&] { return FocusOfThread(helper) == GetDlgItem(helper, IDC_HELPER_LIST); });
    return helper;
  };
  auto helperLines = [](HWND helper) { return ListBoxItems(GetDlgItem(helper, IDC_HELPER_LIST)); };

  // The user listed last is selected: the helper's lines are filled in with that user's fields,
  // the numbers as plain numbers.
  HWND helper = openHelper();
  ASSERT_TRUE(helper);
  const auto lines = helperLines(helper);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "/PR XYZ11111\\r");
  EXPECT_EQ(lines[1], "30,2,XYZ11111," + Sj("あい"));
  // Cancelling the helper leaves the list open, its user still selected.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(helper); }));
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  EXPECT_TRUE(IsWindow(dialog));

  // A line without the send mark goes into the input line, and the list closes.
  helper = openHelper();
  ASSERT_TRUE(helper);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(InputEdit()) == "30,2,XYZ11111," + Sj("あい"); }))
      << WindowTextSjis(InputEdit());
  EXPECT_TRUE(sent().empty());

  // A line with it goes to the terminal at once: the first row's user this time.
  OpenUserList();
  PressKey(VK_HOME);
  ASSERT_TRUE(WaitFor([&] {
    return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 0;
  }));
  helper = openHelper();
  ASSERT_TRUE(helper);
  EXPECT_EQ(helperLines(helper)[1], "5,1,DEF67890," + Sj("たけし"));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitFor([&] { return !sent().empty(); }));
  EXPECT_EQ(sent(), std::vector<std::string>{"/PR DEF67890\r"});
}

TEST_F(UserListTest, PAndSMakePartnersThatTheMarksAndTheirListsShowAndRClearsTheList) {
  Start();
  DeliverUsers();
  OpenUserList();
  ASSERT_TRUE(WaitFor([&] { return Column(2).size() == 3; }));
  auto images = [&] {
    std::vector<std::string> out;
    for (const auto& row : ReadRows(true)) out.push_back(row[1]);
    return out;
  };
  // Rows: DEF67890 (kept by the picker), XYZ11111 (not kept, selected), ABC12345 (kept).
  ASSERT_EQ(images(), (std::vector<std::string>{"0", "7", "0"}));

  // The key P and the button S: the not kept user becomes a SEND partner, the first row's user
  // both, each row's mark changed at once.
  PressKey('S');
  EXPECT_TRUE(WaitFor([&] { return images() == std::vector<std::string>{"0", "3", "0"}; }));
  PressKey(VK_HOME);
  PressKey('P');
  EXPECT_TRUE(WaitFor([&] { return images() == std::vector<std::string>{"2", "3", "0"}; }));
  ClickWindow(GetDlgItem(dialog, IDC_MAKE_SEND_PARTNER));
  EXPECT_TRUE(WaitFor([&] { return images() == std::vector<std::string>{"6", "3", "0"}; }));
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; })) << "focus back to the list";

  // R empties the list; the count stays as it was. With no row Enter opens no helper.
  PressKey('R');
  EXPECT_TRUE(WaitFor([&] { return Column(2).empty(); }));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_USER_COUNT)), Sj("3人"));
  PressKey(VK_RETURN);
  PressKey('A');  // a later key whose effect shows: Enter has been handled before it
  ASSERT_TRUE(WaitFor([&] { return IsDlgButtonChecked(dialog, IDC_QUILLON_HANDLE) != 0; }));
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(FindDialog(tarvo, Captioned(Sj("ﾍﾙﾊﾟ"))), nullptr);
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // The partners went to their lists with the user's JOB, ID and handle.
  auto partnerRows = [&](const char* caption, int id, int columns) {
    Rows out;
    PostMessageW(frame, WM_COMMAND, id == IDC_PAGE_LIST ? ID_VIEW_PAGE_LIST : ID_VIEW_SEND_LIST, 0);
    HWND partners = WaitForDialog(tarvo, Captioned(Sj(caption)));
    if (!partners) return out;
    HWND plist = GetDlgItem(partners, id);
    WaitFor([&] { return FocusOfThread(partners) == plist; }, 5000);
    DWORD_PTR n = 0;
    SendMessageTimeoutW(plist, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &n);
    for (DWORD_PTR i = 0; i < n; ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < columns; ++c)
        row.push_back(ListViewItem(plist, static_cast<int>(i), c).text);
      out.push_back(row);
    }
    PostMessageW(partners, WM_COMMAND, IDCANCEL, 0);
    WaitFor([&] { return !IsWindow(partners); });
    return out;
  };
  EXPECT_EQ(partnerRows("PAGEﾘｽﾄ", IDC_PAGE_LIST, 3), (Rows{{"   5", "DEF67890", Sj("たけし")}}));
  EXPECT_EQ(partnerRows("SENDﾘｽﾄ", IDC_SEND_LIST, 2),
            (Rows{{"XYZ11111", Sj("あい")}, {"DEF67890", Sj("たけし")}}));

  // The list opens empty again: the users went, not only their rows.
  OpenUserList();
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(Column(2).empty());
  EXPECT_EQ(WindowTextSjis(GetDlgItem(dialog, IDC_USER_COUNT)), Sj("0人"));
}

TEST_F(UserListTest, PersonalDataOfAnUnknownIdIsRegisteredFirstAndOnlyChangesAreSent) {
  HWND question = nullptr;
  ASSERT_NO_FATAL_FAILURE(AskForUnknownPersonalData(question));
  EXPECT_TRUE(quillon.Changes().empty());
  Press(question, IDYES);

  const std::string caption = "XYZ11111" + Sj(" - ﾊﾟｰｿﾅﾙﾃﾞｰﾀの編集");
  HWND data = WaitForDialog(tarvo, Captioned(caption));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(quillon.Changes(), std::vector<std::string>{"10 XYZ11111 blank-dates"});
  const auto kept = link.LookupRecord("XYZ11111");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->handle, Sj("あい")) << "registered with the chat's handle";
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_HANDLE)), Sj("あい"));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_LABEL_HANDLE)), Sj("ハンドル :"));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_LABEL_MEMO1)), Sj("自己紹介 :"));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_UPDATE_COUNT)), "0");
  Screenshot(L"personal-data.bmp");

  // OK with nothing changed sends nothing: the window ends at once after handing anything over.
  Press(data, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(data); }));
  EXPECT_EQ(quillon.Changes().size(), 1u);

  // Now known: Edit opens the data straight away; a changed memo goes to the picker.
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  PressKey('E');
  data = WaitForDialog(tarvo, Captioned(caption));
  ASSERT_NE(data, nullptr);
  const std::wstring memo = WideFromUtf8("東京から参加");
  SendMessageTimeoutW(GetDlgItem(data, IDC_PD_MEMO1), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(memo.c_str()), SMTO_NORMAL, 5000, nullptr);
  // A memo typed in kanji takes as many characters as the record's slot holds bytes: 127 kanji
  // and one more single-byte character, and not a character more, so nothing is cut on OK.
  HWND memo2 = GetDlgItem(data, IDC_PD_MEMO2);
  auto type = [&](wchar_t c, int times) {
    for (int i = 0; i < times; ++i)
      SendMessageTimeoutW(memo2, WM_CHAR, c, 1, SMTO_NORMAL, 5000, nullptr);
  };
  type(L'\x732B', 200);  // 猫
  EXPECT_EQ(WindowTextSjis(memo2).size(), 254u);
  type(L'x', 3);
  std::string typed;
  for (int i = 0; i < 127; ++i) typed += Sj("猫");
  typed += "x";
  EXPECT_EQ(WindowTextSjis(memo2), typed);
  Press(data, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(data); }));
  EXPECT_EQ(quillon.Changes(),
            (std::vector<std::string>{"10 XYZ11111 blank-dates", "13 XYZ11111 blank-dates"}));
  const auto edited = link.LookupRecord("XYZ11111");
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->memo[0], Sj("東京から参加"));
  EXPECT_EQ(edited->memo[1], typed) << "kept as typed";
  EXPECT_EQ(edited->handle, Sj("あい"));
}

TEST_F(UserListTest, ARecordThatCannotBeReadOpensNoEmptyFieldsToSaveOverIt) {
  HWND question = nullptr;
  ASSERT_NO_FATAL_FAILURE(AskForUnknownPersonalData(question));
  quillon.Hide(true);  // the picker goes between the question and the window
  Press(question, IDYES);
  // The user is told; no window with empty fields that OK would write over the record.
  HWND told = WaitForDialog(tarvo, [&](HWND d) {
    return d != dialog && d != question && IsWindow(d) && GetDlgItem(d, IDYES) == nullptr;
  });
  ASSERT_TRUE(told);
  EXPECT_EQ(GetDlgItem(told, IDC_PD_HANDLE), nullptr) << "the personal data window opened";
  EXPECT_NE(WindowTextSjis(GetDlgItem(told, 0xFFFF)).find("XYZ11111"), std::string::npos);
  Press(told, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(told); }));
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }));
  EXPECT_EQ(FindDialog(tarvo, Captioned("XYZ11111" + Sj(" - ﾊﾟｰｿﾅﾙﾃﾞｰﾀの編集"))), nullptr);
  EXPECT_TRUE(quillon.Changes().empty());
}

TEST_F(UserListTest, AnUndeliveredEditKeepsThePersonalDataOpen) {
  Start();
  DeliverUsers();
  OpenUserList();
  ASSERT_TRUE(WaitFor([&] { return Column(2).size() == 3; }));
  PressKey(VK_HOME);  // a kept user: DEF67890 on the first row
  PressKey('E');
  const std::string caption = "DEF67890" + Sj(" - ﾊﾟｰｿﾅﾙﾃﾞｰﾀの編集");
  HWND data = WaitForDialog(tarvo, Captioned(caption));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_MEMO1)), Sj("名古屋から参加"));
  quillon.Hide(true);  // gone before OK
  const std::wstring memo = WideFromUtf8("変更");
  SendMessageTimeoutW(GetDlgItem(data, IDC_PD_MEMO2), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(memo.c_str()), SMTO_NORMAL, 5000, nullptr);
  Press(data, IDOK);
  HWND warning = WaitForDialog(tarvo, [&](HWND d) { return d != dialog && d != data; });
  ASSERT_TRUE(warning);
  EXPECT_TRUE(IsWindow(data)) << "not closed as if saved";
  Press(warning, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(warning); }));
  EXPECT_EQ(WindowTextSjis(GetDlgItem(data, IDC_PD_MEMO2)), Sj("変更")) << "the text typed stays";
  Press(data, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(data); }));
  EXPECT_TRUE(quillon.Changes().empty());
}

TEST_F(UserListTest, AutoSettingMakesKnownUsersPartnersShownWithThePickersHandle) {
  profile::WriteInt(L"Page Settings", L"Auto Setting", 1);
  Start();
  DeliverUsers();
  Deliver({PageHeader(7, "GHI00000")});
  PressKey('P', {VK_CONTROL});
  dialog = WaitForDialog(tarvo, Captioned(Sj("PAGEﾘｽﾄ")));
  ASSERT_NE(dialog, nullptr);
  list = GetDlgItem(dialog, IDC_PAGE_LIST);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == list; }, 5000));
  // The users the picker keeps became partners by themselves; the other did not.
  auto rows = [&] {
    Rows out;
    DWORD_PTR n = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 5000, &n);
    for (DWORD_PTR i = 0; i < n; ++i) {
      RemoteItem job = ListViewItem(list, static_cast<int>(i), 0);
      out.push_back({job.text, std::to_string(job.image),
                     ListViewItem(list, static_cast<int>(i), 1).text,
                     ListViewItem(list, static_cast<int>(i), 2).text});
    }
    return out;
  };
  // The image list holds the mark alone: a partner the picker does not know has none.
  EXPECT_TRUE(WaitFor([&] {
    return rows() == Rows{{"  12", "0", "ABC12345", Sj("さくら")},
                          {"   5", "0", "DEF67890", Sj("たけし")},
                          {"   7", "1", "GHI00000", "?"}};
  })) << rows().size();
  PressKey('A');
  EXPECT_TRUE(WaitFor([&] {
    const Rows r = rows();
    return r.size() == 3 && r[0][3] == Sj("さくら姫") && r[1][3] == Sj("ﾀｹｼ様") && r[2][3] == "?";
  }));
}

TEST_F(UserListTest, ASlowOrDamagedPickerLeavesTheListWorkingOnItsOwnData) {
  Start();
  DeliverUsers();
  OpenUserList();
  PressKey('A');  // the picker's handles where it has them
  ASSERT_TRUE(WaitFor([&] { return Column(3)[0] == Sj("ﾀｹｼ様"); }));

  // Damaged answers: each text is read within its slot, whatever the picker wrote after it.
  const std::string filled = Sj("ﾀｹｼ様") + "QQQ";
  quillon.SetDamage(quillon::kUnterminated);
  EXPECT_TRUE(WaitFor([&] { return Column(3)[0].starts_with(filled); }));
  EXPECT_EQ(Column(3)[0].size(), 256u) << "the whole slot and not a byte more";
  quillon.SetDamage(quillon::kShort);
  EXPECT_TRUE(WaitFor([&] { return Column(3)[0].size() == 300 - 256; })) << Column(3)[0];
  EXPECT_TRUE(Column(3)[0].starts_with(filled));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"DEF67890", "XYZ11111", "ABC12345"}));
  quillon.SetDamage(quillon::kIntact);

  // A picker slower than the bound: the list waits once, then counts it as not running. Each
  // read below is timed on its own: one that waited for the picker lasts a whole call bound, any
  // other is a round trip, far shorter however busy the machine is.
  constexpr DWORD kPickerDelayMs = 5000;
  quillon.SetDelay(kPickerDelayMs);
  int waits = 0;
  DWORD longest = 0;
  auto timed = [&](auto read) {
    const DWORD t0 = GetTickCount();
    auto result = read();
    const DWORD took = GetTickCount() - t0;
    longest = std::max(longest, took);
    if (took + 100 >= kQuillonCallTimeoutMs) ++waits;
    return result;
  };
  auto handles = [&] {
    std::vector<std::string> column;
    for (int row = 0; row < 3; ++row)
      column.push_back(timed([&] { return ListViewItem(list, row, 3).text; }));
    return column;
  };
  const std::vector<std::string> stored = {Sj("たけし"), Sj("あい"), Sj("さくら")};
  EXPECT_TRUE(WaitFor([&] { return handles() == stored; }));
  EXPECT_LE(waits, 1) << "one bounded wait, not one per row";
  EXPECT_LT(longest, kPickerDelayMs) << "the wait ends at the bound, not at the picker's answer";
  EXPECT_TRUE(WaitFor([&] { return !Enabled(IDC_EDIT_PERSONAL); }));
  waits = 0;
  EXPECT_EQ(handles(), stored);
  EXPECT_TRUE(timed([&] { return RoundTrip(frame); }));
  EXPECT_EQ(waits, 0) << "answers without waiting for the picker again";

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(CloseTarvo());
}

TEST_F(UserListTest, APickerKilledWhileTheListIsOpenLeavesItsOwnData) {
  Start();
  DeliverUsers();
  OpenUserList();
  PressKey('A');
  ASSERT_TRUE(WaitFor([&] { return Column(3)[0] == Sj("ﾀｹｼ様"); }));
  ASSERT_TRUE(Enabled(IDC_EDIT_PERSONAL));
  quillon.Kill();
  EXPECT_TRUE(WaitFor([&] { return !Enabled(IDC_EDIT_PERSONAL); }));
  EXPECT_EQ(Column(3), (std::vector<std::string>{Sj("たけし"), Sj("あい"), Sj("さくら")}));
  for (const auto& row : ReadRows(true)) EXPECT_EQ(row[1], "7") << row[3];
  // The window still does its work: Delete takes the selected user away.
  PressKey(VK_DELETE);
  EXPECT_TRUE(WaitFor([&] { return Column(2).size() == 2; }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(CloseTarvo());
}

}  // namespace
}  // namespace tarvo::e2e
