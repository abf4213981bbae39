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
constexpr UINT kPanesId = IDW_PANE_FIRST;  // the client window of the frame
}  // namespace

bool CMainFrame::OnCreate() {
  // The chat panes fill what the bars leave. The back-scroll pane's height was kept in pixels of
  // the scaling of its time.
  if (!m_panes.Create(*this, kPanesId, m_settings.backScrollHeight,
                      tarvo::StoredPlacementDpi(m_services.profile, "Window")))
    return false;
  // The tool bar, the function keys, the input line and the status bar, in this order; the find
  // bar, hidden until it is asked for, between the function keys and the input line, so that it
  // opens right above the input line.
  if (!m_wndToolBar.Create(this, ID_VIEW_TOOLBAR, IDR_MAINFRAME,
                           {{100, IDB_TOOLBAR}, {150, IDB_TOOLBAR_150}, {200, IDB_TOOLBAR_200}}))
    return false;
  if (!m_wndFunctionKeyBar.Create(this, IDW_FUNCTION_KEY_BAR)) return false;
  if (!m_wndFindBar.Create(this, IDW_FIND_BAR)) return false;
  if (!m_wndLineInputBar.Create(this, IDW_LINE_INPUT_BAR)) return false;
  if (!m_wndStatusBar.Create(this, ID_VIEW_STATUS_BAR)) return false;
  for (tarvo::win::FramePart* part : Parts()) part->SetOwner(m_hWnd);
  ::DragAcceptFiles(m_hWnd, TRUE);
  EnableDocking(tarvo::win::ControlBar::kDockAny);
  SetIdleMessage();
  SetChatFont();
  m_timers.Start();
  ::SetTimer(m_hWnd, tarvo::win::TIMER_LOGCLOCK, kLogClockPeriodMs, nullptr);
  RecalcLayout();
  // Before the link polls: the text reaches VedeVuvu only if it is already there and ready.
  m_output.SendText(tarvo::ExpandEscapes(m_settings.beginSendText));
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
  HFONT current = m_panes.ChatFont();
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
  m_panes.RecalcLayout();
}

void CMainFrame::UseChatFont(HFONT font) {
  // Every window lets go of the old font before it is deleted.
  HFONT old = m_hChatFont;
  m_hChatFont = font;
  for (tarvo::win::FramePart* part : Parts()) part->SetChatFont(font, Dpi());
  if (old) ::DeleteObject(old);
}

void CMainFrame::OnDpiChanged(int dpi, const RECT* suggested) {
  // The chat font first: the panes and the bars measure themselves in it when the frame tells
  // them the DPI.
  m_nDpi = dpi;
  SetChatFont();
  FrameWindow::OnDpiChanged(dpi, suggested);
  m_panes.RecalcLayout();
}
