// The short-sentence window as the user meets it: the sentences of Sentence.txt beside the
// program, picked with Ctrl+T and sent or put into the input line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class Sentences : public TarvoTest {
 protected:
  void Start(const std::optional<std::string>& file) {
    if (file) {
      ASSERT_TRUE(WriteFileBytes(folder.File(L"Sentence.txt"), *file));
    }
    StartPeer();
    ASSERT_NO_FATAL_FAILURE(StartTarvoInFront());
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
    sentAtStart = peer.SentTexts().size();
  }
  bool Open() {
    PressKey('T', {VK_CONTROL});
    dialog = WaitForDialog(tarvo);
    if (!dialog) return false;
    box = GetDlgItem(dialog, IDC_SENTENCE_LIST);
    return box && WaitFor([&] { return FocusOfThread(dialog) == box; }, 5000);
  }
  bool WaitClosed() {
    return WaitFor([&] { return !IsWindow(dialog); });
  }
  int Count() const { return static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0)); }
  int Selection() const { return static_cast<int>(SendMessageW(box, LB_GETCURSEL, 0, 0)); }
  std::string Line(int i) const {
    const std::vector<std::string> items = ListBoxItems(box);
    return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[i] : std::string();
  }
  std::vector<std::string> Sent() const {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
  }
  std::string InputLine() const { return WindowTextSjis(parts.inputEdit); }

  HWND dialog = nullptr;
  HWND box = nullptr;
  std::size_t sentAtStart = 0;
};

TEST_F(Sentences, TheFirstHundredLinesAreOfferedAndTheChosenOneIsInsertedOrSent) {
  std::string file = Sj("こんにちは、みなさん\r\n\r\n/U\\r\r\n");
  for (int i = 4; i <= 150; ++i) file += Sj("短文 ") + std::to_string(i) + "\r\n";
  Start(file);
  ASSERT_TRUE(Open());
  EXPECT_EQ(WindowTextSjis(dialog), Sj("短文"));
  // Of the first hundred lines, the empty one is left out.
  EXPECT_EQ(Count(), 99);
  EXPECT_EQ(Line(0), Sj("こんにちは、みなさん"));
  EXPECT_EQ(Line(98), Sj("短文 100"));
  EXPECT_EQ(Selection(), 0);
  // The main window's icon, not one loaded for each showing and never destroyed.
  EXPECT_EQ(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0),
            static_cast<LRESULT>(GetClassLongPtrW(frame, GCLP_HICONSM)));
  if (const wchar_t* dir = _wgetenv(L"TARVO_SCREENSHOTS"))
    SaveScreen(std::wstring(dir) + L"\\sentences.bmp");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return InputLine() == Sj("こんにちは、みなさん"); })) << InputLine();

  // A sentence ending in the send mark goes out at once; the window remembers the line.
  ASSERT_TRUE(Open());
  PressKey(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return Selection() == 1; }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return Sent() == std::vector<std::string>{"/U\r"}; }));
  ASSERT_TRUE(Open());
  EXPECT_EQ(Selection(), 1);
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitClosed());
}

TEST_F(Sentences, WithoutTheFileTheCommandDoesNothingVisible) {
  Start(std::nullopt);
  PressKey('T', {VK_CONTROL});
  // A marker typed after the command lands in the input line, with no window in between.
  TypeText("marker");
  EXPECT_TRUE(WaitFor([&] { return InputLine() == "marker"; })) << InputLine();
  ASSERT_TRUE(PostedMessagesHandled());
  EXPECT_TRUE(DialogsOf(tarvo).empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Sentences, AnyFileContentOpens) {
  // A very long line, binary bytes, a lone lead byte, and no line end at the end.
  std::string file = std::string(100000, 'x') + "\r\n";
  file += std::string("bin\x01\xff\x80", 6) + "\r\n";
  file += std::string("nul\0byte", 8) + "\n";
  file += "lead\x82\r\n";
  file += Sj("最後");
  Start(file);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Count(), 5);
  EXPECT_EQ(Line(4), Sj("最後"));
  PressKey(VK_END);
  ASSERT_TRUE(WaitFor([&] { return Selection() == 4; }));
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitClosed());
  EXPECT_TRUE(WaitFor([&] { return InputLine() == Sj("最後"); })) << InputLine();
}

}  // namespace
}  // namespace tarvo::e2e
