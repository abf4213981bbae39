// Text widths as the platform draws them, so that layout decisions can be made and tested
// without a device context. The Windows build measures with the chat font.
#pragma once

#include <string_view>

namespace tarvo {

class ITextMeasure {
 public:
  virtual ~ITextMeasure() = default;
  // Width in pixels of Shift-JIS text drawn with tab expansion (tab stops every 8 average
  // character widths, as tabbed text output places them).
  virtual int TextWidth(std::string_view text) const = 0;
  // Height of one text line in pixels.
  virtual int LineHeight() const = 0;
};

// Every byte one cell wide and a tab to the next multiple of eight cells: for tests.
class FixedWidthMeasure : public ITextMeasure {
 public:
  FixedWidthMeasure(int cellWidth, int lineHeight) : m_cell(cellWidth), m_height(lineHeight) {}
  int TextWidth(std::string_view text) const override {
    int cells = 0;
    for (char c : text) cells = (c == '\t') ? (cells / 8 + 1) * 8 : cells + 1;
    return cells * m_cell;
  }
  int LineHeight() const override { return m_height; }

 private:
  int m_cell;
  int m_height;
};

}  // namespace tarvo
