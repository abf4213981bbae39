// The upload dialog: the file's name, a progress bar and Cancel, while the file goes to the chat
// one line at a time. The first line goes when the dialog opens; each further line when the
// chat has received one more complete line. The rules of the upload are in UploadTransfer.
#pragma once

#include <windows.h>

#include <string>

#include "core/shell/services.h"
#include "core/upload/upload_transfer.h"
#include "win/framework/dialog.h"

namespace tarvo::win {
class RecentFileList;
}

class CUploadDialog : public tarvo::win::Dialog {
 public:
  struct Services {
    tarvo::IFileSystem& files;
    const tarvo::IStringTable& strings;
    tarvo::ITextSender& sender;
    tarvo::win::RecentFileList& recentFiles;
  };
  CUploadDialog(HWND parent, const Services& services, std::string path);
  // Pasted lines, each ended by LF, sent like a file; `lineCount` is shown in the caption.
  CUploadDialog(HWND parent, const Services& services, tarvo::UploadTransfer transfer,
                std::size_t lineCount);

  // A complete line was received: the next line is to go.
  void OnLineReceived();

 protected:
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnNextLine();
  void ShowProgress();

  Services m_services;
  tarvo::UploadTransfer m_transfer;
  std::size_t m_nPastedLines = 0;
};
