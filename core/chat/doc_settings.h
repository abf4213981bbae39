// The chat document's settings: the log switch and the log file's name parts ("Log File"), the
// handles and IDs whose lines feed no list ("No View"), and the line colours ("Color": a text and a
// background colour for each line kind of core/chat/line_kinds.h, the watch background, the
// links' colour, the backlog's text, the unread rule and the lines' times).
// An options dialog edits a copy and hands it to CTarvoDoc::ApplySettings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/line_kinds.h"
#include "core/logs/log_settings.h"

namespace tarvo {

class IProfile;
class ISystemColors;

// Text and background colour (0x00BBGGRR) of each line kind in LineKind order: entry 2k is the
// text and 2k + 1 the background of kind k.
constexpr int kChatColorCount = 2 * kLineKindCount;
using ChatColors = std::array<std::uint32_t, kChatColorCount>;
constexpr int TextColorIndex(LineKind kind) { return 2 * static_cast<int>(kind); }
constexpr int BackColorIndex(LineKind kind) { return 2 * static_cast<int>(kind) + 1; }
// The value name in "Color" of colour i.
constexpr std::string_view ChatColorKey(int i) {
  return i % 2 ? kLineKinds[i / 2].backKey : kLineKinds[i / 2].textKey;
}

// The colours a profile without them starts with, taking the system colours as they are now.
ChatColors DefaultChatColors(const ISystemColors& system);
// The background of the lines the watch marked, unless the user chose another: a pale yellow
// that every line kind's default text colour reads well on.
constexpr std::uint32_t kDefaultWatchBack = 0xC0FFFFu;
// The text of the lines shown from today's log at the start: grey, so that they read as past.
constexpr std::uint32_t kDefaultBacklogText = 0x808080u;
// The rule above the first line not yet read: red, seen at a glance on any background.
constexpr std::uint32_t kDefaultUnreadRule = 0x0000FFu;

struct DocSettings : LogSettings {
  // What is not stored comes from these: the string table's log name and extension, the folder
  // of the executable, and the system colours.
  struct Defaults {
    std::string logFileName;
    std::string logFileExt;
    std::string logFolder;
    ChatColors colors{};
  };

  std::vector<std::string> hiddenHandles;
  std::vector<std::string> hiddenIds;
  ChatColors colors{};
  std::uint32_t watchBack = kDefaultWatchBack;
  std::uint32_t linkText = kDefaultLinkColor;
  std::uint32_t backlogText = kDefaultBacklogText;
  std::uint32_t unreadRule = kDefaultUnreadRule;
  std::uint32_t lineTimeText = kDefaultLineTimeColor;

  // Reads "Log File", "No View" and "Color" in this order. A colour that is no plain colour
  // value (bits above the 24 of red, green and blue) is taken as missing.
  static DocSettings Load(const IProfile& profile, const Defaults& defaults);
  // Writes the three sections in the same order, every value.
  void Save(IProfile& profile) const;

  std::uint32_t TextColor(LineKind kind) const { return colors[TextColorIndex(kind)]; }
  std::uint32_t BackColor(LineKind kind) const { return colors[BackColorIndex(kind)]; }

  bool operator==(const DocSettings&) const = default;
};

}  // namespace tarvo
