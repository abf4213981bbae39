// The colour page: a category list, eighteen colour buttons and a sample drawn in the chat font.
// The chosen colours stay on the page until it is applied; applying repaints both chat panes.
#pragma once

#include <windows.h>

#include <functional>

#include "core/options/color_page.h"
#include "win/options/option_pages.h"

namespace tarvo {
class CTarvoDoc;
class ISystemColors;
}  // namespace tarvo

class CPropertyColor : public COptionPage {
 public:
  // chatFont: the font the chat is drawn in now, for the sample.
  CPropertyColor(tarvo::CTarvoDoc& doc, const tarvo::ISystemColors& system,
                 std::function<HFONT()> chatFont);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnApply() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void DrawButton(const DRAWITEMSTRUCT& item) const;
  void DrawSample(const DRAWITEMSTRUCT& item) const;
  void RepaintSample();

  tarvo::CTarvoDoc& m_doc;
  const tarvo::ISystemColors& m_system;
  std::function<HFONT()> m_chatFont;
  tarvo::ColorPageModel m_model;
};
