/*
 * Checks ChooseJapaneseFace against a table of installed face lists. The most preferred known face
 * that is present wins, matched without regard to Latin letter case and returned as listed.
 * Otherwise the first non-empty face not starting with '@' is taken, and otherwise nothing.
 */
#include "core/shell/japanese_face.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

TEST(JapaneseFace, TheBestKnownFacePresentIsChosenElseTheFirstHorizontalOne) {
  struct Case {
    const char* what;
    std::vector<std::string> available;
    // nullopt is expected when no face qualifies, as with an empty list or one holding only '@'
    // faces.
    std::optional<std::string> chosen;
  } cases[] = {
      {"nothing with the Japanese characters", {}, std::nullopt},
      {"only vertical faces", {"@MS Gothic", "@IPAGothic"}, std::nullopt},
      {"the Japanese name of the classic face wins over everything",
       {"IPAGothic", "MS UI Gothic", Sj("ＭＳ Ｐゴシック"), "MS PGothic"},
       Sj("ＭＳ Ｐゴシック")},
      {"preference, not the system's order, decides",
       {"IPAGothic", "@IPAPGothic", "IPAPGothic"},
       "IPAPGothic"},
      {"the Latin letters' case does not matter, the name is given as listed",
       {"ipapgothic"},
       "ipapgothic"},
      {"a name that only looks alike does not count: the first horizontal face is taken",
       {"@Unknown", "Some Mincho", "MS PGothic Bold"},
       "Some Mincho"},
      {"the fixed-pitch face is still better than an unknown one",
       {"Other Gothic", Sj("ＭＳ ゴシック")},
       Sj("ＭＳ ゴシック")},
      {"an empty name is never a face", {"", "Other"}, "Other"},
  };
  for (const auto& c : cases) {
    // Labels each failure with the case's description, so the failing row of the table is named.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseJapaneseFace(c.available), c.chosen);
  }
}

}  // namespace
}  // namespace tarvo
