// The main window: the two chat panes in a splitter, the tool bar and the status bar, the chat
// font, the start-up and exit texts, the chat lists with their windows, and the routing of keys
// and commands.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "core/chat/doc_services.h"
#include "core/input/function_keys.h"
#include "core/input/helper_formats.h"
#include "core/lists/chat_lists.h"
#include "core/lists/id_registry.h"
#include "core/options/timer_settings.h"
#include "core/shell/frame_settings.h"
#include "win/app/status_bar_ex.h"
#include "win/app/vedevuvu_ctrl_frame.h"
#include "win/framework/control_bar.h"
#include "win/framework/splitter.h"
#include "win/input/line_input_bar.h"
#include "win/lists/handle_list_dialog.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class CTarvoDoc;
}

// Messages of the main window.
// WM_INPUTLINE (the line input bar has a line to send) comes with the bar.
constexpr UINT WM_KEYTEXT = WM_USER + 110;  // a function key's text, wParam = zero-ended text

class CMainFrame : public CVedevuvuCtrlFrame, public tarvo::ILogStatus {
 public:
  // Reads the frame's settings; the destructor writes them back.
  explicit CMainFrame(tarvo::CTarvoDoc& doc);
  ~CMainFrame() override;

  // Writes every setting of the frame to the profile (at exit, and when Windows ends the session).
  void SaveSettings();

  // A text given by a command: sent at once when it ends with the send mark, else put into the
  // input line.
  void SendOrInsert(const std::string& text);
  void OnKeyText(const std::string& text);

  CTarvoView& LiveView() { return m_wndLiveView; }
  CTarvoView& BackScrollView() { return m_wndBackView; }
  // The document's rows were replaced: both panes show them from the end.
  void OnDocumentReplaced();

  std::vector<tarvo::win::CommandTarget*> CommandRoute() override;
  bool PreTranslateMessage(MSG& msg) override;
  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override;

  void OnLogWriteFailed(const std::string& path) override;
  void OnLogWriteRecovered(const std::string& path) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void ReceiveText(std::string& buffer) override;

 private:
  // Creation, in main_frame_create.cpp.
  bool OnCreate();
  bool CreateClient();
  bool CreateToolBar();
  bool CreateLineInputBar();
  bool CreateStatusBar();
  void SetChatFont();
  // Keys, in main_frame_keys.cpp.
  bool PreTranslateFrameKey(const MSG& msg);
  // Commands, in main_frame_commands.cpp.
  void OnBackScroll();
  void OnHelp();
  void OnContextHelp();
  void OnDropFiles(HDROP drop);
  void OnHandleList();
  void OnResetList(int list, unsigned statusId);
  // Window messages, in main_frame.cpp.
  void OnDestroy();
  bool OnQueryEndSession();
  void OnEndSession(bool ending);
  void InsertIntoInputLine(const std::string& text);
  // Enter in the input line, in main_frame_input.cpp.
  void OnInputLine();

  class DocCommands;

  tarvo::CTarvoDoc& m_doc;

  HFONT m_hChatFont = nullptr;
  // Settings in the order they are written.
  tarvo::FrameSettings m_settings;
  tarvo::HelperFormatTable m_helperFormats;
  tarvo::TimerSettings m_timerSettings;

  tarvo::win::Splitter m_wndSplitter;
  tarvo::win::ToolBar m_wndToolBar;
  CStatusBarEx m_wndStatusBar;
  CLineInputBar m_wndLineInputBar;
  CTarvoView m_wndBackView;
  CTarvoView m_wndLiveView;
  // The function keys' captions, texts and key count, read and written here until the function
  // key bar holds them.
  tarvo::FunctionKeyModel m_functionKeys;
  // The lists that line recognition feeds, and their windows. The ID picker is not reached yet:
  // every answer about it is "not running".
  tarvo::NoIdRegistry m_idRegistry;
  tarvo::ChatLists m_lists;
  CHandleListDialog m_dlgHandleList;
  std::unique_ptr<DocCommands> m_pDocCommands;
  bool m_bHelpMode = false;
};
