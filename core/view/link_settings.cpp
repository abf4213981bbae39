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
  const int v = profile.GetInt(kSection, kOpenKey, static_cast<int>(s.open));
  if (v >= static_cast<int>(LinkOpen::kCtrlClick) && v <= static_cast<int>(LinkOpen::kBoth))
    s.open = static_cast<LinkOpen>(v);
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
  return false;
}

}  // namespace tarvo
