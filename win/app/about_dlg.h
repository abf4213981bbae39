// The About box: product name, version and legal notice read from the executable's version
// information.
#pragma once

#include "win/framework/dialog.h"

class CAboutDlg : public tarvo::win::Dialog {
 public:
  explicit CAboutDlg(HWND parent);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;

 private:
  void ShowVersionInfo();
};
