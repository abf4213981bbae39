// The chat panes as the user works with them: selecting in the back-scroll pane by mouse and by
// Shift with the keys, copying, sending the selection and putting it into the input line; typing
// there going on in the input line; the live pane handing the focus on; the live pane following
// new rows while the back-scroll pane stays where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

class BackScrollSelection : public ChatWindowTest {
 protected:
  void SetUp() override {
    ChatWindowTest::SetUp();
    if (HasFatalFailure()) return;
    lines = {"first line",  "second line", Sj("三行目は日本語です"),
             "fourth line", "fifth line",  "sixth line"};
    DeliverLines(lines);
    OpenBackScroll();
    if (HasFatalFailure()) return;
    rows = PaneRows::Of(parts.backPane);
    ASSERT_GT(rows.visible, static_cast<int>(lines.size()))
        << "the back-scroll pane should show every row from the first";
  }

  // The pointer moves on only once the pane has taken the press, and the button goes up only
  // once it has let the mouse go again: synthesised input comes in as fast as it is made.
  void Drag(POINT from, POINT to) {
    MouseTo(from);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == parts.backPane; }))
        << "the pane did not take the press";
    MouseTo(to);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitFor([&] { return CaptureOfThread(frame) == nullptr; }))
        << "the pane did not let the mouse go";
  }
  void Click(POINT at) { Drag(at, at); }
  void ShiftKeys(std::initializer_list<WORD> keys) {
    for (WORD k : keys) PressKey(k, {VK_SHIFT});
  }
  // Moves the caret a row up (or down from the first row) and waits until it shows there. Keys
  // are taken in order, so the keys pressed before have been handled then.
  void KeysHandled() {
    const auto before = CaretOfThread(frame);
    ASSERT_TRUE(before.has_value()) << "the pane shows no caret";
    PressKey(before->top > rows.topStrip + rows.height / 2 ? VK_UP : VK_DOWN);
    ASSERT_TRUE(WaitFor([&] {
      const auto now = CaretOfThread(frame);
      return now && now->top != before->top;
    })) << "the caret did not move";
  }
  HWND ContextMenu() const {
    HWND menu = tarvo.FindWindowOfClass(L"#32768");
    return menu && IsWindowVisible(menu) ? menu : nullptr;
  }
  void OpenContextMenu() {
    MouseTo(rows.At(60, 0));
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    MouseButton(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(WaitFor([&] { return ContextMenu() != nullptr; })) << "no context menu";
  }
  // Chooses a command of the pane's context menu by its mnemonic.
  void ContextCommand(WORD mnemonic) {
    OpenContextMenu();
    ASSERT_FALSE(HasFatalFailure());
    PressKey(mnemonic);
    ASSERT_TRUE(WaitFor([&] { return ContextMenu() == nullptr; })) << "the menu stayed open";
  }
  // The client x a `quarters` quarter of the way into `character` drawn after `before`.
  static int PartWayInto(const std::string& before, const std::string& character, int quarters) {
    const int x0 = ChatTextWidth(before), x1 = ChatTextWidth(before + character);
    return x0 + (x1 - x0) * quarters / 4;
  }
  bool ClipboardHolds(const std::string& sjis) const { return ClipboardBytes(CF_TEXT) == sjis; }

  std::vector<std::string> lines;
  PaneRows rows;
};

TEST_F(BackScrollSelection, MouseDragSelectsAndCopyPutsTheTextOnTheClipboardInBothForms) {
  const int right = rows.client.right - rows.client.left - 4;
  struct Case {
    const char* name;
    POINT from, to;
    std::string copied;
  };
  const std::vector<Case> cases = {
      // From the margin of one row to the margin of a later one: whole rows, line ends included.
      {"whole rows", rows.At(2, 1), rows.At(2, 3), lines[1] + "\r\n" + lines[2] + "\r\n"},
      // Dragged upwards, to beyond the end of a row: the earlier end comes first, the last row
      // without its line end.
      {"upwards", rows.At(right, 5), rows.At(2, 4), lines[4] + "\r\n" + lines[5]},
      // A press on the right half of a character puts the caret after it, on the left half
      // before it; a double-byte character is never cut.
      {"halves of characters", rows.At(kLeftMargin + PartWayInto(Sj("三"), Sj("行"), 3), 2),
       rows.At(kLeftMargin + PartWayInto(Sj("三行目は"), Sj("日"), 1), 2), Sj("目は")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetClipboardBytes("sentinel"));
    Drag(c.from, c.to);
    EXPECT_EQ(Focus(), parts.backPane);
    PressKey('C', {VK_CONTROL});
    EXPECT_TRUE(WaitFor([&] { return ClipboardHolds(c.copied); }))
        << ClipboardBytes(CF_TEXT).value_or("(nothing)");
    // The same text for programs that read the clipboard in UTF-16.
    const auto unicode = ClipboardBytes(CF_UNICODETEXT);
    ASSERT_TRUE(unicode.has_value());
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(unicode->data()),
                           unicode->size() / sizeof(wchar_t)),
              WideFromSjis(c.copied));

    // Copying empties the selection: a second copy has nothing to put there.
    ASSERT_TRUE(SetClipboardBytes("sentinel"));
    PressKey('C', {VK_CONTROL});
    KeysHandled();
    EXPECT_TRUE(ClipboardHolds("sentinel")) << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  }
}

TEST_F(BackScrollSelection, ShiftKeysSelectAndTheSelectionIsSentLineByLine) {
  Click(rows.At(2, 1));
  ShiftKeys({VK_DOWN, VK_DOWN, VK_END});
  ContextCommand('S');
  // Each selected line goes out as its own line; the part after the last line end without CR.
  const std::vector<std::string> expected = {lines[1] + "\r", lines[2] + "\r", lines[3]};
  EXPECT_TRUE(WaitFor([&] { return SentSinceStart() == expected; }))
      << ::testing::PrintToString(SentSinceStart());

  // Sending emptied the selection: the command has nothing to send.
  OpenContextMenu();
  ASSERT_FALSE(HasFatalFailure());
  PressKey('S');
  PressKey(VK_ESCAPE);  // a menu whose chosen command is disabled stays open
  ASSERT_TRUE(WaitFor([&] { return ContextMenu() == nullptr; })) << "the menu stayed open";
  // Shift with a key starts a new selection from the caret: a part of a line goes without CR. It
  // is the next text to go out: nothing went out before it.
  ShiftKeys({VK_HOME});
  ContextCommand('S');
  std::vector<std::string> withPart = expected;
  withPart.push_back(lines[3]);
  EXPECT_TRUE(WaitFor([&] { return SentSinceStart().size() >= withPart.size(); }));
  EXPECT_EQ(SentSinceStart(), withPart);
}

TEST_F(BackScrollSelection, ToInputLinePutsTheFirstSelectedRowThereAndEnterSendsIt) {
  Click(rows.At(2, 2));
  ShiftKeys({VK_DOWN, VK_END});
  ContextCommand('L');
  EXPECT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }))
      << "the input line did not take the focus";
  EXPECT_EQ(WindowTextSjis(parts.inputEdit), lines[2]) << "only the first row, without its end";
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] {
    return SentSinceStart() == std::vector<std::string>{lines[2] + "\r"};
  })) << ::testing::PrintToString(SentSinceStart());
}

TEST_F(BackScrollSelection, OnlyTheBackScrollPaneKeepsTheFocus) {
  ClickWindow(parts.livePane);
  EXPECT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }))
      << "the live pane kept the focus";
  Click(rows.At(20, 1));
  EXPECT_TRUE(WaitFor([&] { return Focus() == parts.backPane; }));
  ClickWindow(parts.livePane);
  EXPECT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
}

// Reading back in the chat and starting to type: the typing goes on in the input line, the first
// character with it, where it was left. The keys that move and select in the pane, and Copy,
// stay the pane's.
TEST_F(BackScrollSelection, TypingInThePaneGoesOnInTheInputLineAndThePaneKeepsItsOwnKeys) {
  ClickWindow(parts.livePane);
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
  TypeText("say ");
  ASSERT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "say "; }));

  Click(rows.At(2, 1));
  ASSERT_EQ(Focus(), parts.backPane);
  ShiftKeys({VK_END});
  ASSERT_TRUE(SetClipboardBytes("sentinel"));
  PressKey('C', {VK_CONTROL});
  EXPECT_TRUE(WaitFor([&] { return ClipboardHolds(lines[1]); }))
      << ClipboardBytes(CF_TEXT).value_or("(nothing)");
  KeysHandled();
  EXPECT_EQ(Focus(), parts.backPane) << "a key of the pane took the focus away";

  TypeText("hi あ");
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "say hi " + Sj("あ"); }))
      << WindowTextSjis(parts.inputEdit);
  EXPECT_EQ(Focus(), parts.inputEdit);

  // The text an input method made of a composition in the pane comes to it character by
  // character, and goes the same way.
  Click(rows.At(2, 1));
  ASSERT_EQ(Focus(), parts.backPane);
  PostMessageW(parts.backPane, WM_IME_CHAR, WideFromUtf8("語").front(), 1);
  EXPECT_TRUE(WaitFor([&] { return WindowTextSjis(parts.inputEdit) == "say hi " + Sj("あ語"); }))
      << WindowTextSjis(parts.inputEdit);
  EXPECT_EQ(Focus(), parts.inputEdit);
}

// The live pane keeps the newest rows at its bottom, above the row of the unfinished line (empty
// here); the back-scroll pane, scrolled to where the user reads, does not move.
class Following : public ChatWindowTest {};

TEST_F(Following, TheLivePaneFollowsNewRowsAndTheBackScrollPaneStays) {
  std::vector<std::string> others;
  for (int i = 0; i < 80; ++i) others.push_back("other line " + std::to_string(i));
  DeliverLines(others);
  OpenBackScroll();
  ASSERT_FALSE(HasFatalFailure());
  // Up by two pages: the caret moves half a page each time and the pane scrolls once it leaves.
  for (int i = 0; i < 4; ++i) PressKey(VK_PRIOR);
  ClickWindow(parts.livePane);  // the focus leaves, and the caret with it
  ASSERT_TRUE(WaitFor([&] { return Focus() == parts.inputEdit; }));
  Settle();

  RECT backRect{};
  GetClientRect(parts.backPane, &backRect);
  MapWindowPoints(parts.backPane, nullptr, reinterpret_cast<POINT*>(&backRect), 2);
  const ScreenShot backBefore(backRect);
  const PaneRows live = PaneRows::Of(parts.livePane);
  ASSERT_GT(live.visible, 3);
  // Screen row k of the live pane counted from the bottom.
  auto liveBand = [&](int fromBottom) {
    const int y = live.client.bottom - (fromBottom + 1) * live.height;
    return RECT{live.client.left + kLeftMargin, y, live.client.right, y + live.height};
  };
  auto liveInk = [&](int fromBottom) { return Darkest(ScreenShot(liveBand(fromBottom)).Pixels()); };
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), red = RGB(255, 0, 0);
  const COLORREF black = GetSysColor(COLOR_WINDOWTEXT), blank = GetSysColor(COLOR_WINDOW);
  if (!WaitFor([&] { return liveInk(1) == grey; })) SaveScreen(folder.File(L"screen.bmp"));
  ASSERT_EQ(ColorName(liveInk(1)), ColorName(grey)) << "the newest line is not at the bottom";

  struct Step {
    std::string line;
    std::vector<COLORREF> fromBottom;  // ink of the bottom rows after it arrived
  };
  const std::vector<Step> steps = {
      {Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"), {blank, red, grey}},
      {"the message", {blank, red, red, grey}},
      {Sj("(1,ﾊﾝﾄﾞﾙ)こんにちは"), {blank, black, red, red, grey}},
  };
  for (const auto& s : steps) {
    DeliverLines({s.line});
    WaitFor([&] {
      for (std::size_t k = 0; k < s.fromBottom.size(); ++k) {
        if (liveInk(static_cast<int>(k)) != s.fromBottom[k]) return false;
      }
      return true;
    });
    for (std::size_t k = 0; k < s.fromBottom.size(); ++k) {
      EXPECT_EQ(ColorName(liveInk(static_cast<int>(k))), ColorName(s.fromBottom[k]))
          << "screen row " << k << " from the bottom after step " << (&s - steps.data());
    }
  }
  EXPECT_TRUE(ScreenShot(backRect) == backBefore) << "the back-scroll pane moved";

  // Blocks that come back to back are painted together; the last of them is on screen all the
  // same, each line ending where the next block begins.
  const std::string header = Sj("－ JOB番号7のユーザー(XYZ00001)からメッセージです－");
  for (int i = 0; i < 40; ++i) {
    const std::string line = "flood line " + std::to_string(i) + "\r\n";
    ASSERT_EQ(peer.Deliver(line.substr(0, 6)), 1);
    ASSERT_EQ(peer.Deliver(line.substr(6)), 1);
  }
  ASSERT_EQ(peer.Deliver(header + "\r\n"), 1);
  Settle();
  WaitFor([&] { return liveInk(1) == red && liveInk(2) == grey && liveInk(0) == blank; });
  EXPECT_EQ(ColorName(liveInk(1)), ColorName(red)) << "the last block of the flood is not shown";
  EXPECT_EQ(ColorName(liveInk(2)), ColorName(grey));
  EXPECT_EQ(ColorName(liveInk(0)), ColorName(blank));
}

}  // namespace
}  // namespace tarvo::e2e
