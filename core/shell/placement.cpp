#include "core/shell/placement.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/platform/dpi_scale.h"
#include "core/settings/profile.h"

namespace tarvo {
namespace {

constexpr std::string_view kX = "X Position";
constexpr std::string_view kY = "Y Position";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";
constexpr std::string_view kWindowSection = "Window";
// The DPI of the window when its placement was written. A placement without it was written by a
// program that was not DPI aware, to which Windows gave every length as at 96 DPI.
constexpr std::string_view kDpi = "DPI";

// Stored values come from the registry, which anyone can edit: add without overflowing.
int SaturatingAdd(int a, std::int64_t b) {
  std::int64_t sum = a + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// A stored value, or none when the key is missing: asked with two defaults, which only a missing
// value gives back both.
std::optional<int> StoredInt(const IProfile& profile, std::string_view section,
                             std::string_view key) {
  constexpr int kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  const int low = profile.GetInt(section, key, kLow);
  if (low != kLow) return low;
  return profile.GetInt(section, key, kHigh) == kLow ? std::optional<int>(kLow) : std::nullopt;
}

Rect Offset(const Rect& r, std::int64_t dx, std::int64_t dy) {
  return Rect{SaturatingAdd(r.left, dx), SaturatingAdd(r.top, dy), SaturatingAdd(r.right, dx),
              SaturatingAdd(r.bottom, dy)};
}

}  // namespace

int StoredPlacementDpi(const IProfile& profile, std::string_view section) {
  return SaneDpi(profile.GetInt(section, kDpi, kBaseDpi));
}

Rect InitialDialogRect(const IProfile& profile, std::string_view section, const Rect& fromTemplate,
                       bool sizable, int dpi) {
  // Stored lengths were written at the stored DPI; the template's are the window's own already.
  const int from = StoredPlacementDpi(profile, section);
  auto stored = [&](std::string_view key, int fallback) {
    const std::optional<int> value = StoredInt(profile, section, key);
    return value ? Rescale(*value, from, dpi) : fallback;
  };
  int x = stored(kX, fromTemplate.left);
  int y = stored(kY, fromTemplate.top);
  int w = fromTemplate.Width();
  int h = fromTemplate.Height();
  if (sizable) {
    // A negative size (an edited registry) would turn the rectangle inside out: it is out of
    // range, and the template's size is taken as for a missing value.
    if (const int value = stored(kWidth, w); value >= 0) w = value;
    if (const int value = stored(kHeight, h); value >= 0) h = value;
  }
  return Rect{x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)};
}

Rect BringOntoScreen(Rect r, int screenWidth, int screenHeight) {
  // The distances are taken in 64 bits: a stored edge at the int limits has no negation in int.
  using I = std::int64_t;
  if (r.right > screenWidth) r = Offset(r, I{screenWidth} - r.right, 0);
  if (r.bottom > screenHeight) r = Offset(r, 0, I{screenHeight} - r.bottom);
  if (r.left < 0) r = Offset(r, -I{r.left}, 0);
  if (r.top < 0) r = Offset(r, 0, -I{r.top});
  return r;
}

bool SaveDialogRect(IProfile& profile, std::string_view section, const Rect& initial,
                    const Rect& closing, bool sizable, int dpi) {
  if (closing == initial) return false;
  profile.WriteInt(section, kX, closing.left);
  profile.WriteInt(section, kY, closing.top);
  if (sizable) {
    profile.WriteInt(section, kWidth, closing.Width());
    profile.WriteInt(section, kHeight, closing.Height());
  }
  profile.WriteInt(section, kDpi, SaneDpi(dpi));
  return true;
}

DialogPlacement PlaceDialog(const IProfile& profile, std::string_view section,
                            const Rect& fromTemplate, bool sizable, int parentOriginX,
                            int parentOriginY, int screenWidth, int screenHeight, int dpi) {
  DialogPlacement p;
  p.initial = InitialDialogRect(profile, section, fromTemplate, sizable, dpi);
  p.screen =
      BringOntoScreen(Offset(p.initial, parentOriginX, parentOriginY), screenWidth, screenHeight);
  return p;
}

Rect StoredWindowRect(const IProfile& profile, const Rect& current, int dpi) {
  // Written by this program, the position is in the screen's own pixels and stays; the size is
  // made for the DPI now, so the window keeps its look when the scaling changed in between. An
  // older program saw the whole screen as at 96 DPI: position and size alike are scaled.
  const bool older = !StoredInt(profile, kWindowSection, kDpi);
  const int from = StoredPlacementDpi(profile, kWindowSection);
  auto stored = [&](std::string_view key, int fallback, bool isSize) {
    const std::optional<int> value = StoredInt(profile, kWindowSection, key);
    if (!value) return fallback;
    return isSize || older ? Rescale(*value, from, dpi) : *value;
  };
  const int x = stored(kX, current.left, false);
  const int y = stored(kY, current.top, false);
  const int w = stored(kWidth, current.Width(), true);
  const int h = stored(kHeight, current.Height(), true);
  return Rect{x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)};
}

void SaveWindowRect(IProfile& profile, const Rect& normal, int dpi) {
  profile.WriteInt(kWindowSection, kX, normal.left);
  profile.WriteInt(kWindowSection, kY, normal.top);
  profile.WriteInt(kWindowSection, kWidth, normal.Width());
  profile.WriteInt(kWindowSection, kHeight, normal.Height());
  profile.WriteInt(kWindowSection, kDpi, SaneDpi(dpi));
}

}  // namespace tarvo
