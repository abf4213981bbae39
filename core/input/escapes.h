#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Backslash escapes of every outgoing text: \\ gives a backslash, "\ " a blank, \t or \T a TAB,
// \r or \R a CR, \n or \N an LF; any other backslash pair, and a backslash at the very end, is
// dropped. The trail byte of a double-byte character is never taken for a backslash.
std::string ExpandEscapes(std::string_view text);

// A value taken from other people's chat lines (a handle, an ID) made fit to stand in a text that
// is escape-expanded later: its backslashes (the yen sign of a Japanese handle) are doubled so
// that they go out as received and never start an escape, and its control bytes are dropped, so
// that it can never end a command or start a second one.
std::string LiteralForEscapes(std::string_view value);

// The same value for a text that goes out as it is: only the control bytes are dropped.
std::string WithoutControlBytes(std::string_view value);

}  // namespace tarvo
