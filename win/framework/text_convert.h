// The one pair of conversions between the program's Shift-JIS text and the UTF-16 of the
// platform's W functions. Code page 932 is named explicitly so that the program behaves the same
// on a Windows whose ANSI code page is not Japanese.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::win {

std::wstring ToWide(std::string_view sjis);
std::string ToSjis(std::wstring_view wide);
// The same, or nothing when a character of the text has no Shift-JIS form of its own (ToSjis
// would put a question mark or a look-alike in its place, which a search must not look for).
std::optional<std::string> ToSjisExact(std::wstring_view wide);

// The whole text of a window or control.
std::wstring WindowTextWide(HWND window);
std::string WindowTextSjis(HWND window);

}  // namespace tarvo::win
