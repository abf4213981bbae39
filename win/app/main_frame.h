// The main window: the chat panes, the tool bar and the status bar, the chat font, the start-up
// and exit texts, and the routing of keys and commands. It holds the terminal link and its own
// placement as members; the chat panes, the lists, the uploader and the other subsystems are
// members too, each handed the small output object (text sender and input line) rather than the
// window, and each added once to the frame's list of parts, which orders everything the frame
// asks of them. The frame owns the order of the end: see FrameExit.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/chat/doc_services.h"
#include "core/frame/frame_exit.h"
#include "core/frame/frame_settings.h"
#include "core/frame/frame_timers.h"
#include "core/frame/text_output.h"
#include "core/input/function_keys.h"
#include "core/lists/helper_formats.h"
#include "core/options/timer_settings.h"
#include "core/platform/log_folder.h"
#include "core/shell/services.h"
#include "core/view/announce_settings.h"
#include "core/view/line_time_settings.h"
#include "core/view/link_settings.h"
#include "win/app/clock_status_bar.h"
#include "win/app/frame_placement.h"
#include "win/app/watch_alerts.h"
#include "win/framework/control_bar.h"
#include "win/framework/frame.h"
#include "win/input/function_key_bar.h"
#include "win/input/line_input_bar.h"
#include "win/input/sentence_dialog.h"
#include "win/link/terminal_link.h"
#include "win/lists/list_windows.h"
#include "win/logs/log_windows.h"
#include "win/options/options_window.h"
#include "win/upload/uploader.h"
#include "win/view/chat_panes.h"
#include "win/view/find_bar.h"

namespace tarvo {
class CTarvoDoc;
class IniFile;
}  // namespace tarvo

// The main window's own messages (a line to send, a function key's text, Help) are in
// win/framework/messages.h, the ids of its timers in win/framework/frame_timer_ids.h.

// Everything the main window is handed when it is made, and hands on to its parts: the platform
// is made once, by the application object, and no part makes its own.
struct FrameServices {
  tarvo::IProfile& profile;
  const tarvo::IStringTable& strings;
  const tarvo::IniFile& customFormats;
  tarvo::IInputMethod& inputMethod;
  tarvo::IHelp& help;
  // The files beside the program (Sentence.txt), the files uploaded and the logs read.
  tarvo::IFileSystem& files;
  // The log folder's files, as the log search lists them (from its worker thread too).
  tarvo::ILogFolder& logFolder;
  const tarvo::ISystemColors& colors;
  // The local time and a steady count (the watch's alerts, the status bar's clocks).
  const tarvo::IClock& clock;
  // The program's folder (Shift-JIS), ending in a path separator.
  std::string exeFolder;
};

class CMainFrame : public tarvo::win::FrameWindow {
 public:
  // Reads the frame's settings. They are written once, when the window is destroyed.
  CMainFrame(const FrameServices& services, tarvo::CTarvoDoc& doc);
  ~CMainFrame() override;

  // The first showing starts the link's polling and brings the placement back.
  void ActivateFrame(int showCmd) override;

  // The uploader: the command line's file enters its recent-file list.
  CUploader& Uploader() { return m_uploader; }

  bool PreTranslateMessage(MSG& msg) override;
  // On a display of another scaling: the chat font, the panes and the bars made again.
  void OnDpiChanged(int dpi, const RECT* suggested) override;
  // The idle text, or how many texts wait for the terminal while some do.
  void SetIdleMessage() override;
  // A key press or click in the frame or a dialog it owns restarts the idle watchdog.
  void OnMessageSeen(const MSG& msg) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The period of the log's own clock (TIMER_LOGCLOCK).
  static constexpr UINT kLogClockPeriodMs = 1000;
  // Small objects that stand for the frame towards one other part each.
  class Status;
  class Terminal;
  class TimerHost;
  class OwnSettings;
  class FindHost;
  class CompletionHandles;
  class LinkHost;

  // Creation, in main_frame_create.cpp.
  bool OnCreate();
  void SetChatFont();
  // The font command's choice: kept for the next start and taken by every chat window now.
  void ChangeChatFont(const LOGFONTW& chosen);
  // Every part takes the font; the old one is deleted after.
  void UseChatFont(HFONT font);
  // Keys, in main_frame_keys.cpp.
  bool PreTranslateFrameKey(const MSG& msg);
  // Commands, in main_frame_commands.cpp.
  void DeclareCommands();
  // The find bar, in main_frame_find.cpp: opened by the find command, its matches shown in the
  // back-scroll pane (opened for them, the focus staying in the bar), closed to the input line.
  void OnFind();
  void CloseFindBar();
  void OnContextHelp();
  void OnKeyText(const std::string& text);
  // Asks, then drops the texts that wait for the terminal.
  void OnDropWaiting();
  void OnTextsNotSent(tarvo::NotSentReason reason, std::size_t count,
                      const std::vector<std::string>& typedLines);
  void OnWaitingChanged(std::size_t waiting);
  // Window messages, in main_frame.cpp.
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnEndSession(bool ending);
  bool OnHelpModeMessage(UINT msg, LPARAM lp);
  // The section of the help pages about the part of the window under a click.
  const char* HelpSectionAt(HWND clicked) const;
  // Writes the frame's own settings and its placement.
  void SaveSettings();
  // Takes a new way of showing the lines' times (the options' display page) to every chat view.
  void ApplyLineTimes(const tarvo::LineTimeSettings& settings);
  // Whose settings the end writes, in order: the frame's own, then every part's.
  std::vector<tarvo::ISettingsOwner*> SettingsOwners() const;

  FrameServices m_services;
  tarvo::CTarvoDoc& m_doc;

  HFONT m_hChatFont = nullptr;
  // Settings in the order they are written.
  tarvo::FrameSettings m_settings;
  tarvo::HelperFormatTable m_helperFormats;

  // The connection to the terminal: it hands received text to the document and takes every
  // text the program sends.
  std::unique_ptr<Status> m_pStatus;
  // How a click opens a link and how the lines' times are shown ("Display"), and the status bar
  // that shows a link's address or a line's time.
  tarvo::LinkSettings m_linkSettings;
  tarvo::LineTimeSettings m_lineTimes;
  tarvo::AnnounceSettings m_announceSettings;  // which new lines the live pane tells a reader of
  std::unique_ptr<LinkHost> m_pLinkHost;
  tarvo::win::TerminalLink m_link;
  std::unique_ptr<Terminal> m_pTerminal;
  CFramePlacement m_placement;
  bool m_bPollingStarted = false;
  // The count of waiting texts as the message pane was last given it; empty when none wait.
  std::wstring m_strWaitingShown;

  tarvo::win::ToolBar m_wndToolBar;
  CClockStatusBar m_wndStatusBar;
  CLineInputBar m_wndLineInputBar;
  // What the lists, views, timers, sentences and uploads send or put into the input line.
  tarvo::TextOutput m_output;
  // The back-scroll and live panes, the frame's client window.
  CChatPanes m_panes;
  // The find bar searches the back-scroll pane's rows and shows its matches there.
  std::unique_ptr<FindHost> m_pFindHost;
  CFindBar m_wndFindBar;
  // The function keys' captions, texts and key count, kept across starts.
  tarvo::FunctionKeyModel m_functionKeys;
  CFunctionKeyBar m_wndFunctionKeyBar;
  // The idle watchdog and the periodic senders, run on the window's timers.
  std::unique_ptr<TimerHost> m_pTimerHost;
  tarvo::FrameTimers m_timers;
  CListWindows m_listWindows;
  CSentenceWindow m_sentenceWindow;
  // The watch over received lines and the alerts while the user is away.
  CWatchAlerts m_watchAlerts;
  // The log search and the log windows it opens.
  CLogWindows m_logWindows;
  // The options sheet and the font command.
  COptionsWindow m_optionsWindow;
  CUploader m_uploader;
  std::unique_ptr<OwnSettings> m_pOwnSettings;
  // What Tab in the input line completes from: the lists, the hidden handles, the own handle.
  std::unique_ptr<CompletionHandles> m_pCompletionHandles;
  tarvo::FrameExit m_exit;
  bool m_bHelpMode = false;
};
