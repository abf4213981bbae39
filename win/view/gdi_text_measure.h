// Text widths for the chat view model as GDI draws them: tabbed text extents in the chat font on
// a device context of the view's own, compatible with the screen.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/platform/text_measure.h"

class GdiTextMeasure : public tarvo::ITextMeasure {
 public:
  GdiTextMeasure();
  ~GdiTextMeasure() override;
  GdiTextMeasure(const GdiTextMeasure&) = delete;
  GdiTextMeasure& operator=(const GdiTextMeasure&) = delete;

  // Measures with this font from now on; null measures with the context's own default font.
  void SetFont(HFONT font);

  int TextWidth(std::string_view text) const override;
  int LineHeight() const override { return m_nLineHeight; }

 private:
  HDC m_hdc = nullptr;
  HGDIOBJ m_hOldFont = nullptr;
  int m_nLineHeight = 0;
  mutable std::wstring m_wide;  // reused: painting measures many prefixes
};
