// The application object: one instance per desktop, where the settings live, the services the
// windows are handed (the platform's, made here once), the chat document and the main window,
// the command line, the About box and the help; then the message loop. The main window owns
// everything that happens at the end.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/chat/doc_services.h"
#include "core/text/ini_file.h"
#include "win/app/main_frame.h"
#include "win/framework/app.h"
#include "win/framework/frame_part.h"
#include "win/platform/win32_clock.h"
#include "win/platform/win32_file_system.h"
#include "win/platform/win32_input_method.h"
#include "win/platform/win32_system_colors.h"

namespace tarvo {
class CTarvoDoc;
}

class CTarvoApp : public tarvo::win::Application,
                  public tarvo::IHelp,
                  public tarvo::win::FramePart {
 public:
  CTarvoApp();
  ~CTarvoApp() override;

  // Opens the help pages beside the program, at a section of them when one is named.
  void ShowHelp(std::string_view section = {}) override;

  // The application's commands (About), the last part of the main window's route.
  tarvo::win::CommandTarget* Commands() override { return this; }
  bool OnCommand(UINT id) override { return m_commands.OnCommand(id); }
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override {
    return m_commands.OnUpdateCommand(id, state);
  }

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  // False when another instance runs (its window is then brought to the front).
  bool BecomeTheOnlyInstance();
  bool RegisterFrameClass();
  void ReadCustomFormat();
  bool ProcessCommandLine();
  void OnAbout();

  std::wstring m_strExeFolder;
  std::string m_strExeFolderSjis;
  tarvo::IniFile m_customFmt;
  tarvo::win::Win32SystemColors m_colors;
  tarvo::win::Win32Clock m_clock;
  tarvo::win::Win32FileSystem m_files;
  tarvo::win::Win32LogFolder m_logFolder;
  tarvo::win::Win32InputMethod m_inputMethod;
  tarvo::win::CommandTable m_commands;
  std::unique_ptr<tarvo::DocServices> m_pServices;
  std::unique_ptr<tarvo::CTarvoDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pFrame;
  bool m_bClassRegistered = false;
  HANDLE m_hInstanceMutex = nullptr;
};
