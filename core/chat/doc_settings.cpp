#include "core/chat/doc_settings.h"

#include "core/platform/system_colors.h"
#include "core/settings/profile.h"

namespace tarvo {
namespace {

constexpr std::string_view kLogSection = "Log File";
constexpr std::string_view kNoViewSection = "No View";
constexpr std::string_view kColorSection = "Color";

// Value names in the order of ChatColors.
constexpr std::array<std::string_view, kChatColorCount> kColorKeys = {
    "Message Text",   "Message Back",   "User Text",         "User Back",
    "Send Page Text", "Send Page Back", "Receive Page Text", "Receive Page Back",
    "Send Send Text", "Send Send Back", "Receive Send Text", "Receive Send Back",
    "Default Text",   "Default Back",
};
constexpr std::string_view kWatchBackKey = "Watch Back";

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

}  // namespace

ChatColors DefaultChatColors(const ISystemColors& system) {
  ChatColors c{};
  c[0] = system.WindowText();
  c[2] = Rgb(0, 128, 0);
  c[4] = Rgb(0, 0, 255);
  c[6] = Rgb(255, 0, 0);
  c[8] = Rgb(0, 0, 128);
  c[10] = Rgb(128, 0, 0);
  c[12] = system.GrayText();
  for (int i = 1; i < kChatColorCount; i += 2) c[i] = system.Window();
  return c;
}

DocSettings DocSettings::Load(const IProfile& profile, const Defaults& defaults) {
  DocSettings s;
  s.logEnabled = profile.GetInt(kLogSection, "Enable", 1) != 0;
  s.logFileName = profile.GetString(kLogSection, "File Name", defaults.logFileName);
  s.logFileExt = profile.GetString(kLogSection, "File Ext", defaults.logFileExt);
  s.logFolder = profile.GetString(kLogSection, "Folder", defaults.logFolder);

  s.hiddenHandles = ReadNumberedList(profile, kNoViewSection, "Handle");
  s.hiddenIds = ReadNumberedList(profile, kNoViewSection, "ID");

  for (int i = 0; i < kChatColorCount; ++i) {
    const auto value = static_cast<std::uint32_t>(
        profile.GetInt(kColorSection, kColorKeys[i], static_cast<int>(defaults.colors[i])));
    // The platform reads the top byte as a palette request or as "no colour": such a value was
    // never written by the program.
    s.colors[i] = value <= 0xFFFFFFu ? value : defaults.colors[i];
  }
  const auto watchBack = static_cast<std::uint32_t>(
      profile.GetInt(kColorSection, kWatchBackKey, static_cast<int>(kDefaultWatchBack)));
  s.watchBack = watchBack <= 0xFFFFFFu ? watchBack : kDefaultWatchBack;
  return s;
}

void DocSettings::Save(IProfile& profile) const {
  profile.WriteInt(kLogSection, "Enable", logEnabled ? 1 : 0);
  profile.WriteString(kLogSection, "File Name", logFileName);
  profile.WriteString(kLogSection, "File Ext", logFileExt);
  profile.WriteString(kLogSection, "Folder", logFolder);

  WriteNumberedList(profile, kNoViewSection, "Handle", hiddenHandles);
  WriteNumberedList(profile, kNoViewSection, "ID", hiddenIds);

  for (int i = 0; i < kChatColorCount; ++i)
    profile.WriteInt(kColorSection, kColorKeys[i], static_cast<int>(colors[i]));
  profile.WriteInt(kColorSection, kWatchBackKey, static_cast<int>(watchBack));
}

}  // namespace tarvo
