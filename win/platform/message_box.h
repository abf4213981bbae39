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

// Shows string `stringId` with %1 replaced, captioned with the application title; returns the
// button pressed (IDOK, IDYES...). The first form reads the application's string table.
int MessageBoxWithArg(HWND owner, unsigned stringId, const std::string& arg, UINT type);
int MessageBoxWithArg(HWND owner, const IStringTable& strings, unsigned stringId,
                      const std::string& arg, UINT type);

}  // namespace tarvo::win
