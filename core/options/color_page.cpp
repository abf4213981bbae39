/*
 * Builds the colour page's fixed tables and routes a chosen colour to its slot in the page model.
 * The category names are built once from the line-kind table, with the fixed categories after it.
 * The sample lines come straight from that table. SetCategoryColor sends a category to one of
 * three places: m_colors for the kinds' own colours, every odd slot for all backgrounds, or
 * m_singles for the single-colour categories.
 */
#include "core/options/color_page.h"

#include "core/platform/system_colors.h"

namespace tarvo {

const std::array<std::uint32_t, kPaletteSize> kColorPalette = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(255, 0, 0),     Rgb(0, 128, 0),
    Rgb(0, 255, 0),     Rgb(128, 128, 0),   Rgb(255, 255, 0),   Rgb(0, 0, 128),
    Rgb(0, 0, 255),     Rgb(128, 0, 128),   Rgb(255, 0, 255),   Rgb(0, 128, 128),
    Rgb(0, 255, 255),   Rgb(166, 202, 240), Rgb(128, 128, 128), Rgb(160, 160, 164),
    Rgb(192, 192, 192), Rgb(255, 255, 255),
};

const std::array<std::string, kColorCategoryCount>& ColorCategoryNames() {
  // The lambda runs on the first call only; later calls return the same array. Each kind fills two
  // slots, its text and its background, and the fixed categories are filled after the loop.
  static const std::array<std::string, kColorCategoryCount> names = [] {
    std::array<std::string, kColorCategoryCount> n;
    for (const LineKindRow& row : kLineKinds) {
      n[TextColorIndex(row.kind)] = row.name;
      n[BackColorIndex(row.kind)] = std::string(row.name) + std::string(kBackgroundSuffix);
    }
    n[kAllBackgroundsCategory] = "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x94w\x8Ci";  // すべての背景
    n[kWatchBackCategory] = "\x92\x8D\x96\xDA\x82\xCC\x94w\x8Ci";               // 注目の背景
    n[kLinkCategory] = "\x83\x8A\x83\x93\x83N";                                 // リンク
    n[kBacklogTextCategory] =
        "\x89\xDF\x8B\x8E\x83\x8D\x83O\x82\xCC\x95\xB6\x8E\x9A";          // 過去ログの文字
    n[kUnreadRuleCategory] = "\x96\xA2\x93\xC7\x82\xCC\x8B\xAB\x96\xDA";  // 未読の境目
    n[kLineTimeCategory] = "\x8E\x9E\x8D\x8F";                            // 時刻
    return n;
  }();
  return names;
}

std::span<const std::string_view> ColorSampleLines(int kind) {
  // A kind outside 0 to kLineKindCount - 1 gets an empty span instead of an out-of-range index.
  if (kind < 0 || kind >= kLineKindCount) return {};
  return kLineKinds[kind].sample;
}

const std::string& ColorWatchSampleLine() {
  // (1,ﾊﾝﾄﾞﾙ)注目の行です
  static const std::string line =
      "(1,\xCA\xDD\xC4\xDE\xD9)\x92\x8D\x96\xDA\x82\xCC\x8Ds\x82\xC5\x82\xB7";
  return line;
}

bool ColorPageModel::SetCategoryColor(int category, std::uint32_t color) {
  if (category >= 0 && category < kColorCount) {
    m_colors[category] = color;
    return true;
  }
  if (category == kAllBackgroundsCategory) {
    // Sets the odd slots 1, 3, 5, … of m_colors; the watch background lives in m_singles and keeps
    // its colour.
    for (int i = 1; i < kColorCount; i += 2) m_colors[i] = color;
    return true;
  }
  // Offsets into m_singles: kWatchBackCategory gives 0, kLinkCategory gives 1, and so on. Any
  // other value, -1 included, returns false.
  if (category >= kWatchBackCategory && category < kColorCategoryCount) {
    m_singles[category - kWatchBackCategory] = color;
    return true;
  }
  return false;
}

}  // namespace tarvo
