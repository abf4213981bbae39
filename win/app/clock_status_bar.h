// The main window's status bar: the message pane, the temporary-input, Caps Lock and Kana
// indicators (always labelled, grey while off), and two clock panes, the date and time and the
// time since the program started, each sized to its text.
#pragma once

#include <windows.h>

#include <string>

#include "core/platform/clock.h"
#include "core/shell/status_clock.h"
#include "res/framework_ids.h"
#include "win/framework/control_bar.h"

class CClockStatusBar : public tarvo::win::StatusBar {
 public:
  // The elapsed time counts from here.
  explicit CClockStatusBar(const tarvo::IClock& clock);

  bool Create(tarvo::win::FrameWindow* frame, UINT id = ID_VIEW_STATUS_BAR) override;
  int CalcThickness(bool horizontal, int length) override;
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  // The pane of the watched lines not gone to yet: "注目 n", shown while there are some.
  void ShowWatchCount(int count);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  DWORD CreationStyle(DWORD style) override;
  void DrawPane(const DRAWITEMSTRUCT& dis) override;

 private:
  void UpdateClocks();
  void ShowClockText(int pane, const std::string& sjis);

  const tarvo::IClock& m_localClock;
  tarvo::StatusClock m_clock;
  std::wstring m_strWatchLabel;  // the watch pane's text, %1 standing for the count
  int m_nBottomBorder = 2;       // at 96 DPI
};
