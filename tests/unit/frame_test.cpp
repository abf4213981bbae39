// The main window's window-free rules: where bars and panes go, where a dragged bar docks, the
// keys looked at before the accelerators, the back-scroll pane's height, and key texts.
#include <gtest/gtest.h>

#include "core/frame/frame_keys.h"
#include "core/frame/frame_layout.h"
#include "core/frame/key_text.h"
#include "res/resource.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

using testing::Sj;

TEST(FrameLayout, LaterBarsLieNearerTheirEdge) {
  // Tool bar, function keys, input line, status bar, made in that order.
  std::vector<BarRequest> bars = {
      {DockSide::kTop, 26, true},
      {DockSide::kBottom, 30, true},
      {DockSide::kBottom, 24, true},
      {DockSide::kBottom, 20, true},
  };
  Rect rest;
  std::vector<Rect> r = LayoutBars(Rect{0, 0, 640, 480}, bars, &rest);
  EXPECT_EQ(r[0], (Rect{0, 0, 640, 26}));
  EXPECT_EQ(r[3], (Rect{0, 460, 640, 480}));  // the status bar at the very bottom
  EXPECT_EQ(r[2], (Rect{0, 436, 640, 460}));
  EXPECT_EQ(r[1], (Rect{0, 406, 640, 436}));
  EXPECT_EQ(rest, (Rect{0, 26, 640, 406}));
}

TEST(FrameLayout, SideBarsFitBetweenTheOthersAndHiddenOrFloatingTakeNoRoom) {
  std::vector<BarRequest> bars = {
      {DockSide::kLeft, 30, true},
      {DockSide::kTop, 26, false},   // hidden
      {DockSide::kFloat, 26, true},  // floating
      {DockSide::kBottom, 20, true},
  };
  Rect rest;
  std::vector<Rect> r = LayoutBars(Rect{0, 0, 640, 480}, bars, &rest);
  EXPECT_EQ(r[0], (Rect{0, 0, 30, 460}));
  EXPECT_EQ(r[1], Rect{});
  EXPECT_EQ(r[2], Rect{});
  EXPECT_EQ(rest, (Rect{30, 0, 640, 460}));
}

TEST(FrameLayout, ATinyWindowNeverGetsNegativeSizes) {
  std::vector<BarRequest> bars = {{DockSide::kTop, 26, true}, {DockSide::kBottom, 20, true}};
  Rect rest;
  std::vector<Rect> r = LayoutBars(Rect{0, 0, 100, 30}, bars, &rest);
  EXPECT_GE(r[0].Height(), 0);
  EXPECT_EQ(r[1], (Rect{0, 10, 100, 30}));
  EXPECT_EQ(r[0], (Rect{0, 0, 100, 10}));
  EXPECT_EQ(rest.Height(), 0);
}

TEST(FrameLayout, DockSideOfADraggedBar) {
  const Rect client{100, 100, 500, 400};
  struct Case {
    int x, y;
    DockSide side;
  } cases[] = {
      {300, 95, DockSide::kTop},   // just above the top edge
      {300, 110, DockSide::kTop},  // just inside
      {300, 399, DockSide::kBottom}, {102, 250, DockSide::kLeft},
      {510, 250, DockSide::kRight},  {300, 250, DockSide::kFloat},  // the middle of the client area
      {300, 40, DockSide::kFloat},                                  // well above the frame
      {900, 105, DockSide::kFloat},  // beside the frame, level with its top edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(DockSideAt(client, c.x, c.y, 24), c.side) << c.x << "," << c.y;
}

TEST(FrameLayout, SplitterRows) {
  SplitRows s = LayoutSplitRows(400, 0, 6);
  EXPECT_EQ(s.upper, 0);
  EXPECT_EQ(s.lowerTop, 6);
  EXPECT_EQ(s.lower, 394);
  s = LayoutSplitRows(400, 150, 6);
  EXPECT_EQ(s.upper, 150);
  EXPECT_EQ(s.lowerTop, 156);
  EXPECT_EQ(s.lower, 244);
  // A remembered height larger than the window leaves the divider in sight.
  s = LayoutSplitRows(100, 300, 6);
  EXPECT_EQ(s.upper, 94);
  EXPECT_EQ(s.lower, 0);
  s = LayoutSplitRows(3, 50, 6);
  EXPECT_EQ(s.upper, 0);
  EXPECT_EQ(s.lower, 0);
}

TEST(FrameLayout, DraggingTheDivider) {
  EXPECT_EQ(DraggedUpperHeight(103, 3, 400, 6, 8), 100);
  EXPECT_EQ(DraggedUpperHeight(9, 3, 400, 6, 8), 0);  // near the top the row closes
  EXPECT_EQ(DraggedUpperHeight(-50, 3, 400, 6, 8), 0);
  EXPECT_EQ(DraggedUpperHeight(900, 3, 400, 6, 8), 394);
}

TEST(FrameKeys, KeysBeforeTheAccelerators) {
  struct Case {
    FrameKey key;
    int height;
    bool backFocused, inputFocused, historyOpen, shift;
    FrameKeyAction action;
  } cases[] = {
      {kKeyPageUp, 0, false, false, false, false, FrameKeyAction::kOpenBackScroll},
      {kKeyPageUp, 120, true, false, false, false, FrameKeyAction::kNone},
      {kKeyPageDown, 120, false, false, false, false, FrameKeyAction::kFocusBackScroll},
      {kKeyPageDown, 120, true, false, false, false, FrameKeyAction::kNone},  // it scrolls
      {kKeyPageDown, 0, false, false, false, false, FrameKeyAction::kNone},
      {kKeyUp, 0, false, true, false, false, FrameKeyAction::kHandleList},
      {kKeyUp, 0, false, true, false, true, FrameKeyAction::kUserList},
      {kKeyUp, 0, false, true, true, false, FrameKeyAction::kNone},  // the history list is open
      {kKeyUp, 0, false, false, false, false, FrameKeyAction::kNone},
      {kKeyOther, 0, false, true, false, false, FrameKeyAction::kNone},
  };
  for (const Case& c : cases) {
    FrameKeyState s{c.height, c.backFocused, c.inputFocused, c.historyOpen, c.shift};
    EXPECT_EQ(DecideFrameKey(c.key, s), c.action) << c.key << " " << c.height;
  }
}

TEST(FrameKeys, BackScrollOpensAtHalfThenAtTheHeightItWasClosedWith) {
  BackScrollToggle t = ToggleBackScroll(0, -1, 301);
  EXPECT_TRUE(t.opened);
  EXPECT_EQ(t.newHeight, 150);
  EXPECT_EQ(t.storedHeight, 150);
  // The user dragged it to 200 and closed it with the command.
  t = ToggleBackScroll(200, t.storedHeight, 400);
  EXPECT_FALSE(t.opened);
  EXPECT_EQ(t.newHeight, 0);
  EXPECT_EQ(t.storedHeight, 200);
  // Reopened (also after a restart, with the stored height read back).
  t = ToggleBackScroll(0, 200, 400);
  EXPECT_EQ(t.newHeight, 200);
  EXPECT_EQ(t.storedHeight, 200);
}

TEST(KeyText, MacrosSendMarkAndInsert) {
  struct Case {
    std::string text;
    KeyTextKind kind;
    unsigned command;
  } cases[] = {
      {"#Log", KeyTextKind::kCommand, ID_FILE_LOG},
      {"#Exit", KeyTextKind::kCommand, ID_APP_EXIT},
      {"#BackScroll", KeyTextKind::kCommand, ID_VIEW_BACKSCROLL},
      {"#Help", KeyTextKind::kCommand, ID_HELP_FINDER},
      {"#ResetSendList", KeyTextKind::kResetList, 0},
      {"#log", KeyTextKind::kInsert, 0},   // case matters
      {"#Log ", KeyTextKind::kInsert, 0},  // a blank after it: no macro
      {"/U\\r", KeyTextKind::kSend, 0},
      {"/U ", KeyTextKind::kInsert, 0},
      {"", KeyTextKind::kNothing, 0},
      {"\\r", KeyTextKind::kSend, 0},
      {"r", KeyTextKind::kInsert, 0},
      // The second byte of a double-byte character may be the backslash byte: not a send mark.
      {Sj("ソ") + "r", KeyTextKind::kInsert, 0},
      {Sj("ソ") + "\\r", KeyTextKind::kSend, 0},
  };
  for (const Case& c : cases) {
    KeyTextAction a = DecideKeyText(c.text);
    EXPECT_EQ(a.kind, c.kind) << c.text;
    EXPECT_EQ(a.command, c.command) << c.text;
  }
}

TEST(KeyText, EachResetMacroNamesItsListAndStatus) {
  struct Case {
    std::string text;
    ChatListKind list;
    unsigned statusId;
  } cases[] = {
      {"#ResetHandleList", ChatListKind::kHandle, IDS_HANDLE_LIST_CLEARED},
      {"#ResetUserList", ChatListKind::kUser, IDS_USER_LIST_CLEARED},
      {"#ResetPageList", ChatListKind::kPage, IDS_PAGE_LIST_CLEARED},
      {"#ResetSendList", ChatListKind::kSend, IDS_SEND_LIST_CLEARED},
  };
  for (const Case& c : cases) {
    KeyTextAction a = DecideKeyText(c.text);
    EXPECT_EQ(a.kind, KeyTextKind::kResetList) << c.text;
    EXPECT_EQ(a.list, c.list) << c.text;
    EXPECT_EQ(a.statusId, c.statusId) << c.text;
  }
}

}  // namespace
}  // namespace tarvo
