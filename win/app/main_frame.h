// The main window: the two chat panes in a splitter, the tool bar and the status bar, the chat
// font, the start-up and exit texts, and the routing of keys and commands. The chat lists and
// their windows belong to the lists' own owner, whose commands the frame puts on its route.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "core/chat/doc_services.h"
#include "core/frame/frame_timers.h"
#include "core/input/function_keys.h"
#include "core/input/helper_formats.h"
#include "core/options/timer_settings.h"
#include "core/shell/frame_settings.h"
#include "core/shell/services.h"
#include "win/app/status_bar_ex.h"
#include "win/app/vedevuvu_ctrl_frame.h"
#include "win/framework/control_bar.h"
#include "win/framework/splitter.h"
#include "win/input/function_key_bar.h"
#include "win/input/line_input_bar.h"
#include "win/input/sentence_dialog.h"
#include "win/link/quillon_link.h"
#include "win/lists/list_windows.h"
#include "win/options/options_window.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class CTarvoDoc;
class IniFile;
}  // namespace tarvo

// Messages of the main window come with the bars that send them: WM_INPUTLINE (the line input
// bar has a line to send) and WM_KEYTEXT (a function key's text).

// What the main window asks of the program around it.
class IFrameHost {
 public:
  virtual ~IFrameHost() = default;
  // Uploads a file into the chat; false when it could not be started.
  virtual bool UploadFile(const std::string& path) = 0;
  // Windows is ending the session: the way of an ordinary close, taken at once.
  virtual void ShutdownNow() = 0;
  // Ends the log and writes every setting now, before anything is said to the terminal at the
  // end: a terminal that does not answer must cost neither settings nor log text.
  virtual void SaveBeforeLeaving() = 0;
  // The recent files take their places in a File menu that is about to open.
  virtual void UpdateRecentFileMenu(HMENU menu) = 0;
};

// Everything the main window is handed when it is made.
struct FrameServices {
  tarvo::IProfile& profile;
  const tarvo::IStringTable& strings;
  const tarvo::IniFile& customFormats;
  tarvo::IInputMethod& inputMethod;
  tarvo::IHelp& help;
  IFrameHost& host;
  // The files beside the program (Sentence.txt).
  tarvo::IFileSystem& files;
};

class CMainFrame : public CVedevuvuCtrlFrame,
                   public tarvo::ILogStatus,
                   public tarvo::IStatusText,
                   public tarvo::ITextOutput {
 public:
  // Reads the frame's settings; the destructor writes them back.
  CMainFrame(const FrameServices& services, tarvo::CTarvoDoc& doc);
  ~CMainFrame() override;

  // Writes every setting of the frame to the profile (at exit, and when Windows ends the session).
  void SaveSettings();

  // A text given by a command: sent at once when it ends with the send mark, else put into the
  // input line.
  void SendOrInsert(const std::string& text) override;
  void OnKeyText(const std::string& text);

  // The document's rows were replaced: both panes show them from the end.
  void OnDocumentReplaced();

  std::vector<tarvo::win::CommandTarget*> CommandRoute() override;
  bool PreTranslateMessage(MSG& msg) override;
  // A key press or click in the frame or a dialog it owns restarts the idle watchdog.
  void OnMessageSeen(const MSG& msg) override;

  void OnLogWriteFailed(const std::string& path) override;
  void OnLogWriteRecovered(const std::string& path) override;
  void ShowStatusText(unsigned stringId) override { SetMessageTextId(stringId); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void ReceiveText(std::string& buffer) override;

 private:
  // Creation, in main_frame_create.cpp.
  bool OnCreate();
  bool CreateClient();
  bool CreateToolBar();
  bool CreateFunctionKeyBar();
  bool CreateLineInputBar();
  bool CreateStatusBar();
  void SetChatFont();
  // The font command's choice: kept for the next start and taken by every chat window now.
  void ChangeChatFont(const LOGFONTW& chosen);
  void UseChatFont(HFONT font);
  // Keys, in main_frame_keys.cpp.
  bool PreTranslateFrameKey(const MSG& msg);
  // Commands, in main_frame_commands.cpp.
  void DeclareCommands();
  void OnBackScroll();
  void OnContextHelp();
  void OnDropFiles(HDROP drop);
  // Window messages, in main_frame.cpp.
  void OnDestroy();
  bool OnQueryEndSession();
  void OnEndSession(bool ending);
  void InsertIntoInputLine(const std::string& text);
  // Enter in the input line, in main_frame_input.cpp.
  void OnInputLine();
  // A private message to a partner picked in the PAGE or SEND list; text is the typed line
  // without the blanks that made it private.
  void SendPrivateMessage(bool page, const std::string& text);

  FrameServices m_services;
  tarvo::CTarvoDoc& m_doc;

  HFONT m_hChatFont = nullptr;
  // Settings in the order they are written.
  tarvo::FrameSettings m_settings;
  tarvo::HelperFormatTable m_helperFormats;

  tarvo::win::Splitter m_wndSplitter;
  tarvo::win::ToolBar m_wndToolBar;
  CStatusBarEx m_wndStatusBar;
  CLineInputBar m_wndLineInputBar;
  CTarvoView m_wndBackView;
  CTarvoView m_wndLiveView;
  // The function keys' captions, texts and key count, kept across starts.
  tarvo::FunctionKeyModel m_functionKeys;
  CFunctionKeyBar m_wndFunctionKeyBar;
  // The idle watchdog and the periodic senders, run on the window's timers.
  class TimerHost;
  std::unique_ptr<TimerHost> m_pTimerHost;
  tarvo::FrameTimers m_timers;
  // The ID picker for the whole run: the lists and the personal data window ask it.
  tarvo::win::QuillonLink m_quillon;
  CListWindows m_listWindows;
  CSentenceWindow m_sentenceWindow;
  // The options sheet and the font command.
  COptionsWindow m_optionsWindow;
  // The document's commands: the log switch and emptying the chat.
  tarvo::win::CommandTable m_docCommands;
  bool m_bHelpMode = false;
};
