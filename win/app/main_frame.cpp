#include "win/app/main_frame.h"

#include <commdlg.h>

#include "core/chat/tarvo_doc.h"
#include "core/input/escapes.h"
#include "core/settings/profile.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/platform/file_system.h"
#include "win/platform/message_box.h"

// The timers run on the window's own timers and send through its terminal link.
class CMainFrame::TimerHost : public tarvo::ITimerHost {
 public:
  explicit TimerHost(CMainFrame& frame) : m_frame(frame) {}
  void StartTimer(unsigned id, unsigned periodMs) override {
    if (m_frame.m_hWnd) ::SetTimer(m_frame.m_hWnd, id, periodMs, nullptr);
  }
  void KillTimer(unsigned id) override {
    if (m_frame.m_hWnd) ::KillTimer(m_frame.m_hWnd, id);
  }
  bool SendText(const std::string& text) override { return m_frame.SendText(text); }
  void ShowStatusText(unsigned stringId) override { m_frame.SetMessageTextId(stringId); }

 private:
  CMainFrame& m_frame;
};

CMainFrame::CMainFrame(const FrameServices& services, tarvo::CTarvoDoc& doc)
    : CVedevuvuCtrlFrame(services.profile, services.strings),
      m_services(services),
      m_doc(doc),
      m_functionKeys(services.profile, services.strings),
      m_wndFunctionKeyBar(m_functionKeys, services.inputMethod, services.strings),
      m_pTimerHost(std::make_unique<TimerHost>(*this)),
      m_timers(*m_pTimerHost, tarvo::TimerSettings::Load(services.profile, services.strings)),
      m_listWindows({services.profile, services.strings, services.customFormats,
                     services.inputMethod, m_wndLineInputBar, *this, *this, m_helperFormats,
                     m_quillon}),
      m_sentenceWindow({services.profile, services.inputMethod, services.files, *this},
                       tarvo::win::ToSjis(tarvo::win::ExecutableFolder())),
      m_optionsWindow({services.strings, m_settings, m_helperFormats, m_timers, doc,
                       m_listWindows.Lists(), [this] { return m_wndLiveView.GetChatFont(); },
                       [this](const LOGFONTW& lf) { ChangeChatFont(lf); }}) {
  tarvo::IProfile& profile = services.profile;
  const tarvo::IStringTable& strings = services.strings;
  m_settings = tarvo::FrameSettings::Load(profile, strings);
  m_helperFormats = tarvo::HelperFormatTable::Load(profile, strings);
  m_doc.SetLogStatus(this);
  // The user list reads channels with the document's talk word and scramble marker. Recognised
  // lines reach the lists from now on, a file named on the command line included.
  m_listWindows.Lists().Users().SetChannelMarks(m_doc.Recognizer().TalkWord(),
                                                m_doc.Recognizer().ScrambleMarker());
  m_doc.SetListSink(&m_listWindows.Lists());
  DeclareCommands();
}

CMainFrame::~CMainFrame() {
  m_doc.SetListSink(nullptr);
  m_doc.SetLogStatus(nullptr);
  SaveSettings();
  if (m_hChatFont) ::DeleteObject(m_hChatFont);
}

void CMainFrame::SaveSettings() {
  tarvo::IProfile& profile = m_services.profile;
  m_settings.Save(profile);
  m_helperFormats.Save(profile);
  m_timers.Settings().Save(profile);
  m_functionKeys.Save(profile);
  // The lists write their own settings again when they go; this covers an end of the session,
  // after which nothing more runs.
  m_listWindows.SaveSettings();
}

void CMainFrame::ReceiveText(std::string& buffer) { m_doc.ReceiveText(buffer); }

void CMainFrame::OnDocumentReplaced() {
  m_wndLiveView.OnInitialUpdate();
  m_wndBackView.OnInitialUpdate();
}

std::vector<tarvo::win::CommandTarget*> CMainFrame::CommandRoute() {
  // The line input bar comes first while its edit has the focus, so that the edit commands act
  // on the input line; then the frame, the active pane, the document, the lists and the
  // application. Last otherwise: it then answers only for its temporary-input indicator, which
  // must show wherever the focus is.
  std::vector<tarvo::win::CommandTarget*> route = CVedevuvuCtrlFrame::CommandRoute();
  tarvo::win::CommandTarget* input = &m_wndLineInputBar.Commands();
  if (m_wndLineInputBar.HasFocus())
    route.insert(route.begin(), input);
  else
    route.push_back(input);
  return route;
}

void CMainFrame::OnLogWriteFailed(const std::string& path) {
  std::string text = m_services.strings.Load(IDS_LOG_WRITE_FAILED);
  if (!text.empty()) SetMessageTextSjis(tarvo::win::ReplaceArg1(text, path));
}

void CMainFrame::OnLogWriteRecovered(const std::string&) { SetIdleMessage(); }

void CMainFrame::OnDestroy() {
  m_timers.Stop();
  SavePlacement();
  m_services.host.SaveBeforeLeaving();
  // Sent before the link unregisters, so that VedeVuvu still takes it.
  SendText(tarvo::ExpandEscapes(m_settings.exitSendText));
}

bool CMainFrame::OnQueryEndSession() { return true; }

void CMainFrame::OnEndSession(bool ending) {
  if (!ending) return;
  // Windows ends the process after this message: go the way of an ordinary close now.
  m_services.host.ShutdownNow();
}

void CMainFrame::InsertIntoInputLine(const std::string& text) {
  m_wndLineInputBar.InsertText(text);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (!OnCreate()) return -1;
      return 0;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
      OnEndSession(wp != 0);
      return 0;
    case WM_HELP:
      // F1 belongs to the function keys.
      return TRUE;
    case WM_INITMENUPOPUP:
      // The recent files take their places first; the command states are applied after.
      if (HIWORD(lp) == 0) m_services.host.UpdateRecentFileMenu(reinterpret_cast<HMENU>(wp));
      break;
    case WM_INPUTLINE:
      OnInputLine();
      return 0;
    case WM_TIMER:
      if (m_timers.OnTimer(static_cast<unsigned>(wp))) return 0;
      // The link's once-a-second poll also keeps the log on disk within seconds of the chat.
      if (wp == tarvo::win::TIMER_LINKPOLL) m_doc.OnClockTick();
      break;  // the terminal link's
    case WM_KEYTEXT:
      if (wp) OnKeyText(reinterpret_cast<const char*>(wp));
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_MOUSEMOVE:
      if (m_bHelpMode) ::SetCursor(::LoadCursorW(nullptr, IDC_HELP));
      break;
    case WM_LBUTTONDOWN:
      if (m_bHelpMode) {
        ::ReleaseCapture();
        m_services.help.ShowHelp();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (m_bHelpMode) {
        m_bHelpMode = false;
        SetIdleMessage();
      }
      break;
    default:
      // The Help button of the font dialog asks its owner, this window, with a message the
      // system registers by name.
      static const UINT commonDialogHelp = ::RegisterWindowMessageW(HELPMSGSTRINGW);
      if (commonDialogHelp != 0 && msg == commonDialogHelp) {
        m_services.help.ShowHelp();
        return 0;
      }
      break;
  }
  return CVedevuvuCtrlFrame::WindowProc(msg, wp, lp);
}
