// The find bar: a text box, the two ways of matching ("大文字と小文字を区別", "全角と半角を区別"),
// buttons for the older and the newer match, a close button and what was found. Typing shows the
// newest match; Enter the next older one, Shift+Enter the next newer one; Esc closes the bar; Tab
// moves between its controls.
//
// The bar knows nothing of the window it sits in. Its host (IFindBarHost) gives the rows to
// search and the pane's selection, shows a match, and hides the bar and moves the focus when the
// user closes it. A frame docks the bar at its bottom; any other window (a log window) makes it
// a child and places it itself, as high as CalcThickness says. Either way the host:
//   1. shows the bar and calls Activate for its find command;
//   2. calls RowsChanged when the rows it searches change (a chat that goes on);
//   3. routes the edit commands to Commands() while the bar has the focus (a frame adds the bar
//      as a part, whose commands act on the focus; a dialog needs nothing, its edit keys are the
//      edit's own; a window that takes keys of its own, such as Ctrl+C for its view, asks
//      Commands() first);
//   4. lets the bar see its keys first: the program's message loops do, through
//      PreTranslateMessage.
// Every decision (where a search starts, coming round the ends, what the bar says) is
// tarvo::FindWalk's.
#pragma once

#include <windows.h>

#include <string>

#include "core/text/string_table.h"
#include "core/view/find_walk.h"
#include "win/framework/command.h"
#include "win/framework/control_bar.h"
#include "win/framework/frame_part.h"

class IFindBarHost : public tarvo::IFindTarget {
 public:
  // The user closed the bar: hide it and give the focus to where the user works.
  virtual void CloseFindBar() = 0;
};

class CFindBar : public tarvo::win::DialogBar, public tarvo::win::FramePart {
 public:
  CFindBar(IFindBarHost& host, const tarvo::IStringTable& strings);

  // Docked at the bottom of the frame, above the bars made after it; made hidden.
  bool Create(tarvo::win::FrameWindow* frame, UINT id);
  // A child of any other window, which places it; made hidden.
  bool Create(HWND parent, UINT id);

  // The find command: the focus into the text box with its text selected. The host shows the
  // bar first.
  void Activate();
  // Fills in the text and the ways of matching without moving the pane's selection (a window
  // opened at a match found elsewhere); only the lines are counted.
  void SetQuery(const std::string& text, tarvo::MatchOptions options);
  // The rows searched changed: the lines are counted again a little later, once for a burst.
  void RowsChanged();

  // The edit commands of the text box, while it has the focus.
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }
  const tarvo::win::Window* CommandFocus() const override { return this; }

  bool PreTranslateMessage(MSG& msg) override;
  // Opened for one errand: it starts hidden every time.
  bool RemembersState() const override { return false; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Counting again after new rows waits this long, so a burst of rows costs one count.
  static constexpr UINT_PTR kRecountTimer = 1;
  static constexpr UINT kRecountDelayMs = 300;

  bool SetUp();
  void AddToolTip(UINT controlId, UINT textId);
  tarvo::MatchOptions OptionsChecked() const;
  void OnQueryChanged();
  void OnNext(tarvo::FindDirection direction);
  void OnTimer(UINT_PTR id);
  void OnSize();
  void ShowStatus(const tarvo::FindStatus& status);
  HWND Item(UINT id) const { return ::GetDlgItem(m_hWnd, static_cast<int>(id)); }

  IFindBarHost& m_host;
  const tarvo::IStringTable& m_strings;
  tarvo::FindWalk m_walk;
  tarvo::win::CommandTable m_commands;
  HWND m_hToolTip = nullptr;
  bool m_bFilling = false;  // the controls are being set from code, not by the user
  bool m_bRecountDue = false;
  bool m_bRecountTimer = false;
};
