// The small services a window is handed when it is made, so that it reaches nothing global and
// never asks its parent what it is. Small objects of the main window and the application
// implement them; no window implements them for another.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/input_method.h"

namespace tarvo {

// Hands finished Shift-JIS bytes to the terminal.
class ITextSender {
 public:
  virtual ~ITextSender() = default;
  // False when the text could not be delivered (no terminal, or it did not take it). True also
  // when it waits for a terminal that does not answer: it goes out when the terminal answers.
  virtual bool SendText(const std::string& text) = 0;
  // The same for a text made from the input line `typed`: should it wait and never go out after
  // all, the typed line goes back into the input line's history.
  virtual bool SendTypedLine(const std::string& text, const std::string& typed) {
    (void)typed;
    return SendText(text);
  }
};

// The input line at the bottom of the main window.
class IInputLine {
 public:
  virtual ~IInputLine() = default;
  // Takes the focus and puts the text in place of the line's selection.
  virtual void InsertText(const std::string& text) = 0;
  virtual void FocusInputLine() = 0;
  // The line as typed.
  virtual std::string GetLine() const = 0;
  // Reads the line and empties the input line; the line enters the history.
  virtual std::string TakeLine() = 0;
};

// Where a text given by a command goes: sent at once when it ends with the send mark (a backslash
// and r), otherwise put into the input line.
class ITextOutput {
 public:
  virtual ~ITextOutput() = default;
  virtual void SendOrInsert(const std::string& text) = 0;
};

// The help pages, opened at their start or at the section (a named place in the pages) of the
// window the user asked from.
class IHelp {
 public:
  virtual ~IHelp() = default;
  virtual void ShowHelp(std::string_view section = {}) = 0;
};

// The sections of the help pages that windows open them at.
namespace help_section {
inline constexpr char kView[] = "view";
inline constexpr char kInput[] = "input";
inline constexpr char kHandleList[] = "handlelist";
inline constexpr char kUserList[] = "userlist";
inline constexpr char kPersonalData[] = "personaldata";
inline constexpr char kPartnerLists[] = "partnerlists";
inline constexpr char kSentences[] = "sentences";
inline constexpr char kFont[] = "font";
inline constexpr char kFind[] = "find";
inline constexpr char kLogSearch[] = "logsearch";
inline constexpr char kLogWindow[] = "logwindow";
}  // namespace help_section

// A part of the program that keeps settings in the profile. It writes them once, when the
// program leaves, and not again as it is destroyed.
class ISettingsOwner {
 public:
  virtual ~ISettingsOwner() = default;
  virtual void SaveSettings() = 0;
};

// The message pane of the status bar.
class IStatusText {
 public:
  virtual ~IStatusText() = default;
  virtual void ShowStatusText(unsigned stringId) = 0;
};

}  // namespace tarvo
