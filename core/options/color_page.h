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
constexpr int kColorCategoryCount = 16;
constexpr int kAllBackgroundsCategory = 14;
// The background of watched lines: kept apart from all the others, so that choosing one colour
// for every background still leaves those lines standing out.
constexpr int kWatchBackCategory = 15;
constexpr int kPaletteSize = 18;
constexpr int kLineKindCount = 7;

// The platform's colour value: red in bits 0-7, green 8-15, blue 16-23.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// The colours of the page's colour buttons, in the order of their control ids.
extern const std::array<std::uint32_t, kPaletteSize> kColorPalette;

// The category list entries in list order (Shift-JIS): entries 0 to 13 name colour 0 to 13
// (even a text colour, odd a background), entry 14 all seven backgrounds, entry 15 the
// background of watched lines.
const std::array<std::string, kColorCategoryCount>& ColorCategoryNames();

// The sample lines of line kind k (0 to 6), drawn in colours 2k and 2k + 1.
const std::vector<std::string>& ColorSampleLines(int kind);
// The sample of a watched line, drawn in the message text colour on the watch background.
const std::string& ColorWatchSampleLine();

class ColorPageModel {
 public:
  explicit ColorPageModel(const std::array<std::uint32_t, kColorCount>& colors,
                          std::uint32_t watchBack = kDefaultWatchBack)
      : m_colors(colors), m_nWatchBack(watchBack) {}
  const std::array<std::uint32_t, kColorCount>& Colors() const { return m_colors; }
  std::uint32_t WatchBack() const { return m_nWatchBack; }

  // Gives the selected category the colour (category 14: every background but the watch
  // background; category 15: the watch background). Returns whether
  // the sample is to be repainted and the page marked modified; with no category selected
  // (-1) nothing changes.
  bool SetCategoryColor(int category, std::uint32_t color);
  // The reset button: every colour back to its default.
  void Reset(const ISystemColors& system) {
    m_colors = DefaultChatColors(system);
    m_nWatchBack = kDefaultWatchBack;
  }

 private:
  std::array<std::uint32_t, kColorCount> m_colors;
  std::uint32_t m_nWatchBack;
};

}  // namespace tarvo
