// Opening a link of the chat with the system's handler for web addresses, without the window
// waiting for it: the shell is called on a thread of its own, which only calls it and posts the
// result back. A slow handler, or one that never answers, leaves the chat running; a failure
// comes back to the window, which tells the user.
#pragma once

#include <windows.h>

#include <string>

#include "core/view/link_settings.h"

// What a pane asks of its window about links: which clicks open one, and where the address
// under the pointer is shown.
class ILinkHost {
 public:
  virtual ~ILinkHost() = default;
  virtual tarvo::LinkOpen LinkOpenMode() const = 0;
  // The address of the link under the pointer; empty when the pointer left it.
  virtual void ShowLinkAddress(const std::string& address) = 0;
};

// Hands `address` (Shift-JIS, one that IsOpenableLink allows) whole to the system's "open" of
// it on a new thread. When done, posts `message` to `notify` with wParam 0 when it opened, or
// the system's error code, and lParam `tag`. False when no thread could be started.
bool OpenLinkInBackground(const std::string& address, HWND notify, UINT message, LPARAM tag);
