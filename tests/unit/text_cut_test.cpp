#include "core/lists/text_cut.h"

#include <gtest/gtest.h>

#include "core/platform/text_measure.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

// One pixel per byte keeps the arithmetic visible: "...  " is 5 wide, so the room for the text
// is width - 9.
TEST(TextCut, CutsToTheRoomBeforeTheEllipsis) {
  FixedWidthMeasure measure(1, 10);
  struct Case {
    std::string text;
    int width;
    std::string out;
  } cases[] = {
      {"abcdefghijklmnop", 17, "abcdefghijklmnop"},  // narrower: whole
      {"abcdefghijklmnop", 16, "abcdefg...  "},      // exactly as wide: cut
      {"abcdefghijklmnop", 12, "abc...  "},          // room 3
      {"abcdefghijklmnop", 9, "a...  "},             // no room: one character still
      {"", 0, "...  "},
      {Sj("あいうえおか"), 12, Sj("あい") + "...  "},  // room 3: the reaching one included
      {Sj("aあいうえおか"), 12, Sj("aあ") + "...  "},  // room 3 reached with あ, which stays whole
      {Sj("aあいうえおか"), 11, Sj("aあ") + "...  "},  // room 2 passed inside あ: no split
  };
  for (const auto& c : cases)
    EXPECT_EQ(CutTextToWidth(c.text, c.width, measure), c.out) << c.text << " " << c.width;
}

}  // namespace
}  // namespace tarvo
