// A dialog that reopens where the user left it: position (and size, with a sizing border) kept
// in section "Dialog <caption>", relative to the parent's client area.
#pragma once

#include <string>

#include "core/platform/dpi_scale.h"
#include "core/platform/rect.h"
#include "win/framework/dialog.h"

namespace tarvo {
class IProfile;
}

class CPersistentDialog : public tarvo::win::Dialog {
 public:
  CPersistentDialog(UINT templateId, HWND parent, tarvo::IProfile& profile)
      : Dialog(templateId, parent), m_profile(profile) {}

 protected:
  // Derived dialogs call this first from their own OnInitDialog.
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroy();

  std::string m_strSection;
  tarvo::Rect m_rcInitial;
  int m_nDpi = tarvo::kBaseDpi;  // the window's; its placement is kept in its pixels

 private:
  tarvo::IProfile& m_profile;
  bool Sizable() const;
  tarvo::Rect RectInParent() const;
  POINT ParentOrigin() const;
};
