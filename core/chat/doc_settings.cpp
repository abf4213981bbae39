/*
 * Reads and writes the chat document's settings in the profile, and builds the default line
 * colours from the line-kind table and the system colours. Load takes every value that is not
 * stored from the Defaults it is given, which DefaultChatColors can fill in. Save writes each
 * value under the same section and key that Load reads it from. Colours are checked by ReadColor
 * only on the way in.
 */
#include "core/chat/doc_settings.h"

#include "core/platform/system_colors.h"
#include "core/settings/profile.h"

namespace tarvo {
namespace {

// Load and Save share these section names, so renaming one moves where all of its values are kept.
constexpr std::string_view kLogSection = "Log File";
constexpr std::string_view kNoViewSection = "No View";
constexpr std::string_view kColorSection = "Color";
// The line kinds' colours are named by their table rows; the watch background is no kind's.
constexpr std::string_view kWatchBackKey = "Watch Back";
// These keys sit beside the per-kind keys of ChatColorKey and must differ from every row's textKey
// and backKey, or two colours would share one profile value.
constexpr std::string_view kLinkKey = "Link";
constexpr std::string_view kBacklogTextKey = "Backlog Text";
constexpr std::string_view kUnreadRuleKey = "Unread Rule";
constexpr std::string_view kLineTimeKey = "Line Time";

// A colour that is no plain colour value is taken as missing: the platform reads the top byte as
// a palette request or as "no colour", and the program never writes such a value.
std::uint32_t ReadColor(const IProfile& profile, std::string_view key, std::uint32_t def) {
  // The stored value comes back as an int, so a negative one such as -1 turns into 0xFFFFFFFF here
  // and falls back to def.
  const auto value =
      static_cast<std::uint32_t>(profile.GetInt(kColorSection, key, static_cast<int>(def)));
  return value <= 0xFFFFFFu ? value : def;
}

// A kFixed colour yields the row's rgb, and so does any source outside the four cases.
std::uint32_t DefaultOf(DefaultColor color, const ISystemColors& system) {
  switch (color.source) {
    case DefaultColor::kWindowText:
      return system.WindowText();
    case DefaultColor::kWindow:
      return system.Window();
    case DefaultColor::kGrayText:
      return system.GrayText();
    case DefaultColor::kFixed:
      break;
  }
  return color.rgb;
}

}  // namespace

// Every entry gets set, because each kind has a row and row k fills entries 2k and 2k + 1.
ChatColors DefaultChatColors(const ISystemColors& system) {
  ChatColors c{};
  for (const LineKindRow& row : kLineKinds) {
    c[TextColorIndex(row.kind)] = DefaultOf(row.textDefault, system);
    c[BackColorIndex(row.kind)] = DefaultOf(row.backDefault, system);
  }
  return c;
}

DocSettings DocSettings::Load(const IProfile& profile, const Defaults& defaults) {
  DocSettings s;
  // Any nonzero value turns the log on, and with nothing stored the log is on.
  s.logEnabled = profile.GetInt(kLogSection, "Enable", 1) != 0;
  s.logFileName = profile.GetString(kLogSection, "File Name", defaults.logFileName);
  s.logFileExt = profile.GetString(kLogSection, "File Ext", defaults.logFileExt);
  s.logFolder = profile.GetString(kLogSection, "Folder", defaults.logFolder);
  s.LoadBacklogLines(profile);
  s.LoadLineTimes(profile);

  s.hiddenHandles = ReadNumberedList(profile, kNoViewSection, "Handle");
  s.hiddenIds = ReadNumberedList(profile, kNoViewSection, "ID");

  // Entry i falls back to defaults.colors[i], so the caller's defaults must follow the same
  // text-then-background order.
  for (int i = 0; i < kChatColorCount; ++i)
    s.colors[i] = ReadColor(profile, ChatColorKey(i), defaults.colors[i]);
  s.watchBack = ReadColor(profile, kWatchBackKey, kDefaultWatchBack);
  s.linkText = ReadColor(profile, kLinkKey, kDefaultLinkColor);
  s.backlogText = ReadColor(profile, kBacklogTextKey, kDefaultBacklogText);
  s.unreadRule = ReadColor(profile, kUnreadRuleKey, kDefaultUnreadRule);
  s.lineTimeText = ReadColor(profile, kLineTimeKey, kDefaultLineTimeColor);
  return s;
}

void DocSettings::Save(IProfile& profile) const {
  profile.WriteInt(kLogSection, "Enable", logEnabled ? 1 : 0);
  profile.WriteString(kLogSection, "File Name", logFileName);
  profile.WriteString(kLogSection, "File Ext", logFileExt);
  profile.WriteString(kLogSection, "Folder", logFolder);
  SaveBacklogLines(profile);
  SaveLineTimes(profile);

  WriteNumberedList(profile, kNoViewSection, "Handle", hiddenHandles);
  WriteNumberedList(profile, kNoViewSection, "ID", hiddenIds);

  for (int i = 0; i < kChatColorCount; ++i)
    profile.WriteInt(kColorSection, ChatColorKey(i), static_cast<int>(colors[i]));
  profile.WriteInt(kColorSection, kWatchBackKey, static_cast<int>(watchBack));
  profile.WriteInt(kColorSection, kLinkKey, static_cast<int>(linkText));
  profile.WriteInt(kColorSection, kBacklogTextKey, static_cast<int>(backlogText));
  profile.WriteInt(kColorSection, kUnreadRuleKey, static_cast<int>(unreadRule));
  profile.WriteInt(kColorSection, kLineTimeKey, static_cast<int>(lineTimeText));
}

}  // namespace tarvo
