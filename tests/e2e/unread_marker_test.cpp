// The last-read marker as the user meets it: a line come while another program is in front gets
// the red rule along its top in the live pane; "未読の境目へ移動" shows it in the back-scroll pane
// too; coming back to the bottom takes it away after a moment, and the View menu's command takes
// it at once.
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

constexpr COLORREF kUnreadRed = RGB(255, 0, 0);

class UnreadMarker : public ChatWindowTest {
 protected:
  bool RuleOn(HWND pane, int row) const {
    return Contains(ScreenShot(PaneRows::Of(pane).Band(row)).Pixels(), kUnreadRed);
  }
  bool NoRuleIn(HWND pane, int rows) const {
    for (int row = 0; row < rows; ++row)
      if (RuleOn(pane, row)) return false;
    return true;
  }
};

TEST_F(UnreadMarker, ALineComeWhileAwayIsMarkedUntilTheUserIsBackAtTheBottom) {
  DeliverLines({"(1,aki)seen as it came"});
  Settle();
  EXPECT_TRUE(NoRuleIn(parts.livePane, 1)) << "a line seen as it came was marked";

  // Another program in front: the rule goes above the first line come meanwhile, not the next.
  ASSERT_TRUE(MakeForeground(peer.Frame()));
  DeliverLines({"(2,bob)first unseen", "(2,bob)second unseen"});
  ASSERT_TRUE(WaitFor([&] { return RuleOn(parts.livePane, 1); }))
      << "no rule above the first line come while away";
  EXPECT_FALSE(RuleOn(parts.livePane, 0));
  EXPECT_FALSE(RuleOn(parts.livePane, 2));

  // Gone to in the back-scroll pane, drawn there too.
  PostMessageW(frame, WM_COMMAND, ID_VIEW_GOTO_UNREAD, 0);
  auto backOpen = [&] {
    RECT rc{};
    return GetClientRect(parts.backPane, &rc) && rc.bottom > 0;
  };
  ASSERT_TRUE(WaitFor([&] { return backOpen() && RuleOn(parts.backPane, 1); }))
      << "the back-scroll pane does not show the rule";
  SaveScreenshotOncePainted(L"unread_marker.bmp", {frame});

  // Back in front with the newest line in sight: the rule goes by itself after a moment.
  ASSERT_TRUE(MakeForeground(frame));
  EXPECT_TRUE(WaitFor([&] { return NoRuleIn(parts.livePane, 3) && NoRuleIn(parts.backPane, 3); }))
      << "the rule stayed after coming back to the bottom";

  // Away again: a new marker, taken at once by the command without coming back.
  ASSERT_TRUE(MakeForeground(peer.Frame()));
  DeliverLines({"(2,bob)third unseen"});
  ASSERT_TRUE(WaitFor([&] { return RuleOn(parts.livePane, 3); }));
  PostMessageW(frame, WM_COMMAND, ID_VIEW_MARK_READ, 0);
  EXPECT_TRUE(WaitFor([&] { return NoRuleIn(parts.livePane, 4); }))
      << "the command did not take the rule";
  EXPECT_NE(GetForegroundWindow(), frame);
}

}  // namespace
}  // namespace tarvo::e2e
