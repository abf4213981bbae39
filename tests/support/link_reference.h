// The plain way to find the links of a line, for checking the program's finder: the line is
// first decoded into characters, and every rule is then applied to whole characters with
// ordinary string operations.
#pragma once

#include <string_view>
#include <vector>

#include "core/text/links.h"

namespace tarvo::testing {

std::vector<LinkSpan> ReferenceLinks(std::string_view line);

}  // namespace tarvo::testing
