// The plain way to find a text by character, for checking the program's matcher: both texts are
// first decoded into characters, each folded to one canonical spelling through tables written
// out as Japanese text, and the pattern is compared at every character of the text.
#pragma once

#include <string_view>
#include <vector>

#include "core/text/matcher.h"

namespace tarvo::testing {

// Every match, overlapping ones too, in order of their starts.
std::vector<MatchSpan> ReferenceMatches(std::string_view text, std::string_view pattern,
                                        MatchOptions options);

}  // namespace tarvo::testing
