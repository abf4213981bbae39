// Creation of the main window's panes, bars and font.
#include <algorithm>
#include <cwchar>

#include "core/chat/tarvo_doc.h"
#include "core/input/escapes.h"
#include "core/shell/placement.h"
#include "res/resource.h"
#include "win/app/japanese_font.h"
#include "win/app/main_frame.h"
#include "win/framework/dpi.h"
#include "win/framework/frame_timer_ids.h"
#include "win/framework/text_convert.h"

namespace {
constexpr UINT kSplitterId = IDW_PANE_FIRST;  // the client window of the frame
}  // namespace

bool CMainFrame::OnCreate() {
  // The tool bar, the function keys, the input line and the status bar, in this order; the find
  // bar, hidden until it is asked for, between the function keys and the input line, so that it
  // opens right above the input line.
  if (!CreateClient()) return false;
  if (!m_wndToolBar.Create(this, ID_VIEW_TOOLBAR, IDR_MAINFRAME,
                           {{100, IDB_TOOLBAR}, {150, IDB_TOOLBAR_150}, {200, IDB_TOOLBAR_200}}))
    return false;
  if (!m_wndFunctionKeyBar.Create(this, IDW_FUNCTION_KEY_BAR)) return false;
  if (!m_wndFindBar.Create(this, IDW_FIND_BAR)) return false;
  if (!m_wndLineInputBar.Create(this, IDW_LINE_INPUT_BAR)) return false;
  if (!m_wndStatusBar.Create(this, ID_VIEW_STATUS_BAR)) return false;
  m_listWindows.SetOwner(m_hWnd);
  m_sentenceWindow.SetOwner(m_hWnd);
  m_logWindows.SetOwner(m_hWnd);
  m_optionsWindow.SetOwner(m_hWnd);
  m_watchAlerts.SetOwner(m_hWnd);
  m_uploader.SetOwner(m_hWnd);
  ::DragAcceptFiles(m_hWnd, TRUE);
  EnableDocking(tarvo::win::ControlBar::kDockAny);
  SetIdleMessage();
  // The back-scroll pane's height was kept in pixels of the scaling of its time.
  if (m_settings.backScrollHeight > 0)
    m_settings.backScrollHeight =
        tarvo::Rescale(m_settings.backScrollHeight,
                       tarvo::StoredPlacementDpi(m_services.profile, "Window"), Dpi());
  SetChatFont();
  m_timers.Start();
  ::SetTimer(m_hWnd, tarvo::win::TIMER_LOGCLOCK, kLogClockPeriodMs, nullptr);
  SetActiveView(&m_wndLiveView);
  RecalcLayout();
  // Before the link polls: the text reaches VedeVuvu only if it is already there and ready.
  m_output.SendText(tarvo::ExpandEscapes(m_settings.beginSendText));
  return true;
}

bool CMainFrame::CreateClient() {
  if (!m_wndSplitter.Create(m_hWnd, kSplitterId)) return false;
  // The live pane takes no selection and has no scroll bar; the back-scroll pane stays where the
  // user scrolled it.
  m_wndLiveView.m_bSelectable = false;
  m_wndLiveView.m_bScrollBar = false;
  m_wndBackView.m_bAutoFollow = false;
  if (!m_wndBackView.Create(m_wndSplitter.Hwnd(), IDW_BACK_SCROLL_PANE, &m_doc, this)) return false;
  if (!m_wndLiveView.Create(m_wndSplitter.Hwnd(), IDW_LIVE_PANE, &m_doc, this)) return false;
  m_wndBackView.SetOutput(&m_output);
  m_wndLiveView.SetOutput(&m_output);
  m_wndSplitter.SetPane(0, m_wndBackView.Hwnd());
  m_wndSplitter.SetPane(1, m_wndLiveView.Hwnd());
  m_wndSplitter.SetUpperHeight(0);
  m_wndSplitter.SetDpi(Dpi());
  m_wndBackView.SetDpi(Dpi());
  m_wndLiveView.SetDpi(Dpi());
  SetClient(m_wndSplitter.Hwnd());
  return true;
}

void CMainFrame::SetChatFont() {
  // Without a saved face the panes keep their own font, the system's default one, and the saved
  // size means nothing; but where that font cannot show Japanese, one that can takes its place at
  // its height. It is not saved, so the same profile keeps the default look on a Japanese system.
  // On a display of another scaling than the screen's, the default font is made at its DPI.
  if (m_settings.faceName.empty()) {
    HFONT font = tarvo::win::CreateJapaneseGuiFont(Dpi());
    if (!font && (m_hChatFont || Dpi() != tarvo::win::SystemDpi()))
      font = tarvo::win::CreateGuiFontForDpi(Dpi());
    if (font) UseChatFont(font);
    return;
  }
  // A saved face keeps the rest of the pane's own font.
  LOGFONTW lf{};
  HFONT current = m_wndLiveView.GetChatFont();
  if (!current || ::GetObjectW(current, sizeof(lf), &lf) == 0) {
    lf = LOGFONTW{};
    lf.lfCharSet = SHIFTJIS_CHARSET;
  }
  // The size is kept as at 96 DPI, so the font has the same size in points at any scaling.
  lf.lfHeight = tarvo::FontHeightForDpi(m_settings.fontSize, Dpi());
  lf.lfWidth = 0;
  std::wstring face = tarvo::win::ToWide(m_settings.faceName);
  face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
  std::wmemset(lf.lfFaceName, 0, LF_FACESIZE);
  std::wmemcpy(lf.lfFaceName, face.data(), face.size());
  HFONT font = ::CreateFontIndirectW(&lf);
  if (font) UseChatFont(font);
}

void CMainFrame::ChangeChatFont(const LOGFONTW& chosen) {
  // The font dialog gives heights at the screen's DPI; the window may be on another display.
  const int stored = tarvo::StoredFontHeight(chosen.lfHeight, tarvo::win::SystemDpi());
  LOGFONTW lf = chosen;
  lf.lfHeight = tarvo::FontHeightForDpi(stored, Dpi());
  lf.lfWidth = 0;
  HFONT font = ::CreateFontIndirectW(&lf);
  if (!font) return;
  m_settings.fontSize = stored;
  m_settings.faceName = tarvo::win::ToSjis(chosen.lfFaceName);
  UseChatFont(font);
  // The bars may have changed height.
  RecalcLayout();
  m_wndSplitter.RecalcLayout();
}

void CMainFrame::UseChatFont(HFONT font) {
  // Every window lets go of the old font before it is deleted.
  HFONT old = m_hChatFont;
  m_hChatFont = font;
  m_wndLiveView.SetChatFont(font, true);
  m_wndBackView.SetChatFont(font, true);
  m_listWindows.SetChatFont(font);
  m_sentenceWindow.SetChatFont(font);
  m_logWindows.SetChatFont(font, Dpi());
  ::SendMessageW(m_wndLineInputBar.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ::SendMessageW(m_wndFunctionKeyBar.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old) ::DeleteObject(old);
}

void CMainFrame::OnDpiChanged(int dpi, const RECT* suggested) {
  // Fonts first: the bars measure themselves in them when the frame tells them the DPI.
  if (m_settings.backScrollHeight > 0)
    m_settings.backScrollHeight = tarvo::Rescale(m_settings.backScrollHeight, m_nDpi, dpi);
  m_nDpi = dpi;
  SetChatFont();
  m_wndSplitter.SetDpi(dpi);
  m_wndBackView.SetDpi(dpi);
  m_wndLiveView.SetDpi(dpi);
  FrameWindow::OnDpiChanged(dpi, suggested);
  m_wndSplitter.RecalcLayout();
}
