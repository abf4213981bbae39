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
// The text of the lines shown from today's log at the start, and the rule above the first line
// not yet read. Added after the others, so that a category keeps its place in the list.
constexpr int kBacklogTextCategory = kColorCount + 3;
constexpr int kUnreadRuleCategory = kColorCount + 4;
// The time drawn before each line.
constexpr int kLineTimeCategory = kColorCount + 5;
constexpr int kColorCategoryCount = kColorCount + 6;
constexpr int kPaletteSize = 18;

// The colours of the page's colour buttons, in the order of their control ids.
extern const std::array<std::uint32_t, kPaletteSize> kColorPalette;

// The category list entries in list order (Shift-JIS): entry k < kColorCount names colour k
// (the text of a line kind by the kind's name, its background by the name and 背景), then
// すべての背景 (every kind's background), 注目の背景 (the background of watched lines),
// リンク (the links' colour), 過去ログの文字, 未読の境目 and 時刻.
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
                          std::uint32_t link = kDefaultLinkColor,
                          std::uint32_t backlogText = kDefaultBacklogText,
                          std::uint32_t unreadRule = kDefaultUnreadRule,
                          std::uint32_t lineTime = kDefaultLineTimeColor)
      : m_colors(colors), m_singles{watchBack, link, backlogText, unreadRule, lineTime} {}
  const std::array<std::uint32_t, kColorCount>& Colors() const { return m_colors; }
  std::uint32_t WatchBack() const { return Single(kWatchBackCategory); }
  std::uint32_t Link() const { return Single(kLinkCategory); }
  std::uint32_t BacklogText() const { return Single(kBacklogTextCategory); }
  std::uint32_t UnreadRule() const { return Single(kUnreadRuleCategory); }
  std::uint32_t LineTimeText() const { return Single(kLineTimeCategory); }

  // Gives the selected category the colour (category 14: every background but the watch
  // background; 15: the watch background; 16: the links; 17: the backlog's text; 18: the unread
  // rule; 19: the lines' times). Returns whether the sample is to be repainted and the page
  // marked modified; with no category selected (-1) nothing changes.
  bool SetCategoryColor(int category, std::uint32_t color);
  // The reset button: every colour back to its default.
  void Reset(const ISystemColors& system) {
    m_colors = DefaultChatColors(system);
    m_singles = kSingleDefaults;
  }

 private:
  // The categories from the watch background on are one colour each, kept in category order.
  static constexpr int kSingleCount = kColorCategoryCount - kWatchBackCategory;
  static constexpr std::array<std::uint32_t, kSingleCount> kSingleDefaults = {
      kDefaultWatchBack, kDefaultLinkColor, kDefaultBacklogText, kDefaultUnreadRule,
      kDefaultLineTimeColor};
  std::uint32_t Single(int category) const { return m_singles[category - kWatchBackCategory]; }

  std::array<std::uint32_t, kColorCount> m_colors;
  std::array<std::uint32_t, kSingleCount> m_singles;
};

}  // namespace tarvo
