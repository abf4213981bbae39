// The line input bar: a dialog bar at the bottom of the main window holding one drop-down combo
// box. Its edit part is the input line, its list the history of sent lines. Enter asks the main
// window to send the line; Insert switches to a temporary second line and back; Tab and
// Shift+Tab complete a handle before the caret. While the input line has the focus the bar
// serves the edit commands.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/input/handle_completion.h"
#include "core/input/line_input.h"
#include "core/platform/input_method.h"
#include "core/shell/services.h"
#include "core/text/string_table.h"
#include "win/framework/command.h"
#include "win/framework/control_bar.h"
#include "win/framework/frame_part.h"
#include "win/framework/window.h"

namespace tarvo {
class IProfile;
}

// The edit part of the combo box, subclassed: it remembers its selection while it has no focus.
class CLineInputEdit : public tarvo::win::Window {
 public:
  // Asked before a paste, however it comes (keys, menus, the edit's own context menu): true when
  // it took care of the paste itself.
  std::function<bool()> m_onPaste;
  // Tab: whether it would complete now, and doing so (back: Shift+Tab); true when it did.
  std::function<bool()> m_wantsTab;
  std::function<bool(bool back)> m_onTab;
  // Anything else the user does in the line: a cycle of completion ends.
  std::function<void()> m_onOtherInput;

  std::string GetText() const;
  void SetText(const std::string& sjis);
  tarvo::EditSelection GetSelection() const;
  void SetSelection(const tarvo::EditSelection& sel);
  void ScrollCaret();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  tarvo::EditSelection m_selSaved;  // kept across loss and return of the focus
  bool m_bEatTabChar = false;       // the character of a Tab that completed
};

class CLineInputBar : public tarvo::win::DialogBar,
                      public tarvo::IInputLine,
                      public tarvo::win::FramePart {
 public:
  // Reads what follows a completed handle; it is written once, at the end of the run. The input
  // method says when a composition holds the keys completion would take.
  CLineInputBar(tarvo::IProfile& profile, tarvo::IInputMethod& inputMethod);
  // Bottom-aligned with a border on its top side.
  bool Create(tarvo::win::FrameWindow* frame, UINT id);

  std::string GetLine() const override { return m_wndEdit.GetText(); }
  // Reads the line and empties the input line, which forgets its undo; the line enters the
  // history. After the temporary line, the line put aside comes back.
  std::string TakeLine() override;
  // Takes the focus and replaces the input line's selection with the text.
  void InsertText(const std::string& sjis) override;
  void FocusInputLine() override;
  bool HasFocus() const;
  bool IsListDropped() const;
  bool IsTemporary() const { return m_model.IsTemporary(); }
  // Lines taken from the input line that were never sent, oldest first: the newest ends on top
  // of the history.
  void RestoreToHistory(const std::vector<std::string>& lines);
  // Where the lines of a paste of several lines go when the user chooses to send them, and the
  // texts of the question.
  void SetLinesSender(const tarvo::IStringTable& strings,
                      std::function<void(const std::vector<std::string>&)> send) {
    m_pStrings = &strings;
    m_sendLines = std::move(send);
  }
  // Where Tab finds the handles to complete, asked at each Tab.
  void SetCompletionSources(tarvo::ICompletionSourceProvider& sources) { m_pSources = &sources; }
  // The options' handle list page edits its settings.
  tarvo::HandleCompletion& Completion() { return m_completion; }
  // The key filter the main window runs before dispatching a message; true when used up.
  bool PreTranslateKey(const MSG& msg);

  int CalcThickness(bool horizontal, int length) override;

  // The edit commands while the input line has the focus; the temporary-input indicator always.
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }
  const tarvo::win::Window* CommandFocus() const override { return this; }
  // The line is typed in the chat font.
  void SetChatFont(HFONT font, int dpi) override;
  void SaveSettings() override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void SwapTemporary();
  void ApplyHistory(const tarvo::InputHistory::Edit& edit, const std::string& line);
  void OnSize();
  void OnSetFont(HFONT font, bool redraw);
  // Several lines on the clipboard: asks whether to send them as lines, join them or not paste.
  bool OnPaste();
  // Handle completion (line_input_completion.cpp).
  bool CanComplete() const;
  bool WantsTab();
  bool OnTab(bool back);
  void EndCompletion();
  void ShowCompletionCount();

  HWND m_hCombo = nullptr;
  CLineInputEdit m_wndEdit;
  tarvo::LineInputModel m_model;
  tarvo::win::CommandTable m_commands;
  std::function<void(const std::vector<std::string>&)> m_sendLines;
  const tarvo::IStringTable* m_pStrings = nullptr;
  tarvo::IProfile& m_profile;
  tarvo::IInputMethod& m_inputMethod;
  tarvo::HandleCompletion m_completion;
  tarvo::ICompletionSourceProvider* m_pSources = nullptr;
};
