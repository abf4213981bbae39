// Creation of the main window's panes, bars and font.
#include <algorithm>
#include <cwchar>

#include "core/chat/tarvo_doc.h"
#include "core/input/escapes.h"
#include "res/resource.h"
#include "win/app/japanese_font.h"
#include "win/app/main_frame.h"
#include "win/framework/text_convert.h"

namespace {
constexpr UINT kSplitterId = IDW_PANE_FIRST;  // the client window of the frame
}  // namespace

bool CMainFrame::OnCreate() {
  // The tool bar, the function keys, the input line and the status bar, in this order; the find
  // bar, hidden until it is asked for, between the function keys and the input line, so that it
  // opens right above the input line.
  if (!CreateClient()) return false;
  if (!m_wndToolBar.Create(this, ID_VIEW_TOOLBAR, IDR_MAINFRAME, IDB_TOOLBAR)) return false;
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
  SetChatFont();
  m_timers.Start();
  ::SetTimer(m_hWnd, TIMER_LOGCLOCK, kLogClockPeriodMs, nullptr);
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
  SetClient(m_wndSplitter.Hwnd());
  return true;
}

void CMainFrame::SetChatFont() {
  // Without a saved face the panes keep their own font, the system's default one, and the saved
  // size means nothing; but where that font cannot show Japanese, one that can takes its place at
  // its height. It is not saved, so the same profile keeps the default look on a Japanese system.
  if (m_settings.faceName.empty()) {
    if (HFONT japanese = tarvo::win::CreateJapaneseGuiFont()) UseChatFont(japanese);
    return;
  }
  // A saved face keeps the rest of the pane's own font.
  LOGFONTW lf{};
  HFONT current = m_wndLiveView.GetChatFont();
  if (!current || ::GetObjectW(current, sizeof(lf), &lf) == 0) {
    lf = LOGFONTW{};
    lf.lfCharSet = SHIFTJIS_CHARSET;
  }
  lf.lfHeight = m_settings.fontSize;
  std::wstring face = tarvo::win::ToWide(m_settings.faceName);
  face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
  std::wmemset(lf.lfFaceName, 0, LF_FACESIZE);
  std::wmemcpy(lf.lfFaceName, face.data(), face.size());
  HFONT font = ::CreateFontIndirectW(&lf);
  if (font) UseChatFont(font);
}

void CMainFrame::ChangeChatFont(const LOGFONTW& chosen) {
  HFONT font = ::CreateFontIndirectW(&chosen);
  if (!font) return;
  m_settings.fontSize = chosen.lfHeight;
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
  m_logWindows.SetChatFont(font);
  ::SendMessageW(m_wndLineInputBar.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ::SendMessageW(m_wndFunctionKeyBar.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old) ::DeleteObject(old);
}
