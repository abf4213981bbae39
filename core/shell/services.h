// The small services a window is handed when it is made, so that it reaches nothing global and
// never asks its parent what it is. The main window and the application implement them.
#pragma once

#include <string>

namespace tarvo {

// Hands finished Shift-JIS bytes to the terminal.
class ITextSender {
 public:
  virtual ~ITextSender() = default;
  // False when the text could not be delivered (no terminal, or it did not take it).
  virtual bool SendText(const std::string& text) = 0;
};

// The input line at the bottom of the main window.
class IInputLine {
 public:
  virtual ~IInputLine() = default;
  // Takes the focus and puts the text in place of the line's selection.
  virtual void InsertText(const std::string& text) = 0;
  virtual void FocusInputLine() = 0;
};

// Where a text given by a command goes: sent at once when it ends with the send mark (a backslash
// and r), otherwise put into the input line.
class ITextOutput {
 public:
  virtual ~ITextOutput() = default;
  virtual void SendOrInsert(const std::string& text) = 0;
};

// The input method of the window that has the keyboard focus.
class IInputMethod {
 public:
  virtual ~IInputMethod() = default;
  // Opens or closes it; returns whether it was open before.
  virtual bool SetOpen(bool open) = 0;
  // Open and holding characters not yet confirmed.
  virtual bool IsComposing() = 0;
};

// The help pages.
class IHelp {
 public:
  virtual ~IHelp() = default;
  virtual void ShowHelp() = 0;
};

// The message pane of the status bar.
class IStatusText {
 public:
  virtual ~IStatusText() = default;
  virtual void ShowStatusText(unsigned stringId) = 0;
};

}  // namespace tarvo
