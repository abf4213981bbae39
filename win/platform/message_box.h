// Message boxes with a string-table text in which %1 stands for one argument.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/text/string_table.h"

namespace tarvo::win {

// Every "%1" of text replaced by arg. The argument is inserted as it is: a "%1" inside it (a file
// name may hold one) stays. Safe on Shift-JIS text: neither '%' nor '1' is ever a trail byte.
std::string ReplaceArg1(std::string_view text, std::string_view arg);

// Shows `text` with %1 replaced by arg, captioned `title` (the program's name when empty);
// returns the button pressed (IDOK, IDYES...).
int ShowMessageWithArg(HWND owner, const std::string& text, const std::string& arg,
                       std::string title, UINT type);

// The same for string `stringId` of a string table, captioned with the application title.
int MessageBoxWithArg(HWND owner, const IStringTable& strings, unsigned stringId,
                      const std::string& arg, UINT type);

}  // namespace tarvo::win
