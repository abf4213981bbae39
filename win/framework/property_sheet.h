// Property sheets on the platform's PropertySheet: pages are dialogs from templates; a page that
// was changed enables the Apply button, and Apply or OK hands each page its OnApply. A page marks
// itself changed when the user changes a control its data exchange binds; a change of anything
// else (a list of its own) it marks with SetModified.
#pragma once

#include <windows.h>

#include <prsht.h>

#include <string>
#include <vector>

#include "win/framework/dialog.h"

namespace tarvo::win {

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(UINT templateId) : Dialog(templateId, nullptr) {}

  // The tab's text in place of the template's caption.
  void SetTitle(std::wstring title) { m_strTitle = std::move(title); }

  // Marks the page changed (Apply enabled) or unchanged.
  void SetModified(bool modified = true);
  bool WasApplied() const { return m_bApplied; }
  // The sheet moves between the pages' controls; a page does not take keys on its own.
  bool PreTranslateMessage(MSG&) override { return false; }

  static INT_PTR CALLBACK PageThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  PROPSHEETPAGEW MakeSheetPage();

 protected:
  // Leaving the page: false keeps it open (a value did not convert).
  virtual bool OnKillActive() { return UpdateData(true); }
  virtual bool OnSetActive() { return true; }
  // Apply or OK: take the page's values; false keeps the sheet open.
  virtual bool OnApply() { return true; }
  virtual void OnReset() {}
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool m_bApplied = false;
  // Set once the page's controls are filled: what changes them while they are filled is not
  // the user's doing.
  bool m_bFilled = false;
  std::wstring m_strTitle;
};

class PropertySheetDlg {
 public:
  PropertySheetDlg(std::wstring caption, HWND parent)
      : m_strCaption(std::move(caption)), m_hParent(parent) {}
  void AddPage(PropertyPage* page) { m_arrPages.push_back(page); }
  // IDOK when the sheet applied changes (OK or Apply), IDCANCEL otherwise. Runs in the program's
  // own message loop, as our modal dialogs do.
  INT_PTR DoModal(int startPage = 0);

 private:
  std::wstring m_strCaption;
  HWND m_hParent;
  std::vector<PropertyPage*> m_arrPages;
};

}  // namespace tarvo::win
