// The edit commands of a single-line edit control (undo, cut, copy, delete, paste, select all),
// as rows for the command table of the window that holds it. They answer only while `active`
// says so (the edit has the focus), so that the same commands reach a chat pane otherwise; Copy
// answers only while the edit has a selection too, so that with none it copies the chat pane's.
#pragma once

#include <windows.h>

#include <functional>

#include "win/framework/command.h"

namespace tarvo::win {

// `edit` gives the edit control when asked (it may not exist yet when the rows are made).
void AddEditCommands(CommandTable& table, std::function<HWND()> edit, std::function<bool()> active);

}  // namespace tarvo::win
