/*
 * Builds the edit's six command rows as lambdas around the `edit` getter. Each row calls `edit()`
 * again every time it runs or updates, so a control made after the rows still gets the messages.
 * Undo, delete and paste are plain messages to the edit, cut and copy go through
 * CopyEditSelection, and select all sets the whole range.
 */
#include "win/framework/edit_commands.h"

#include <utility>

#include "core/input/line_input.h"
#include "res/framework_ids.h"
#include "win/framework/clipboard.h"

namespace tarvo::win {
namespace {

// EM_GETSEL fills the two DWORDs with the selection's start and end character positions. When
// nothing is selected, both hold the caret position.
EditSelection SelectionOf(HWND edit) {
  // Asked through pointers: the packed answer holds only 16 bits of each end.
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace

void AddEditCommands(CommandTable& table, std::function<HWND()> edit,
                     std::function<bool()> active) {
  auto send = [edit](UINT msg) { return [edit, msg] { ::SendMessageW(edit(), msg, 0, 0); }; };
  auto hasSelection = [edit] {
    const EditSelection sel = SelectionOf(edit());
    return sel.start != sel.end;
  };
  auto canPaste = [] {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
  };
  auto canSelectAll = [edit] {
    return CanSelectAll(::GetWindowTextLengthW(edit()), SelectionOf(edit()));
  };
  // A start of 0 and an end of -1 select all of the text. The caret is then scrolled into view,
  // because setting the selection does not scroll.
  auto selectAll = [edit] {
    ::SendMessageW(edit(), EM_SETSEL, 0, -1);
    ::SendMessageW(edit(), EM_SCROLLCARET, 0, 0);
  };
  auto canUndo = [edit] { return ::SendMessageW(edit(), EM_CANUNDO, 0, 0) != 0; };
  table.Add(CommandRow(ID_EDIT_UNDO, send(EM_UNDO), canUndo).While(active));
  // Copied by our own code, which waits for a clipboard another program holds a moment.
  auto copy = [edit](bool cut) { return [edit, cut] { CopyEditSelection(edit(), cut); }; };
  table.Add(CommandRow(ID_EDIT_CUT, copy(true), hasSelection).While(active));
  table.Add(CommandRow(ID_EDIT_COPY, copy(false), hasSelection).While(active));
  table.Add(CommandRow(ID_EDIT_CLEAR, send(WM_CLEAR), hasSelection).While(active));
  table.Add(CommandRow(ID_EDIT_PASTE, send(WM_PASTE), canPaste).While(active));
  // Every earlier row took its own copy of `active`, so it can be moved only into this last row.
  table.Add(CommandRow(ID_EDIT_SELECT_ALL, selectAll, canSelectAll).While(std::move(active)));
}

}  // namespace tarvo::win
