// The log search's text holds only what a log can hold: a character Shift-JIS lacks is refused
// with a message before anything is searched, never looked for as the question mark the lossy
// conversion would put in its place.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {

class LogSearchText : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    UseLogFolder();
    // A question mark to be found if the text were turned into one.
    ASSERT_TRUE(WriteFileBytes(logFolder + L"\\RT240103.log",
                               "==== Start Log [2024/01/03 09:00:00] "
                               "==============================\r\n(1,aki)what?\r\n"
                               "==== End Log   [2024/01/03 09:30:00] "
                               "==============================\r\n"));
    StartPeer();
    StartTarvoInFront();
  }
};

TEST_F(LogSearchText, ACharacterShiftJisLacksIsRefusedAndNothingIsSearched) {
  PressKey('G', {VK_CONTROL, VK_SHIFT});
  HWND dialog = WaitForDialog(tarvo, Captioned(Sj("ログから検索")));
  ASSERT_TRUE(dialog);
  HWND text = GetDlgItem(dialog, IDC_LOGSEARCH_TEXT);
  HWND list = GetDlgItem(dialog, IDC_LOGSEARCH_RESULTS);
  HWND status = GetDlgItem(dialog, IDC_LOGSEARCH_STATUS);
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  TypeText("what한");
  // Read back as Shift-JIS here, where the lossy conversion shows the character as "?".
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(text) == "what?"; })) << WindowTextSjis(text);
  const std::string statusBefore = WindowTextSjis(status);
  PressKey(VK_RETURN);

  HWND error = WaitForDialog(tarvo, [&](HWND d) { return d != dialog; });
  ASSERT_TRUE(error) << "the text was not refused";
  EXPECT_EQ(WindowTextSjis(error), "Tarvo95");
  EXPECT_EQ(WindowTextSjis(GetDlgItem(error, 0xFFFF)),
            Sj("Shift-JIS で表せない文字が含まれているため、この文字列では検索できません。"));
  SaveScreenshotOncePainted(L"log_search_text_refused.bmp", {dialog, error});
  // Nothing was searched: the window still shows no search at all.
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(WindowTextSjis(status), statusBefore);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(error); }));

  // The text is left selected in its box: what is typed next replaces it and is searched.
  ASSERT_TRUE(WaitFor([&] { return FocusOfThread(dialog) == text; }));
  TypeText("what");
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(text) == "what"; })) << WindowTextSjis(text);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] {
    return WindowTextSjis(status) == Sj("1 件見つかりました（1 ファイル）");
  })) << WindowTextSjis(status);
  EXPECT_EQ(ListViewText(list, 0, 2), "(1,aki)what?");
}

}  // namespace tarvo::e2e
