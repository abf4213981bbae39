// A pasted text cut into lines, and joined back into one for the input line.
#include "core/input/paste.h"

#include <gtest/gtest.h>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

using Lines = std::vector<std::string>;
using testing::Sj;

TEST(Paste, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\n", {"one"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
      {Sj("表示\r\nです"), {Sj("表示"), Sj("です")}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPastedLines(c.text), c.lines) << c.text;
}

TEST(Paste, JoinsIntoOneLineAndFeedsTheUploadLineByLine) {
  EXPECT_EQ(JoinPastedLines({"a", "", "b c", "d"}), "a b c d");
  EXPECT_EQ(JoinPastedLines({"", ""}), "");
  EXPECT_EQ(PastedLinesAsUpload({"a", "", "b"}), "a\n\nb\n");
}

}  // namespace
}  // namespace tarvo
