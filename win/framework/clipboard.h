// Putting text on the clipboard. Another program may have the clipboard open for a moment
// (clipboard viewers and managers read it whenever it changes): a copy asks for it again for a
// short while instead of failing at once, so that what the user copied is never silently lost.
#pragma once

#include <windows.h>

#include <string_view>

namespace tarvo::win {

// Opens the clipboard for `owner`, asking again for a short while; false when it stays taken.
bool OpenClipboardPatiently(HWND owner);

// Empties the open clipboard and puts the Shift-JIS text on it, with its UTF-16 form and the
// locale that says how to read the bytes, so that pasting works on a Windows of any language.
void PutTextOnOpenClipboard(std::string_view sjis);

// Copies the selection of an edit control (and, for a cut, then deletes it), patiently as
// above; nothing happens without a selection. False when the clipboard could not be had: the
// text stays as it was.
bool CopyEditSelection(HWND edit, bool cut);

}  // namespace tarvo::win
