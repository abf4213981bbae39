// Control bars: windows that the frame stacks along its edges. The tool bar can be dragged by
// its gripper to any edge or off the frame, where it floats in a small window of its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/frame/frame_layout.h"
#include "res/framework_ids.h"
#include "win/framework/accessible_base.h"
#include "win/framework/command.h"
#include "win/framework/dpi.h"
#include "win/framework/window.h"

namespace tarvo::win {

class FrameWindow;

class ControlBar : public Window {
 public:
  // Sides a bar may be docked at.
  enum : unsigned {
    kDockTop = 1,
    kDockBottom = 2,
    kDockLeft = 4,
    kDockRight = 8,
    kDockAny = 15,
  };
  // Border lines drawn by the bar itself.
  enum : unsigned { kBorderTop = 1, kBorderBottom = 2 };

  UINT BarId() const { return m_nId; }
  DockSide Side() const { return m_side; }
  bool IsShown() const { return m_bShown; }
  unsigned DockSides() const { return m_nDockSides; }
  void EnableDocking(unsigned sides) { m_nDockSides = sides; }

  // Thickness wanted along an edge: the height for top and bottom, the width for left and right.
  virtual int CalcThickness(bool horizontal, int length) = 0;
  // Size of the bar when it floats, without the small frame around it.
  virtual SIZE CalcFloatingSize() { return SIZE{200, CalcThickness(true, 200)}; }
  // Called when the bar is turned to lie along a side or to float.
  virtual void OnOrientation(bool horizontal) { (void)horizontal; }
  // Idle update of buttons and panes from the command states.
  virtual void UpdateCommandStates(const std::vector<CommandTarget*>& route) { (void)route; }
  // Whether the bar state store keeps this bar's place and visibility across runs. A bar that is
  // opened for one errand starts hidden every time.
  virtual bool RemembersState() const { return true; }
  // The frame moved to a display of another scaling: the bar makes its fonts, images and sizes
  // again for `dpi`. The frame lays the bars out afterwards.
  virtual void OnDpiChanged(int dpi) { m_nDpi = dpi; }
  int Dpi() const { return m_nDpi; }

 protected:
  friend class FrameWindow;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void PaintBorders(HDC dc);
  // The height the border lines of m_nBorders take together.
  int BorderThickness() const;
  // A 96-DPI length at the bar's DPI.
  int Scaled(int length96) const { return tarvo::win::Scaled(length96, m_nDpi); }

  FrameWindow* m_pFrame = nullptr;
  UINT m_nId = 0;
  DockSide m_side = DockSide::kTop;
  DockSide m_lastDocked = DockSide::kTop;
  bool m_bShown = true;
  unsigned m_nDockSides = 0;
  unsigned m_nBorders = 0;
  POINT m_ptFloat{CW_USEDEFAULT, CW_USEDEFAULT};  // screen position of the floating window
  int m_nDpi = tarvo::kBaseDpi;                   // the frame's, taken at creation
};

// The window class our own bars and small frames use.
const wchar_t* ControlBarClass();

class ToolBar : public ControlBar {
 public:
  // One strip of the button images, drawn for a scaling (in percent of 96 DPI).
  struct ImageStrip {
    int percent = 100;
    UINT bitmapId = 0;
  };
  // The buttons come from the tool bar resource `resourceId` (the one list of them, in the
  // resource script): its image size at 100 % and its command ids in order, 0 for a separator;
  // image i of a strip belongs to the i-th command. The strip for the frame's DPI is taken from
  // `strips` (ImageScalePercent): images are never stretched.
  bool Create(FrameWindow* frame, UINT id, UINT resourceId, std::vector<ImageStrip> strips);

  int CalcThickness(bool horizontal, int length) override;
  SIZE CalcFloatingSize() override;
  void OnOrientation(bool horizontal) override;
  void UpdateCommandStates(const std::vector<CommandTarget*>& route) override;
  // The buttons are made again with the strip for the new DPI.
  void OnDpiChanged(int dpi) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  LRESULT OnNotify(NMHDR* hdr);
  void OnPaint();
  void OnSize();
  void OnLButtonDown(POINT pt);
  void OnMouseMove(POINT pt);
  void OnLButtonUp(POINT pt);
  void EndDrag(bool apply, POINT screenPt);
  void DrawDragFrame(POINT screenPt);
  SIZE ButtonsExtent() const;
  bool Horizontal() const { return m_side != DockSide::kLeft && m_side != DockSide::kRight; }
  // Makes the tool bar control with its buttons and the images for m_nDpi.
  bool MakeButtons();

  HWND m_hToolbar = nullptr;
  SIZE m_sizeImage100{};  // an image's size at 100 %
  std::vector<ImageStrip> m_arrStrips;
  std::vector<UINT> m_arrButtons;
  std::vector<CommandState> m_arrShown;  // the states last applied, to avoid needless redraws
  bool m_bDragging = false;
  bool m_bDragFrameShown = false;
  RECT m_rcDragFrame{};
  POINT m_ptGrab{};
};

// A status bar on the common control: pane 0 is the frame's message pane. A screen reader reads
// every pane, the ones drawn here too (status_bar_access.cpp): the control knows no text of an
// owner-drawn pane, so the bar answers for it.
class StatusBar : public ControlBar, private AccessibleItems {
 public:
  StatusBar() : m_access(*this) {}

  enum : unsigned {
    kPaneNoBorders = 1,
    kPaneStretch = 2,
    kPaneDisabled = 4,
    kPaneOwnerDraw = 8,
  };
  struct Pane {
    UINT id = 0;  // 0 for a separator pane whose text is set from code
    unsigned style = 0;
    int width = 0;  // text width in pixels
    std::wstring text;
  };

  virtual bool Create(FrameWindow* frame, UINT id = ID_VIEW_STATUS_BAR);
  // Ids of the panes in order; a pane with an id shows that string-table text.
  bool SetIndicators(const std::vector<UINT>& ids);
  int PaneCount() const { return static_cast<int>(m_arrPanes.size()); }
  const Pane& GetPane(int i) const { return m_arrPanes[static_cast<size_t>(i)]; }
  void SetPaneInfo(int i, UINT id, unsigned style, int width);
  void SetPaneStyle(int i, unsigned style);
  void SetPaneText(int i, const std::wstring& text, bool update = true);
  int TextWidth(const std::wstring& text) const;

  int CalcThickness(bool horizontal, int length) override;
  void UpdateCommandStates(const std::vector<CommandTarget*>& route) override;
  // WM_DRAWITEM of an owner-drawn pane, passed back by the frame, goes to DrawPane.
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  // The system's status bar font at the new DPI; the indicators are measured again.
  void OnDpiChanged(int dpi) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // The window style asked for at creation; a derived bar may take bits away.
  virtual DWORD CreationStyle(DWORD style) { return style; }
  // An owner-drawn pane needs painting (WM_DRAWITEM sent to the frame is passed on here).
  virtual void DrawPane(const DRAWITEMSTRUCT& dis) { (void)dis; }
  void ApplyParts();
  void ApplyText(int i);
  // The common control's border widths: around the bar, above and below the text, and between
  // two panes.
  struct Borders {
    int horizontal = 0;
    int vertical = 0;
    int between = 0;
  };
  Borders GetBorders() const;
  // The bar's font for its DPI, given to the control.
  void UseFontForDpi();

  std::vector<Pane> m_arrPanes;
  OwnedFont m_font;

 private:
  friend class FrameWindow;
  // The text a pane shows: an indicator that is off shows none, unless it is drawn here, where
  // it keeps its label in grey.
  std::wstring ShownText(int i) const;
  // The text a reader is given for a pane: nothing from an indicator that is off.
  std::wstring ReadText(int i) const;
  // The control's text questions about a pane drawn here; false for the others, which the
  // control answers itself.
  bool AnswerTextQuestion(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const;

  // A child for each pane, named by its text; an indicator that is off is unavailable.
  long Role() override;
  int ChildCount() override;
  std::wstring ChildName(int child) override;
  long ChildRole(int child) override;
  long ChildState(int child) override;
  std::optional<RECT> ChildRect(int child) override;

  AccessibleAnswer m_access;
};

// A bar made from a dialog template (a child dialog), such as the line input bar.
class DialogBar : public ControlBar {
 public:
  bool Create(FrameWindow* frame, UINT templateId, DockSide side, unsigned borders, UINT id);
  // The same bar in a window that is no frame: the parent places it, as high as CalcThickness
  // says, and the bar's commands are its own business. Made hidden.
  bool CreateChild(HWND parent, UINT templateId, DockSide side, unsigned borders, UINT id);
  int CalcThickness(bool horizontal, int length) override;
  // The template's size follows the scaling.
  void OnDpiChanged(int dpi) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  SIZE m_sizeTemplate{};
};

}  // namespace tarvo::win
