// The program's own window messages, in one list: no two take one number, and a reader finds
// every one here. The messages of the terminal and of the ID picker are fixed by those programs
// and live with their links (win/link).
#pragma once

#include <windows.h>

namespace tarvo::win {

// ---- To the main window, from the parts that ask it for something ------------------------------

// Posted by the line input bar when Enter is pressed in the input line.
constexpr UINT WM_INPUTLINE = WM_USER + 100;
// Sent by the function key bar with a key's text: wParam = the zero-ended Shift-JIS text.
constexpr UINT WM_KEYTEXT = WM_USER + 110;
// Sent by a window whose Help was asked for: lParam points to the name of the section of the
// help pages to open (empty for their start), valid for the call.
constexpr UINT WM_SHOWHELP = WM_USER + 120;

// ---- Posted to a window by itself, to act once the message at hand is done, or by its worker ---

// The PAGE or SEND list window: its model's rows changed.
constexpr UINT WM_PARTNERS_CHANGED = WM_APP + 1;
// The upload window: the next line may go.
constexpr UINT WM_UPLOAD_NEXTLINE = WM_APP + 2;
// A chat pane that took the focus while it had no room: decided once the layout is done.
constexpr UINT WM_VIEW_CHECKFOCUS = WM_APP + 0x210;
// A chat pane, from the thread it opened a link on: wParam = the system's error (0 when it
// opened), lParam = the tag of that opening.
constexpr UINT WM_VIEW_LINKOPENED = WM_APP + 0x211;
// The log search window, from its worker: lParam = a batch of what was found, which the window
// then owns.
constexpr UINT WM_LOGSEARCH_BATCH = WM_APP + 0x240;
// The log search window: lay out again once a change of DPI has been carried out in full.
constexpr UINT WM_LOGSEARCH_LAYOUT = WM_APP + 0x241;
// To the frame from a floating bar's window, which must not be destroyed inside its own message
// handler: wParam = the bar, lParam = the side it docks at.
constexpr UINT WM_DOCKBAR = WM_APP + 0x3F0;

}  // namespace tarvo::win
