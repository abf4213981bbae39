// Uploads: the upload command with its open-file dialog, the upload of one file in its dialog,
// and the step the document takes after each received line. The application holds one of these
// and puts its commands on the frame's route.
#pragma once

#include <windows.h>

#include <string>

#include "core/chat/doc_services.h"
#include "win/framework/command.h"
#include "win/upload/upload_dialog.h"

class CUploader : public tarvo::IUploadStep {
 public:
  explicit CUploader(const CUploadDialog::Services& services);

  // The window the dialogs belong to.
  void SetOwner(HWND owner) { m_hOwner = owner; }
  tarvo::win::CommandTarget& Commands() { return m_commands; }

  // Runs a whole upload in its modal dialog: true when it ended normally (sent to the end, or
  // cancelled by the user), false when the file was missing or did not open.
  bool UploadFile(const std::string& path);
  bool IsUploading() const { return m_pDialog != nullptr; }

  // After each complete received line: the dialog of the upload under way sends its next line.
  void UploadStep() override;

 private:
  void OnUpload();

  CUploadDialog::Services m_services;
  CUploadDialog* m_pDialog = nullptr;  // the upload under way; null when none runs
  HWND m_hOwner = nullptr;
  tarvo::win::CommandTable m_commands;
};
