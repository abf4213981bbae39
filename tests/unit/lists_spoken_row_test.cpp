#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lists/spoken_row.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

TEST(SpokenRow, CellsWithoutTheirPaddingJoinedByOneBlank) {
  struct Case {
    std::vector<std::string> cells;
    std::string spoken;
  } cases[] = {
      // A user row as the list draws it: JOB and CH padded to their columns.
      {{"  12", "   3 ", "ABC12345", Sj("さくら")}, Sj("12 3 ABC12345 さくら")},
      // Unknown JOB and channel read as drawn; an empty handle is left out.
      {{"   ?", "   ? ", "XYZ11111", ""}, "? ? XYZ11111"},
      // Blanks inside a cell stay; a tab pads like a blank.
      {{"\tDEF67890", Sj("ﾀｹｼ 様 ")}, Sj("DEF67890 ﾀｹｼ 様")},
      // Double-byte characters at the ends are whole, their second byte that of a backslash
      // (ソ, 表) or not.
      {{Sj("ソ"), Sj(" 表 ")}, Sj("ソ 表")},
      {{"", "  ", ""}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SpokenRow(c.cells), c.spoken) << c.spoken;
}

}  // namespace
}  // namespace tarvo
