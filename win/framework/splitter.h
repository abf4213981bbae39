// A static splitter of two rows and one column: two panes one above the other with a divider the
// user can drag. The upper row's height can also be set from code.
#pragma once

#include <windows.h>

#include "win/framework/dpi.h"
#include "win/framework/window.h"

namespace tarvo::win {

class Splitter : public Window {
 public:
  // At 96 DPI.
  static constexpr int kBarHeight = 6;
  // Dragged closer than this to the top, the upper row closes.
  static constexpr int kSnapHeight = 8;

  bool Create(HWND parent, UINT id);
  // The divider and the snap distance for the frame's DPI; the upper row keeps its share.
  void SetDpi(int dpi);
  // The pane windows must be children of the splitter.
  void SetPane(int row, HWND pane) { m_hPane[row == 0 ? 0 : 1] = pane; }
  HWND GetPane(int row) const { return m_hPane[row == 0 ? 0 : 1]; }
  // The height the upper row should have; the lower row takes the rest.
  void SetUpperHeight(int height) { m_nUpperWanted = height < 0 ? 0 : height; }
  // The rows' current heights as laid out.
  int RowHeight(int row) const;
  void RecalcLayout();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnPaint();
  bool OnSetCursor();
  void OnLButtonDown(int y);
  void OnMouseMove(int y);
  void OnLButtonUp();
  bool OnDivider(int y) const;

  HWND m_hPane[2] = {nullptr, nullptr};
  int m_nUpperWanted = 0;
  int m_nDpi = tarvo::kBaseDpi;
  int m_nBarHeight = kBarHeight;
  int m_nSnapHeight = kSnapHeight;
  int m_nUpper = 0;
  int m_nBarTop = 0;
  bool m_bTracking = false;
  int m_nGrab = 0;
};

}  // namespace tarvo::win
