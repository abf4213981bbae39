// The small dialogs that add an entry to a list of the options: a hidden handle (any text but an
// empty one), a hidden ID (three letters and five digits) or a watch word (more than blanks, and
// only characters the chat's Shift-JIS can hold).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tarvo {
class IStringTable;
}

// The entry typed, or nothing when the dialog was cancelled.
std::optional<std::string> AskHandleEntry(HWND parent);
std::optional<std::string> AskIdEntry(HWND parent, const tarvo::IStringTable& strings);
std::optional<std::string> AskWatchWordEntry(HWND parent, const tarvo::IStringTable& strings);
