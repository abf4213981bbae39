// The colour page without its window: fourteen colours (text and background of seven line
// kinds), the categories they are chosen by, the palette of the colour buttons, the defaults and
// the sample lines drawn in them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/chat/doc_settings.h"

namespace tarvo {

class ISystemColors;

constexpr int kColorCount = kChatColorCount;
constexpr int kColorCategoryCount = 15;
constexpr int kAllBackgroundsCategory = 14;
constexpr int kPaletteSize = 18;
constexpr int kLineKindCount = 7;

// The platform's colour value: red in bits 0-7, green 8-15, blue 16-23.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// The colours of the page's colour buttons, in the order of their control ids.
extern const std::array<std::uint32_t, kPaletteSize> kColorPalette;

// The category list entries in list order (Shift-JIS): entries 0 to 13 name colour 0 to 13
// (even a text colour, odd a background), entry 14 all seven backgrounds.
const std::array<std::string, kColorCategoryCount>& ColorCategoryNames();

// The sample lines of line kind k (0 to 6), drawn in colours 2k and 2k + 1.
const std::vector<std::string>& ColorSampleLines(int kind);

class ColorPageModel {
 public:
  explicit ColorPageModel(const std::array<std::uint32_t, kColorCount>& colors)
      : m_colors(colors) {}
  const std::array<std::uint32_t, kColorCount>& Colors() const { return m_colors; }

  // Gives the selected category the colour (category 14: every background). Returns whether
  // the sample is to be repainted and the page marked modified; with no category selected
  // (-1) nothing changes.
  bool SetCategoryColor(int category, std::uint32_t color);
  // The reset button: every colour back to its default.
  void Reset(const ISystemColors& system) { m_colors = DefaultChatColors(system); }

 private:
  std::array<std::uint32_t, kColorCount> m_colors;
};

}  // namespace tarvo
