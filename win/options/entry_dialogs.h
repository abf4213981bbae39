// The small dialogs that add an entry to a hidden list: a handle (any text but an empty one) or
// an ID (three letters and five digits).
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
