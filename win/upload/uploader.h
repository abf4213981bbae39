// Uploads: the upload command with its open-file dialog, the files dropped on the main window,
// the recent-file list whose entries upload their file again, the upload of one file in its
// dialog, and the step the document takes after each received line. The main window holds one of
// these and puts its commands on its route.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "core/chat/doc_services.h"
#include "core/shell/services.h"
#include "win/framework/command.h"
#include "win/framework/frame_part.h"
#include "win/framework/recent_files.h"
#include "win/upload/upload_dialog.h"

namespace tarvo {
class IProfile;
}

class CUploader : public tarvo::IUploadStep, public tarvo::win::FramePart {
 public:
  struct Services {
    tarvo::IProfile& profile;
    tarvo::IFileSystem& files;
    const tarvo::IStringTable& strings;
    tarvo::ITextSender& sender;
  };
  // Reads the recent-file list.
  explicit CUploader(const Services& services);

  // The window the dialogs belong to.
  void SetOwner(HWND owner) override { m_hOwner = owner; }
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

  // Runs a whole upload in its modal dialog: true when it ended normally (sent to the end, or
  // cancelled by the user), false when the file was missing or did not open.
  bool UploadFile(const std::string& path);
  // Pasted lines sent the same way, one per received line, in the same dialog.
  void UploadLines(const std::vector<std::string>& lines);
  bool IsUploading() const { return m_pDialog != nullptr; }

  // A file opened at start as the chat's document enters the recent-file list too.
  void RememberFile(const std::string& path) { m_recentFiles.Add(path); }
  // Files dropped on the main window are uploaded one after the other.
  void OnDropFiles(HDROP drop);
  // The recent files take their places in a File menu that is about to open.
  void UpdateRecentFileMenu(HMENU menu) { m_recentFiles.UpdateMenu(menu); }

  // After each complete received line: the dialog of the upload under way sends its next line.
  void UploadStep() override;
  // The recent-file list.
  void SaveSettings() override;

 private:
  void OnUpload();
  void OpenRecentFile(int index);
  bool RunDialog(CUploadDialog& dialog);

  tarvo::IProfile& m_profile;
  tarvo::win::RecentFileList m_recentFiles;
  CUploadDialog::Services m_dialogServices;
  CUploadDialog* m_pDialog = nullptr;  // the upload under way; null when none runs
  HWND m_hOwner = nullptr;
  tarvo::win::CommandTable m_commands;
};
