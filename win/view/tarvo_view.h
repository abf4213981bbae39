// A chat pane: shows the document's rows in the chat font, the newest row at the bottom while it
// follows the chat. The back-scroll pane keeps its place and has a scroll bar.
#pragma once

#include <windows.h>

#include "core/chat/doc_services.h"
#include "win/framework/command.h"
#include "win/framework/window.h"

namespace tarvo {
class CTarvoDoc;
}

namespace tarvo::win {
class FrameWindow;
}

class CTarvoView : public tarvo::win::Window,
                   public tarvo::win::CommandTarget,
                   public tarvo::IDocObserver {
 public:
  CTarvoView() = default;
  ~CTarvoView() override;

  bool Create(HWND parent, UINT id, tarvo::CTarvoDoc* doc, tarvo::win::FrameWindow* frame);

  // Switches set by the frame before the pane is shown.
  int m_bSelectable = 1;  // takes a selection and the focus
  int m_bScrollBar = 1;   // shows a vertical scroll bar
  int m_bAutoFollow = 1;  // keeps the newest row in sight

  HFONT GetChatFont() const { return m_hFont; }
  void SetChatFont(HFONT font, bool redraw);
  // Shows the last rows and follows new ones from now on.
  void ScrollToEnd();
  // The document's rows were replaced (a file loaded, emptied): show them from the end.
  void OnInitialUpdate();

  void OnDocUpdate(int hint) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnPaint();
  void OnSize();
  void OnVScroll(int code);
  void OnMouseWheel(int delta);
  bool OnKeyDown(WPARAM vk);
  void OnSetFocus();
  int VisibleRows() const;  // rows that fit whole
  int LastTopRow() const;
  void ScrollTo(int top);
  void UpdateScrollBar();
  void MeasureFont();

  tarvo::CTarvoDoc* m_pDoc = nullptr;
  tarvo::win::FrameWindow* m_pFrame = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hOwnFont = nullptr;  // the default font made here
  int m_nLineHeight = 16;
  int m_nTopRow = 0;
  bool m_bAtEnd = true;
  int m_nWheelRest = 0;
};
