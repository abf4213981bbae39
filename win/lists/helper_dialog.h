// The helper window: the helper formats filled in for one user or partner, one line each, so
// that a command about that user is one choice away. Opened by the list windows.
#pragma once

#include <windows.h>

#include <string>

#include "core/lists/helper_formats.h"
#include "win/framework/dialog.h"

class CHelperDialog : public tarvo::win::Dialog {
 public:
  CHelperDialog(HWND parent, const tarvo::HelperFormatTable& formats,
                const tarvo::HelperInputs& inputs, HFONT font);

  // The line chosen at OK.
  std::string m_strResult;

  // A new chat font while the window is open: its list takes it before the old one is deleted.
  void SetChatFont(HFONT font);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;

 private:
  HWND ListBox() const;

  tarvo::HelperChoice m_choice;
  HFONT m_hFont;
};
