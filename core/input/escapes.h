#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Backslash escapes of every outgoing text: \\ gives a backslash, "\ " a blank, \t or \T a TAB,
// \r or \R a CR, \n or \N an LF; any other backslash pair, and a backslash at the very end, is
// dropped. The trail byte of a double-byte character is never taken for a backslash.
std::string ExpandEscapes(std::string_view text);

}  // namespace tarvo
