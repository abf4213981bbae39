/*
 * Tests the function-key bar model: each key's caption and text per modifier bank with fallbacks,
 * reading and saving the profile, key rectangles by mode and DPI, the key-message filter's
 * decision table, and how keyboard and mouse presses turn into text sent on release. The fixture
 * builds a FunctionKeyModel over an empty in-memory profile and a string table, then lays it out
 * at 600 by 20. Tests then drive it with UpdateModifiers, PreTranslateKey and the mouse calls,
 * reading back the Effect's send and repaint fields.
 */
#include <gtest/gtest.h>

#include "core/input/function_keys.h"
#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;
using testing::Sj;
// Keys are zero-based indexes: F1 is 0 and F12 is 11, while 12 (F13) lies outside the bar.
constexpr int kF1 = 0;
constexpr int kF12 = 11;
constexpr KeyEvent kDown = KeyEvent::kDown;
constexpr KeyEvent kUp = KeyEvent::kUp;
constexpr KeyEvent kSysDown = KeyEvent::kSysDown;
constexpr KeyEvent kSysUp = KeyEvent::kSysUp;

class FunctionKeys : public ::testing::Test {
 protected:
  // Laid out up front, so KeyRect and IsVisible already have rectangles when a test starts.
  FunctionKeys() : model(profile, strings) { model.LayoutKeys(600, 20); }

  // Press and release one F key through the filter, as the frame would.
  std::optional<std::string> Tap(int key, KeyEvent down = kDown, KeyEvent up = kUp) {
    // Both the down and the up must be consumed by the filter. Only the release's effect is
    // returned, because the down's effect is discarded.
    bool consumed = false;
    model.PreTranslateKey(down, key, true, false, &consumed);
    EXPECT_TRUE(consumed);
    auto effect = model.PreTranslateKey(up, key, true, false, &consumed);
    EXPECT_TRUE(consumed);
    return effect.send;
  }

  MemoryProfile profile;
  NativeStringTable strings;
  FunctionKeyModel model;
};

// With Ctrl alone, key index 2 has an empty caption and text, so its caption falls back to "C3":
// the bank letter plus the one-based key number. Its text stays empty. Index 12 is past the last
// key and gives "" either way.
TEST_F(FunctionKeys, KeyStringsFollowTheBankAndFallBack) {
  struct Case {
    bool shift, ctrl;
    int key;
    bool forCaption;
    std::string expected;
  } cases[] = {
      {false, false, 8, true, "UPL"},      {false, false, 8, false, "#Upload"},
      {false, false, 0, true, "(^_^)"},  // empty caption shows the text
      {false, false, 9, true, Sj("短文")}, {true, false, 8, true, "LOG"},
      {true, false, 0, true, "(;_;)"},     {true, false, 11, false, "#Exit"},
      {false, true, 2, true, "C3"},  // both empty: bank letter and number
      {false, true, 2, false, ""},         {true, true, 0, false, "/U "},
      {true, true, 11, true, "/HA "},      {false, false, 12, true, ""},
  };
  for (const auto& c : cases) {
    // Each lookup first selects the bank from the case's modifiers.
    model.UpdateModifiers(c.shift, c.ctrl);
    EXPECT_EQ(model.GetKeyString(c.key, c.forCaption), c.expected)
        << c.shift << c.ctrl << " key " << c.key << " caption " << c.forCaption;
  }
}

TEST_F(FunctionKeys, ProfileValuesWinAndAreAllWrittenBack) {
  // Values are written before the model below is built, because it reads them when constructed.
  // Keys 0 is mode 0, giving 8 keys.
  profile.WriteInt("Function Key", "Keys", 0);
  // The stored empty caption for F9 is kept rather than replaced by the default "UPL", so the
  // caption falls back to the text "#Upload".
  profile.WriteString("Function Key", "Caption F9", "");  // stored empty stays empty
  // The backslash and r are stored as two plain characters and read back unchanged.
  profile.WriteString("Function Key", "Text D12", "/X\\r");
  FunctionKeyModel stored(profile, strings);
  EXPECT_EQ(stored.KeyCount(), 8);
  EXPECT_EQ(stored.GetKeyString(8, true), "#Upload");
  stored.UpdateModifiers(true, true);
  EXPECT_EQ(stored.GetKeyString(11, false), "/X\\r");

  MemoryProfile out;
  stored.Save(out);
  EXPECT_EQ(out.GetInt("Function Key", "Keys", -9), 0);
  EXPECT_EQ(out.GetString("Function Key", "Text B10", "?"), "#BackScroll");
  EXPECT_TRUE(out.Has("Function Key", "Caption C12"));
  // One Keys value, plus a caption and a text for each of the 12 keys in each of the 4 banks: 1 +
  // 12 × 4 × 2 = 97 writes. Hidden keys are saved too.
  EXPECT_EQ(out.WriteLog().size(), 1u + 12 * 8);
}

TEST(FunctionKeyLayout, ModesGiveKeyCountsAndGroups) {
  struct Case {
    int mode, count, gaps;
  } cases[] = {{0, 8, 1}, {1, 10, 1}, {2, 12, 2}, {-1, 12, 2}, {7, 12, 2}};
  for (const auto& c : cases) {
    KeyArrangement a = ArrangementFor(c.mode);
    EXPECT_EQ(a.keyCount, c.count) << c.mode;
    EXPECT_EQ(a.groupGaps, c.gaps) << c.mode;
  }
}

TEST(FunctionKeyLayout, GroupsTouchGapsAreFourAndTheRemainderGoesLast) {
  // 100 pixels, 12 keys: 88 to share, so eight keys of 7 and four of 8.
  KeyLayout l = LayoutKeys(100, 20, 2);
  // Groups of 4 keys: 2+7+7+7+7 = 30, plus a gap of 4 makes 34. Likewise 55+7+4 = 66, then the
  // wider keys step by 8 up to 90+8 = 98, which is 100 minus the margin of 2.
  int expectedLeft[12] = {2, 9, 16, 23, 34, 41, 48, 55, 66, 74, 82, 90};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(l.rects[i].left, expectedLeft[i]) << i;
    EXPECT_EQ(l.rects[i].Width(), i < 8 ? 7 : 8) << i;
    EXPECT_EQ(l.rects[i].top, 2);
    EXPECT_EQ(l.rects[i].bottom, 22);
    EXPECT_TRUE(l.visible[i]);
  }

  for (int mode : {0, 1, 2}) {
    for (int width : {0, 7, 333, 1024}) {
      KeyLayout k = LayoutKeys(width, 14, mode);
      KeyArrangement a = ArrangementFor(mode);
      // Keys per group: mode 0 gives 8/2 = 4, mode 1 gives 10/2 = 5 and mode 2 gives 12/3 = 4.
      int group = a.keyCount / (a.groupGaps + 1);
      for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(k.visible[i], i < a.keyCount) << mode << " " << width << " " << i;
        if (i >= a.keyCount) continue;
        // Even at a width of 0 or 7, no key gets a negative width.
        EXPECT_LE(k.rects[i].left, k.rects[i].right);
        if (i > 0) {
          // Keys within a group touch; a group's first key starts 4 pixels after the previous key
          // ends.
          EXPECT_EQ(k.rects[i].left - k.rects[i - 1].right, i % group == 0 ? 4 : 0);
        }
      }
      // The right edge is checked only when the width exceeds the gaps plus both margins. At width
      // 7 in mode 2, 7 is not above 12, so the check is skipped.
      if (width > 4 * a.groupGaps + 4) {
        EXPECT_EQ(k.rects[a.keyCount - 1].right, width - 2);
      }
    }
  }
}

TEST(FunctionKeyLayout, GapsMarginsAndHeightsScaleWithTheDpi) {
  // At 200 % the gaps are 8 and the margins 4; the font is the window's own, made for its DPI.
  KeyLayout l = LayoutKeys(200, 40, 2, 192);
  // At DPI 192, twice 96, the margin is 4, the bottom is 4+40 = 44 and the last right edge is
  // 200-4 = 196.
  EXPECT_EQ(l.rects[0].left, 4);
  EXPECT_EQ(l.rects[0].top, 4);
  EXPECT_EQ(l.rects[0].bottom, 44);
  EXPECT_EQ(l.rects[4].left - l.rects[3].right, 8);
  EXPECT_EQ(l.rects[11].right, 196);
  // A font twice as high at twice the DPI gives a bar twice as high, and 1.5 times at 150 %.
  EXPECT_EQ(BarHeight(26, 4, 0, 192), 2 * BarHeight(13, 2, 0, 96));
  // DPI 144 is 1.5 times 96. The expected value is the 96-DPI height times 3/2 in integer
  // arithmetic, plus one.
  EXPECT_EQ(BarHeight(20, 3, 0, 144), BarHeight(13, 2, 0, 96) * 3 / 2 + 1);
}

// F10 and Alt+F5 arrive as system keys and are still taken. Alt+F4 passes so the window can close.
// A missing window, a composing input method, no function key, F13 and other events all pass.
TEST(FunctionKeyFilter, DecisionTable) {
  struct Case {
    KeyEvent event;
    int key;
    bool hasWindow, ime;
    KeyFilterAction action;
    int expectedKey;
  } cases[] = {
      {kDown, kF1, true, false, KeyFilterAction::kPress, 0},
      {kUp, kF12, true, false, KeyFilterAction::kRelease, 11},
      {kDown, kF4, true, false, KeyFilterAction::kPress, 3},
      {kSysDown, 9, true, false, KeyFilterAction::kPress, 9},  // F10 is a system key
      {kSysUp, 9, true, false, KeyFilterAction::kRelease, 9},
      {kSysDown, 4, true, false, KeyFilterAction::kPress, 4},    // Alt+F5
      {kSysDown, kF4, true, false, KeyFilterAction::kPass, -1},  // Alt+F4 closes
      {kSysUp, kF4, true, false, KeyFilterAction::kPass, -1},
      {kDown, kF1, false, false, KeyFilterAction::kPass, -1},
      {kDown, 6, true, true, KeyFilterAction::kPass, -1},  // F7 converts the composition
      {kUp, 6, true, true, KeyFilterAction::kPass, -1},
      {kDown, kNoFunctionKey, true, false, KeyFilterAction::kPass, -1},
      {kSysDown, kNoFunctionKey, true, false, KeyFilterAction::kPass, -1},
      {kDown, 12, true, false, KeyFilterAction::kPass, -1},  // F13
      {KeyEvent::kOther, kF1, true, false, KeyFilterAction::kPass, -1},
  };
  for (const auto& c : cases) {
    KeyFilterDecision d = FilterKeyMessage(c.event, c.key, c.hasWindow, c.ime);
    EXPECT_EQ(d.action, c.action) << static_cast<int>(c.event) << " " << c.key;
    // The key index is checked only for events the bar takes.
    if (c.action != KeyFilterAction::kPass) {
      EXPECT_EQ(d.key, c.expectedKey) << static_cast<int>(c.event) << " " << c.key;
    }
    EXPECT_EQ(d.Consumed(), c.action != KeyFilterAction::kPass);
  }
}

TEST_F(FunctionKeys, HoldingAKeySendsOnceOnRelease) {
  bool consumed = false;
  std::size_t repaints = 0;
  // Auto-repeated downs send nothing and ask for a single repaint between them. The text is sent
  // once, on release.
  for (int i = 0; i < 3; ++i) {  // auto-repeat
    auto e = model.PreTranslateKey(kDown, kF1, true, false, &consumed);
    EXPECT_TRUE(consumed);
    EXPECT_FALSE(e.send);
    repaints += e.repaint.size();
  }
  EXPECT_EQ(repaints, 1u);
  EXPECT_TRUE(model.IsPressed(0));
  auto up = model.PreTranslateKey(kUp, kF1, true, false, &consumed);
  ASSERT_TRUE(up.send);
  EXPECT_EQ(*up.send, "(^_^)");
  EXPECT_FALSE(model.IsPressed(0));
  EXPECT_EQ(up.repaint, std::vector<int>{0});
}

TEST_F(FunctionKeys, HiddenKeysStillSendAndNeverStayPressed) {
  model.SetKeyMode(0);
  model.LayoutKeys(600, 20);
  // Mode 0 shows only 8 keys, so index 8 (F9) is hidden, yet it still sends.
  EXPECT_FALSE(model.IsVisible(8));
  EXPECT_EQ(Tap(8), "#Upload");                      // F9
  EXPECT_EQ(Tap(9, kSysDown, kSysUp), "#Sentence");  // F10
  model.SetKeyMode(2);
  model.LayoutKeys(600, 20);
  // After switching back to 12 keys, no hidden key is left drawn as pressed.
  EXPECT_FALSE(model.IsPressed(8));
  EXPECT_FALSE(model.IsPressed(9));
}

TEST_F(FunctionKeys, ReleaseSendsFromTheBankShownThen) {
  // UpdateModifiers returns true only when the bank changes, so the repeated call returns false.
  EXPECT_TRUE(model.UpdateModifiers(true, false));
  EXPECT_FALSE(model.UpdateModifiers(true, false));
  EXPECT_EQ(model.GetKeyString(8, true), "LOG");
  bool consumed = false;
  model.PreTranslateKey(kDown, kF1, true, false, &consumed);
  EXPECT_TRUE(model.UpdateModifiers(false, false));  // Shift let go before F1
  auto up = model.PreTranslateKey(kUp, kF1, true, false, &consumed);
  // "(^_^)" is the plain bank's F1. It is sent because Shift was released before the key came up,
  // so the Shift bank's "(;_;)" is not used.
  EXPECT_EQ(up.send, "(^_^)");
}

TEST_F(FunctionKeys, MouseSendsOnlyWhenReleasedOnTheKey) {
  const Rect r = model.KeyRect(2);
  FunctionKeyModel::Effect e;
  ASSERT_TRUE(model.MouseDown(r.left + 1, r.top + 1, &e));
  EXPECT_TRUE(model.IsPressed(2));
  // Dragging off the key unpresses it and repaints only that key.
  EXPECT_EQ(model.MouseMove(r.right + 50, r.top + 1).repaint, std::vector<int>{2});
  EXPECT_FALSE(model.IsPressed(2));
  EXPECT_FALSE(model.MouseUp().send);  // released off the key

  ASSERT_TRUE(model.MouseDown(r.left + 1, r.top + 1, &e));
  model.MouseMove(r.right + 50, r.top + 1);
  model.MouseMove(r.left + 2, r.top + 2);  // back onto it
  // The press is restored when the pointer returns, so the release sends key index 2's plain-bank
  // text.
  EXPECT_EQ(model.MouseUp().send, "(^^;)");
  EXPECT_FALSE(model.Captured());

  // x = 1 lies in the left margin before the first key starts at 2, so no press and no capture
  // happen.
  EXPECT_FALSE(model.MouseDown(1, 5, &e));  // the margin before the first key
  EXPECT_FALSE(model.Captured());

  // The capture taken away in the middle of a press ends it; the release then sends nothing.
  ASSERT_TRUE(model.MouseDown(r.left + 1, r.top + 1, &e));
  EXPECT_EQ(model.CaptureLost().repaint, std::vector<int>{2});
  EXPECT_FALSE(model.IsPressed(2));
  EXPECT_FALSE(model.MouseUp().send);
}

TEST_F(FunctionKeys, AKeyUpSendsOnlyAfterTheBarTookItsKeyDown) {
  bool consumed = false;
  // F1 went down in another program; only its release reaches this one.
  auto up = model.PreTranslateKey(kUp, kF1, true, false, &consumed);
  // A release is sent only when the bar also took the matching key down.
  EXPECT_FALSE(up.send);
  // F2 went down while the input method was composing, and is released after it confirmed.
  model.PreTranslateKey(kDown, kF1 + 1, true, true, &consumed);
  // The down was not consumed because the input method was composing, so the later release sends
  // nothing.
  EXPECT_FALSE(consumed);
  EXPECT_FALSE(model.PreTranslateKey(kUp, kF1 + 1, true, false, &consumed).send);
  // A full press still sends, once.
  EXPECT_EQ(Tap(0), "(^_^)");
  // A second release after a completed tap sends nothing.
  EXPECT_FALSE(model.PreTranslateKey(kUp, kF1, true, false, &consumed).send);
}

}  // namespace
}  // namespace tarvo
