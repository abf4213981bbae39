// The application object: one instance per desktop, where the settings live, the chat document
// and the main window, the command line, and the small services other windows call.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/chat/doc_services.h"
#include "core/text/ini_file.h"
#include "win/app/main_frame.h"
#include "win/framework/app.h"
#include "win/framework/recent_files.h"
#include "win/platform/file_system.h"
#include "win/platform/input_method.h"
#include "win/platform/system_services.h"
#include "win/upload/uploader.h"

namespace tarvo {
class CTarvoDoc;
}

class CTarvoApp : public tarvo::win::Application, public IFrameHost, public tarvo::IHelp {
 public:
  CTarvoApp();
  ~CTarvoApp() override;

  // One value of Custom.fmt, or def when the file, section or key is missing.
  std::string GetCustomFormat(std::string_view section, std::string_view key,
                              std::string_view def) const;
  // Sends one request to the input method of the window with the keyboard focus.
  int ImeRequest(tarvo::win::ImeRequestBlock& block) { return tarvo::win::ImeRequest(block); }
  // Uploads a file into the chat; false when it could not be started.
  bool UploadFile(const std::string& path) override;
  // Custom.fmt as read at start; empty when the file is missing.
  const tarvo::IniFile& CustomFormats() const { return m_customFmt; }
  // The way of an ordinary close, taken at once (Windows is ending the session): the main
  // window goes, the document ends its log and writes its settings, the frame writes its own.
  void ShutdownNow() override;
  void SaveBeforeLeaving() override;
  void UpdateRecentFileMenu(HMENU menu) override { m_recentFiles.UpdateMenu(menu); }
  // Opens the help pages beside the program.
  void ShowHelp() override;

  bool OnCommand(UINT id) override { return m_commands.OnCommand(id); }
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override {
    return m_commands.OnUpdateCommand(id, state);
  }

  std::string m_strCustomFmtPath;
  // The upload under way was chosen from the recent-file list.
  bool m_bUploadRecent = false;

 protected:
  bool InitInstance() override;
  int ExitInstance() override;

 private:
  // False when another instance runs (its window is then brought to the front).
  bool BecomeTheOnlyInstance();
  bool RegisterFrameClass();
  void ReadCustomFormat();
  bool ProcessCommandLine();
  void OpenRecentFile(int index);
  void OnAbout();

  std::wstring m_strExeFolder;
  tarvo::IniFile m_customFmt;
  tarvo::win::RecentFileList m_recentFiles;
  tarvo::win::Win32SystemColors m_colors;
  tarvo::win::Win32Clock m_clock;
  tarvo::win::Win32FileSystem m_files;
  tarvo::win::Win32InputMethod m_inputMethod;
  tarvo::win::CommandTable m_commands;
  std::unique_ptr<tarvo::DocServices> m_pServices;
  std::unique_ptr<tarvo::CTarvoDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pFrame;
  std::unique_ptr<CUploader> m_pUploader;
  bool m_bShutDown = false;
  bool m_bClassRegistered = false;
  HANDLE m_hInstanceMutex = nullptr;
};
