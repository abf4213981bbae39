/*
 * Checks that FrameSettings::Load reads the font, back-scroll and send-text values from a
 * MemoryProfile and keeps the defaults for out-of-range ones, and that Save writes every value in
 * a fixed order that Load reads back.
 */
#include "core/frame/frame_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::NativeStringTable;

// The cases mark the accepted ranges: a font size of -2000 loads while 2001 and INT_MIN fall back,
// and a back-scroll height of 0 loads while -40 falls back.
TEST(FrameSettings, StoredValuesAreReadAndOddOnesFallBack) {
  struct Case {
    const char* what;
    std::function<void(MemoryProfile&)> store;
    std::function<void(FrameSettings&)> expect;  // changes from the defaults
  } cases[] = {
      {"nothing stored", [](MemoryProfile&) {}, [](FrameSettings&) {}},
      {"all stored",
       [](MemoryProfile& p) {
         p.WriteInt("Font", "Size", -16);
         p.WriteString("Font", "Face Name", "Gothic");
         p.WriteInt("Window", "Back Scroll Height", 0);
         // An empty stored begin text is kept as it is, not replaced by the default.
         p.WriteString("Begin & Exit", "Begin Send Text", "");
         p.WriteString("Begin & Exit", "Exit Send Text", "/BYE\\r");
       },
       [](FrameSettings& s) {
         s.fontSize = -16;
         s.faceName = "Gothic";
         s.backScrollHeight = 0;
         s.beginSendText = "";
         s.exitSendText = "/BYE\\r";
       }},
      {"largest font heights", [](MemoryProfile& p) { p.WriteInt("Font", "Size", -2000); },
       [](FrameSettings& s) { s.fontSize = -2000; }},
      {"font height too large", [](MemoryProfile& p) { p.WriteInt("Font", "Size", 2001); },
       [](FrameSettings&) {}},
      {"font height too small", [](MemoryProfile& p) { p.WriteInt("Font", "Size", INT_MIN); },
       [](FrameSettings&) {}},
      {"negative pane height",
       [](MemoryProfile& p) { p.WriteInt("Window", "Back Scroll Height", -40); },
       [](FrameSettings&) {}},
  };
  const NativeStringTable strings;
  for (const Case& c : cases) {
    // Each case gets a fresh profile, so one case's stores cannot leak into the next.
    MemoryProfile profile;
    c.store(profile);
    FrameSettings expected;
    // Load's defaults for the two send texts differ from those of a default-built FrameSettings,
    // so they are set here before each case applies its changes.
    expected.beginSendText = "/EC OFF\\r";
    expected.exitSendText = "/E\\r";
    c.expect(expected);
    EXPECT_EQ(FrameSettings::Load(profile, strings), expected) << c.what;
  }
}

TEST(FrameSettings, EveryValueIsWrittenInOrderAndReadsBack) {
  FrameSettings s;
  s.fontSize = 12;
  s.faceName = "Mincho";
  s.backScrollHeight = 120;
  s.beginSendText = "/A\\r";
  s.exitSendText = "";
  MemoryProfile profile;
  s.Save(profile);
  // WriteLog lists each write as section, backslash and key, so this checks both the keys and the
  // order of writing.
  EXPECT_EQ(
      profile.WriteLog(),
      (std::vector<std::string>{"Font\\Size", "Font\\Face Name", "Window\\Back Scroll Height",
                                "Begin & Exit\\Begin Send Text", "Begin & Exit\\Exit Send Text"}));
  EXPECT_EQ(FrameSettings::Load(profile, NativeStringTable{}), s);
}

}  // namespace
}  // namespace tarvo
