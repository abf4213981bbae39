// The colour page without its window: the colours (text and background of each line kind of
// core/chat/line_kinds.h, and the watch background), the categories they are chosen by, the
// palette of the colour buttons, the defaults and the sample lines drawn in them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/chat/doc_settings.h"

namespace tarvo {

class ISystemColors;

constexpr int kColorCount = kChatColorCount;
// Category k < kColorCount is colour k; after the line kinds' colours come two categories that
// are no kind's own.
constexpr int kAllBackgroundsCategory = kColorCount;
// The background of watched lines: kept apart from all the others, so that choosing one colour
// for every background still leaves those lines standing out.
constexpr int kWatchBackCategory = kColorCount + 1;
// The colour links are drawn in; last, so that the categories before it keep their places.
constexpr int kLinkCategory = kColorCount + 2;
constexpr int kColorCategoryCount = kColorCount + 3;
constexpr int kPaletteSize = 18;

// The colours of the page's colour buttons, in the order of their control ids.
extern const std::array<std::uint32_t, kPaletteSize> kColorPalette;

// The category list entries in list order (Shift-JIS): entry k < kColorCount names colour k
// (the text of a line kind by the kind's name, its background by the name and 背景), then
// すべての背景 (every kind's background), 注目の背景 (the background of watched lines) and
// リンク (the links' colour).
const std::array<std::string, kColorCategoryCount>& ColorCategoryNames();

// The sample lines of line kind k, drawn in its text and background colours; none for a k
// that is no kind.
std::span<const std::string_view> ColorSampleLines(int kind);
// The sample of a watched line, drawn in the message text colour on the watch background.
const std::string& ColorWatchSampleLine();

class ColorPageModel {
 public:
  explicit ColorPageModel(const std::array<std::uint32_t, kColorCount>& colors,
                          std::uint32_t watchBack = kDefaultWatchBack,
                          std::uint32_t link = kDefaultLinkColor)
      : m_colors(colors), m_nWatchBack(watchBack), m_nLink(link) {}
  const std::array<std::uint32_t, kColorCount>& Colors() const { return m_colors; }
  std::uint32_t WatchBack() const { return m_nWatchBack; }
  std::uint32_t Link() const { return m_nLink; }

  // Gives the selected category the colour (category 14: every background but the watch
  // background; category 15: the watch background; category 16: the links). Returns whether
  // the sample is to be repainted and the page marked modified; with no category selected
  // (-1) nothing changes.
  bool SetCategoryColor(int category, std::uint32_t color);
  // The reset button: every colour back to its default.
  void Reset(const ISystemColors& system) {
    m_colors = DefaultChatColors(system);
    m_nWatchBack = kDefaultWatchBack;
    m_nLink = kDefaultLinkColor;
  }

 private:
  std::array<std::uint32_t, kColorCount> m_colors;
  std::uint32_t m_nWatchBack;
  std::uint32_t m_nLink;
};

}  // namespace tarvo
