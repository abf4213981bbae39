#include "core/view/announce_settings.h"

#include <string_view>

#include "core/settings/profile.h"

namespace tarvo {
namespace {

constexpr std::string_view kSection = "Display";
constexpr std::string_view kLinesKey = "Announce Lines";

}  // namespace

AnnounceSettings AnnounceSettings::Load(const IProfile& profile) {
  AnnounceSettings s;
  s.lines =
      GetChoice(profile, kSection, kLinesKey, AnnounceLines::kAll, AnnounceLines::kOff, s.lines);
  return s;
}

void AnnounceSettings::Save(IProfile& profile) const {
  profile.WriteInt(kSection, kLinesKey, static_cast<int>(lines));
}

bool IsAnnounced(AnnounceLines which, LineKind kind, bool watched) {
  switch (which) {
    case AnnounceLines::kAll:
      return true;
    case AnnounceLines::kForUser:
      // The user's own PAGE and SEND come back as sent ones: the user knows them already.
      return watched || kind == LineKind::ReceivedPage || kind == LineKind::ReceivedSend;
    case AnnounceLines::kOff:
      return false;
  }
  return false;
}

}  // namespace tarvo
