#include "win/app/main_frame.h"

#include <commdlg.h>

#include "core/chat/tarvo_doc.h"
#include "core/input/handle_completion.h"
#include "core/lists/chat_lists.h"
#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/frame_timer_ids.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

// The status bar's message pane, for whoever has something to say there.
class CMainFrame::Status : public tarvo::IStatusText, public tarvo::ILogStatus {
 public:
  Status(tarvo::win::FrameWindow& frame, const tarvo::IStringTable& strings)
      : m_frame(frame), m_strings(strings) {}
  void ShowStatusText(unsigned stringId) override { m_frame.SetMessageTextId(stringId); }
  void OnLogWriteFailed(const std::string& path) override {
    std::string text = m_strings.Load(IDS_LOG_WRITE_FAILED);
    if (!text.empty()) m_frame.SetMessageTextSjis(tarvo::win::ReplaceArg1(text, path));
  }
  void OnLogWriteRecovered(const std::string&) override { m_frame.SetIdleMessage(); }

 private:
  tarvo::win::FrameWindow& m_frame;
  const tarvo::IStringTable& m_strings;
};

// The terminal link's two ends: received text goes straight to the document, and the program's
// texts and its farewell go out through the link. What waits for the terminal shows in the
// status bar.
class CMainFrame::Terminal : public tarvo::win::ITerminalLinkHost, public tarvo::ITerminalFarewell {
 public:
  Terminal(CMainFrame& frame, tarvo::CTarvoDoc& doc) : m_frame(frame), m_doc(doc) {}
  void OnLinkStatusText(unsigned stringId) override { m_frame.SetMessageTextId(stringId); }
  void OnTextReceived(std::string& receiveBuffer) override { m_doc.ReceiveText(receiveBuffer); }
  bool SendText(const std::string& text) override {
    return tarvo::Accepted(m_frame.m_link.SendText(text));
  }
  bool SendTypedLine(const std::string& text, const std::string& typed) override {
    return tarvo::Accepted(m_frame.m_link.SendText(text, typed));
  }
  void OnHandedOver(const std::string& text, const std::string& typedLine) override {
    // A typed line in the terminal's hands: its echo tells the watch the user's own handle. A
    // line refused or never sent tells it nothing.
    if (!typedLine.empty()) m_frame.m_watchAlerts.Watch().NoteTyped(text);
  }
  void OnWaitingChanged(std::size_t waiting) override { m_frame.OnWaitingChanged(waiting); }
  void OnNotSent(tarvo::NotSentReason reason, std::size_t count,
                 const std::vector<std::string>& typedLines) override {
    m_frame.OnTextsNotSent(reason, count, typedLines);
  }
  // Gives what waits a last short while, kills the poll and unregisters while the terminal can
  // still be told.
  void Unregister() override { m_frame.m_link.OnDestroy(); }

 private:
  CMainFrame& m_frame;
  tarvo::CTarvoDoc& m_doc;
};

// The timers run on the window's own timers and send through the output object.
class CMainFrame::TimerHost : public tarvo::ITimerHost {
 public:
  TimerHost(CMainFrame& frame) : m_frame(frame) {}
  void StartTimer(unsigned id, unsigned periodMs) override {
    if (m_frame.m_hWnd) ::SetTimer(m_frame.m_hWnd, id, periodMs, nullptr);
  }
  void KillTimer(unsigned id) override {
    if (m_frame.m_hWnd) ::KillTimer(m_frame.m_hWnd, id);
  }
  bool SendText(const std::string& text) override { return m_frame.m_output.SendText(text); }
  void ShowStatusText(unsigned stringId) override { m_frame.SetMessageTextId(stringId); }
  void ShowIdleText() override { m_frame.SetIdleMessage(); }

 private:
  CMainFrame& m_frame;
};

// The frame's own settings as one of the owners written at the end.
class CMainFrame::OwnSettings : public tarvo::ISettingsOwner {
 public:
  explicit OwnSettings(CMainFrame& frame) : m_frame(frame) {}
  void SaveSettings() override { m_frame.SaveSettings(); }

 private:
  CMainFrame& m_frame;
};

// What the find bar needs from the main window, and the document's news of new rows for it.
class CMainFrame::FindHost : public IFindBarHost, public tarvo::IDocObserver {
 public:
  explicit FindHost(CMainFrame& frame) : m_frame(frame) {}

  const tarvo::IChatRows& FindRows() const override { return m_frame.m_panes.BackScrollRows(); }
  tarvo::RowMatch FindSelection() const override {
    const auto [anchor, end] = m_frame.m_panes.BackScrollSelection();
    return {anchor, end};
  }
  // The focus stays in the bar.
  void ShowMatch(const tarvo::RowMatch& match) override {
    m_frame.m_panes.ShowRange(match.begin, match.end, false);
  }
  void CloseFindBar() override { m_frame.CloseFindBar(); }

  void OnDocUpdate(int hint) override {
    if (hint != tarvo::kHintColorsChanged) m_frame.m_wndFindBar.RowsChanged();
  }

 private:
  CMainFrame& m_frame;
};

// The handles Tab completes, gathered afresh at each Tab: those who spoke and those the user
// listings named, without the hidden ones, the user's own last.
class CMainFrame::CompletionHandles : public tarvo::ICompletionSourceProvider {
 public:
  explicit CompletionHandles(CMainFrame& frame) : m_frame(frame) {}
  tarvo::CompletionSources Sources() override {
    tarvo::ChatLists& lists = m_frame.m_listWindows.Lists();
    m_listed.clear();
    for (const tarvo::UserEntry& user : lists.Users().LiveEntries())
      m_listed.push_back(user.handle);
    m_ranked = tarvo::RankSeenHandles(lists.Handles().Handles(), m_listed);
    return {m_ranked, m_frame.m_doc.Settings().hiddenHandles,
            m_frame.m_watchAlerts.Watch().OwnHandle()};
  }

 private:
  CMainFrame& m_frame;
  std::vector<std::string> m_listed;  // the views of m_ranked point into these
  std::vector<tarvo::SeenHandle> m_ranked;
};

// Links and the lines' times in the chat panes and the log windows: the clicks and the way of
// showing the times chosen on the options, and the address or the time under the pointer in the
// message pane.
class CMainFrame::LinkHost : public ILinkHost {
 public:
  explicit LinkHost(CMainFrame& frame) : m_frame(frame) {}
  tarvo::LinkOpen LinkOpenMode() const override { return m_frame.m_linkSettings.open; }
  tarvo::LineTimeShow LineTimeMode() const override { return m_frame.m_lineTimes.show; }
  void ShowPointerText(const std::string& text) override {
    if (text.empty())
      m_frame.SetIdleMessage();
    else
      m_frame.SetMessageTextSjis(text);
  }

 private:
  CMainFrame& m_frame;
};

CMainFrame::CMainFrame(const FrameServices& services, tarvo::CTarvoDoc& doc)
    : FrameWindow(services.strings),
      m_services(services),
      m_doc(doc),
      m_pStatus(std::make_unique<Status>(*this, services.strings)),
      m_linkSettings(tarvo::LinkSettings::Load(services.profile)),
      m_lineTimes(tarvo::LineTimeSettings::Load(services.profile)),
      m_announceSettings(tarvo::AnnounceSettings::Load(services.profile)),
      m_pLinkHost(std::make_unique<LinkHost>(*this)),
      m_pTerminal(std::make_unique<Terminal>(*this, doc)),
      m_placement(services.profile),
      m_wndStatusBar(services.clock),
      m_wndLineInputBar(services.profile, services.inputMethod),
      m_output(*m_pTerminal, m_wndLineInputBar),
      m_panes({doc, m_output, m_pLinkHost.get(), &m_announceSettings}),
      m_pFindHost(std::make_unique<FindHost>(*this)),
      m_wndFindBar(*m_pFindHost, services.strings),
      m_functionKeys(services.profile, services.strings),
      m_wndFunctionKeyBar(m_functionKeys, services.inputMethod, services.strings),
      m_pTimerHost(std::make_unique<TimerHost>(*this)),
      m_timers(*m_pTimerHost, tarvo::TimerSettings::Load(services.profile, services.strings)),
      m_listWindows({services.profile, services.strings, services.customFormats,
                     services.inputMethod, *m_pStatus, m_output, m_helperFormats,
                     [this](std::string& lines) { m_doc.InsertLines(lines); }}),
      m_sentenceWindow({services.profile, services.inputMethod, services.files, m_output},
                       services.exeFolder),
      m_watchAlerts({services.profile, services.strings, services.clock, doc,
                     [this](int first, int last) { m_panes.ShowRows(first, last); },
                     [this](int count) { m_wndStatusBar.ShowWatchCount(count); }}),
      m_logWindows({services.profile, services.strings, doc, m_output, m_watchAlerts.Watch(),
                    services.files, services.logFolder, m_pLinkHost.get()}),
      m_optionsWindow({services.strings, services.colors, m_settings, m_helperFormats, m_timers,
                       doc, m_listWindows.Lists(), m_watchAlerts.Watch(),
                       m_wndLineInputBar.Completion(), m_linkSettings, m_lineTimes,
                       [this](const tarvo::LineTimeSettings& s) { ApplyLineTimes(s); },
                       m_announceSettings, [this] { return m_panes.ChatFont(); },
                       [this](const LOGFONTW& lf) { ChangeChatFont(lf); }}),
      m_uploader({services.profile, services.files, services.strings, m_output}),
      m_pOwnSettings(std::make_unique<OwnSettings>(*this)),
      m_pCompletionHandles(std::make_unique<CompletionHandles>(*this)),
      m_exit(doc, *m_pTerminal) {
  tarvo::IProfile& profile = services.profile;
  const tarvo::IStringTable& strings = services.strings;
  m_settings = tarvo::FrameSettings::Load(profile, strings);
  m_helperFormats = tarvo::HelperFormatTable::Load(profile, strings);
  // The user list reads channels with the document's talk word and scramble marker. Recognised
  // lines reach the lists from now on, a file named on the command line included.
  m_listWindows.Lists().Users().SetChannelMarks(m_doc.Recognizer().TalkWord(),
                                                m_doc.Recognizer().ScrambleMarker());
  m_doc.Connect({.lists = &m_listWindows.Lists(),
                 .judge = &m_watchAlerts.Watch(),
                 .uploadStep = &m_uploader,
                 .logStatus = m_pStatus.get(),
                 .received = &m_panes});
  m_doc.AddObserver(m_pFindHost.get());
  // A paste of several lines into the input line may be sent line by line, paced as an upload.
  m_wndLineInputBar.SetLinesSender(
      strings, [this](const std::vector<std::string>& lines) { m_uploader.UploadLines(lines); });
  m_wndLineInputBar.SetCompletionSources(*m_pCompletionHandles);
  // The parts, in the order of the command route after the frame's own rows (the input line and
  // the find bar first while they have the focus), and of the owner, the chat font, the
  // settings written at the end (after the document's and the frame's own) and the DPI.
  AddPart(m_panes);
  AddPart(m_listWindows);
  AddPart(m_sentenceWindow);
  AddPart(m_logWindows);
  AddPart(m_wndFunctionKeyBar);
  AddPart(m_optionsWindow);
  AddPart(m_uploader);
  AddPart(m_watchAlerts);
  AddPart(m_wndLineInputBar);
  AddPart(m_wndFindBar);
  DeclareCommands();
}

CMainFrame::~CMainFrame() {
  m_doc.RemoveObserver(m_pFindHost.get());
  m_doc.Connect({});
  if (m_hChatFont) ::DeleteObject(m_hChatFont);
}

void CMainFrame::SaveSettings() {
  tarvo::IProfile& profile = m_services.profile;
  // The panes keep the back-scroll pane's height while the program runs.
  m_settings.backScrollHeight = m_panes.RememberedHeight();
  m_settings.Save(profile);
  m_helperFormats.Save(profile);
  m_timers.Settings().Save(profile);
  m_functionKeys.Save(profile);
  m_linkSettings.Save(profile);
  m_lineTimes.Save(profile);
  m_announceSettings.Save(profile);
  m_placement.Save(*this);
}

void CMainFrame::ApplyLineTimes(const tarvo::LineTimeSettings& settings) {
  if (settings == m_lineTimes) return;
  m_lineTimes = settings;
  // The panes and the log windows draw every row anew on this notice, and ask how the times are
  // shown as they do.
  m_doc.UpdateAllViews(tarvo::kHintColorsChanged);
}

std::vector<tarvo::ISettingsOwner*> CMainFrame::SettingsOwners() const {
  std::vector<tarvo::ISettingsOwner*> owners{m_pOwnSettings.get()};
  owners.insert(owners.end(), Parts().begin(), Parts().end());
  return owners;
}

void CMainFrame::SetIdleMessage() {
  // While texts wait for the terminal, that is what the message pane says when it has nothing
  // else to say, so a menu that closes does not hide it.
  const std::size_t waiting = m_link.Waiting();
  if (waiting == 0) {
    m_strWaitingShown.clear();
    FrameWindow::SetIdleMessage();
    return;
  }
  m_strWaitingShown = tarvo::win::ToWide(tarvo::win::ReplaceArg1(
      m_services.strings.Load(IDS_OUTBOX_WAITING), std::to_string(waiting)));
  SetMessageText(m_strWaitingShown);
}

void CMainFrame::OnWaitingChanged(std::size_t waiting) {
  // A new count is news. The end of the wait takes only the count away: a text put in the pane
  // since (a timer's notice that its text went out, what became of the texts) keeps its time
  // there, and the texts going out when the terminal answers again happens soon after.
  if (waiting > 0 || (!m_strWaitingShown.empty() && MessageText() == m_strWaitingShown))
    SetIdleMessage();
}

void CMainFrame::OnTextsNotSent(tarvo::NotSentReason reason, std::size_t count,
                                const std::vector<std::string>& typedLines) {
  // Typed lines come back to the top of the history, to be sent again with the Down arrow.
  m_wndLineInputBar.RestoreToHistory(typedLines);
  unsigned id = 0;
  switch (reason) {
    case tarvo::NotSentReason::kGone:
      id = IDS_OUTBOX_GONE;
      break;
    case tarvo::NotSentReason::kRefused:
      id = IDS_OUTBOX_REFUSED;
      break;
    case tarvo::NotSentReason::kDropped:
      id = IDS_OUTBOX_DROPPED;
      break;
    case tarvo::NotSentReason::kExit:
      return;  // the window is going: nobody to tell
  }
  SetMessageTextSjis(tarvo::win::ReplaceArg1(m_services.strings.Load(id), std::to_string(count)));
}

void CMainFrame::ActivateFrame(int showCmd) {
  if (!m_bPollingStarted) {
    m_bPollingStarted = true;
    m_link.StartPolling();
  }
  m_placement.RestoreOnce(*this, showCmd);
  FrameWindow::ActivateFrame(showCmd);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (m_timers.OnTimer(static_cast<unsigned>(id))) return;
  if (m_panes.OnTimer(id)) return;
  if (id == tarvo::win::TIMER_LOGCLOCK) {
    m_doc.OnClockTick();
    return;
  }
  m_link.OnTimer(id);
}

void CMainFrame::OnDestroy() {
  m_timers.Stop();
  ::KillTimer(m_hWnd, tarvo::win::TIMER_LOGCLOCK);
  m_exit.Leave(m_settings.exitSendText, SettingsOwners());
}

void CMainFrame::OnEndSession(bool ending) {
  // Windows ends the process after this message: go the way of an ordinary close now.
  if (ending && m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CMainFrame::OnHelpModeMessage(UINT msg, LPARAM lp) {
  if (!m_bHelpMode) return false;
  switch (msg) {
    case WM_MOUSEMOVE:
      ::SetCursor(::LoadCursorW(nullptr, IDC_HELP));
      return false;
    case WM_LBUTTONDOWN: {
      ::ReleaseCapture();
      // The pages at the part clicked: the chat panes, the input line, or their start.
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ::ClientToScreen(m_hWnd, &p);
      m_services.help.ShowHelp(HelpSectionAt(::WindowFromPoint(p)));
      return true;
    }
    case WM_CAPTURECHANGED:
      m_bHelpMode = false;
      SetIdleMessage();
      return false;
    default:
      return false;
  }
}

const char* CMainFrame::HelpSectionAt(HWND clicked) const {
  auto within = [clicked](HWND part) {
    return part && clicked && (clicked == part || ::IsChild(part, clicked));
  };
  if (m_panes.Contains(clicked)) return tarvo::help_section::kView;
  if (within(m_wndLineInputBar.Hwnd())) return tarvo::help_section::kInput;
  if (within(m_wndFindBar.Hwnd())) return tarvo::help_section::kFind;
  return "";
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      m_link.Attach(m_hWnd, m_pTerminal.get());
      break;
    case WM_CREATE:
      if (!OnCreate()) return -1;
      return 0;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      OnEndSession(wp != 0);
      return 0;
    case WM_HELP:
      // F1 belongs to the function keys.
      return TRUE;
    case WM_INITMENUPOPUP:
      // The recent files take their places first; the command states are applied after.
      if (HIWORD(lp) == 0) m_uploader.UpdateRecentFileMenu(reinterpret_cast<HMENU>(wp));
      break;
    case tarvo::win::WM_INPUTLINE:
      m_listWindows.SendInputLine();
      return 0;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wp));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && HIWORD(wp) == 0) m_watchAlerts.OnCameBack();
      m_panes.OnFrameActivated(LOWORD(wp) != WA_INACTIVE && HIWORD(wp) == 0);
      break;
    case WM_ACTIVATEAPP:
      if (wp && !::IsIconic(m_hWnd)) m_watchAlerts.OnCameBack();
      break;
    case WM_SIZE:
      m_watchAlerts.OnSize(static_cast<UINT>(wp));
      break;
    case tarvo::win::WM_SHOWHELP:
      m_services.help.ShowHelp(lp ? reinterpret_cast<const char*>(lp) : "");
      return 0;
    case tarvo::win::WM_KEYTEXT:
      if (wp) OnKeyText(reinterpret_cast<const char*>(wp));
      return 0;
    case WM_DROPFILES:
      m_uploader.OnDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_CAPTURECHANGED:
      if (OnHelpModeMessage(msg, lp)) return 0;
      break;
    default: {
      LRESULT result = 0;
      if (m_link.OnMessage(msg, wp, lp, &result)) return result;
      // The Help button of the font dialog asks its owner, this window, with a message the
      // system registers by name.
      static const UINT commonDialogHelp = ::RegisterWindowMessageW(HELPMSGSTRINGW);
      if (commonDialogHelp != 0 && msg == commonDialogHelp) {
        m_services.help.ShowHelp(tarvo::help_section::kFont);
        return 0;
      }
      break;
    }
  }
  return FrameWindow::WindowProc(msg, wp, lp);
}
