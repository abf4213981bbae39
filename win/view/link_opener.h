// Opening a link of the chat with the system's handler for web addresses, without the window
// waiting for it: the shell is called on a thread of its own, which only calls it and posts the
// result back. A slow handler, or one that never answers, leaves the chat running; a failure
// comes back to the window, which tells the user.
#pragma once

#include <windows.h>

#include <string>

#include "core/view/line_time_settings.h"
#include "core/view/link_settings.h"

// What a pane asks of its window about links and the lines' times: which clicks open a link,
// how the times are shown, and where the text for what is under the pointer is shown.
class ILinkHost {
 public:
  virtual ~ILinkHost() = default;
  virtual tarvo::LinkOpen LinkOpenMode() const = 0;
  // Asked when the pane is made and whenever its rows are drawn anew as a whole (the document's
  // kHintColorsChanged).
  virtual tarvo::LineTimeShow LineTimeMode() const { return tarvo::LineTimeShow::kHidden; }
  // The address of the link under the pointer, or while times are hidden the time of the line
  // under it; empty when the pointer left them.
  virtual void ShowPointerText(const std::string& text) = 0;
};

// Hands `address` (Shift-JIS, one that IsOpenableLink allows) whole to the system's "open" of
// it on a new thread. When done, posts `message` to `notify` with wParam 0 when it opened, or
// the system's error code, and lParam `tag`. False when no thread could be started.
bool OpenLinkInBackground(const std::string& address, HWND notify, UINT message, LPARAM tag);
