/*
 * Loads and saves how a chat link opens with the mouse, and decides from Ctrl and double-click
 * whether a press opens one.
 */
#include "core/view/link_settings.h"

#include <string_view>

#include "core/settings/profile.h"

namespace tarvo {
namespace {

constexpr std::string_view kSection = "Display";
constexpr std::string_view kOpenKey = "Link Open";

}  // namespace

LinkSettings LinkSettings::Load(const IProfile& profile) {
  LinkSettings s;
  // The accepted range is kCtrlClick through kBoth; anything else keeps kBoth.
  s.open = GetChoice(profile, kSection, kOpenKey, LinkOpen::kCtrlClick, LinkOpen::kBoth, s.open);
  return s;
}

void LinkSettings::Save(IProfile& profile) const {
  profile.WriteInt(kSection, kOpenKey, static_cast<int>(open));
}

bool OpensLink(LinkOpen how, bool ctrl, bool doubleClick) {
  switch (how) {
    case LinkOpen::kCtrlClick:
      return ctrl;
    case LinkOpen::kDoubleClick:
      return doubleClick;
    case LinkOpen::kBoth:
      return ctrl || doubleClick;
  }
  // Reached only for a value outside the three choices.
  return false;
}

}  // namespace tarvo
