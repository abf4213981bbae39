// A part of a frame: a subsystem the frame holds as a member and adds once to its list of parts
// (FrameWindow::AddPart). The frame asks every part the same few things, always in the order of
// that list: its commands on the route, the window its dialogs belong to, the chat font, its
// settings at the end of the run and a change of DPI. A part answers only what it has; the rest
// does nothing.
#pragma once

#include <windows.h>

#include "core/shell/services.h"

namespace tarvo::win {

class CommandTarget;
class Window;

class FramePart : public tarvo::ISettingsOwner {
 public:
  // The commands the part answers for; none when null.
  virtual CommandTarget* Commands() { return nullptr; }
  // A part whose commands act on what has the keyboard focus (an edit's cut and paste) names
  // the window they act in: its commands are asked before everyone else's while the focus is
  // in that window, and after everyone else's otherwise (for what it shows wherever the focus
  // is).
  virtual const Window* CommandFocus() const { return nullptr; }
  // The frame's window, once it exists: the owner of the part's dialogs and windows.
  virtual void SetOwner(HWND owner) { (void)owner; }
  // The font the chat is drawn in, made for a display of `dpi`, at the start and whenever it
  // changes. A window open at the time takes it at once: the frame deletes the old font right
  // after. A window on a display of another scaling makes it again at its own.
  virtual void SetChatFont(HFONT font, int dpi) {
    (void)font;
    (void)dpi;
  }
  // Written once, when the run ends (never in a destructor).
  void SaveSettings() override {}
  // The frame is now on a display of this DPI. The chat font comes before, by SetChatFont.
  virtual void SetDpi(int dpi) { (void)dpi; }
};

}  // namespace tarvo::win
