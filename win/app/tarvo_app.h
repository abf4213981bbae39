// The application object: one instance per desktop, where the settings live, the chat document
// and the main window, the command line, and the small services other windows call.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/chat/doc_services.h"
#include "core/text/ini_file.h"
#include "win/framework/app.h"
#include "win/framework/recent_files.h"
#include "win/platform/file_system.h"
#include "win/platform/system_services.h"

namespace tarvo {
class CTarvoDoc;
}
class CMainFrame;

// The input method request record: function code, wParam, count, source, destination and three
// further parameters, 32 bytes.
struct ImeRequestBlock {
  std::uint32_t fnc = 0;
  std::uint32_t wParam = 0;
  std::uint32_t wCount = 0;
  std::uint32_t dchSource = 0;
  std::uint32_t dchDest = 0;
  std::int32_t lParam1 = 0;
  std::int32_t lParam2 = 0;
  std::int32_t lParam3 = 0;
};
static_assert(sizeof(ImeRequestBlock) == 32);

constexpr std::uint32_t IME_SETOPEN = 4;  // wParam 0 closes, 1 opens; returns the previous state
constexpr std::uint32_t IME_GETOPEN = 5;

class CTarvoApp : public tarvo::win::Application {
 public:
  CTarvoApp();
  ~CTarvoApp() override;
  static CTarvoApp& Get();

  // One value of Custom.fmt, or def when the file, section or key is missing.
  std::string GetCustomFormat(std::string_view section, std::string_view key,
                              std::string_view def) const;
  // Sends one request to the input method of the window with the keyboard focus.
  int ImeRequest(ImeRequestBlock& block);
  // Uploads a file into the chat; false when it could not be started.
  bool UploadFile(const std::string& path);
  // Custom.fmt as read at start; empty when the file is missing.
  const tarvo::IniFile& CustomFormats() const { return m_customFmt; }
  // The files most recently opened, shown in the File menu.
  tarvo::win::RecentFileList& RecentFiles() { return m_recentFiles; }

  // The way of an ordinary close, taken at once (Windows is ending the session): the main
  // window goes, the document ends its log and writes its settings, the frame writes its own.
  void ShutdownNow();

  tarvo::CTarvoDoc* GetDocument() const { return m_pDoc.get(); }
  const std::wstring& ExeFolderWide() const { return m_strExeFolder; }

  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override;

  std::string m_strCustomFmtPath;
  int m_bUploadRecent = 0;
  void* m_pUploadDialog = nullptr;  // the upload in progress, null when none runs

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

  std::wstring m_strExeFolder;
  tarvo::IniFile m_customFmt;
  tarvo::win::RecentFileList m_recentFiles;
  tarvo::win::Win32SystemColors m_colors;
  tarvo::win::Win32Clock m_clock;
  tarvo::win::Win32FileSystem m_files;
  std::unique_ptr<tarvo::DocServices> m_pServices;
  std::unique_ptr<tarvo::CTarvoDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pFrame;
  bool m_bShutDown = false;
  bool m_bClassRegistered = false;
  HANDLE m_hInstanceMutex = nullptr;
};
