#include "core/shell/placement.h"

#include <cstdint>
#include <limits>

#include "core/settings/profile.h"

namespace tarvo {
namespace {

constexpr std::string_view kX = "X Position";
constexpr std::string_view kY = "Y Position";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";
constexpr std::string_view kWindowSection = "Window";

// Stored values come from the registry, which anyone can edit: add without overflowing.
int SaturatingAdd(int a, std::int64_t b) {
  std::int64_t sum = a + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

Rect Offset(const Rect& r, std::int64_t dx, std::int64_t dy) {
  return Rect{SaturatingAdd(r.left, dx), SaturatingAdd(r.top, dy), SaturatingAdd(r.right, dx),
              SaturatingAdd(r.bottom, dy)};
}

}  // namespace

Rect InitialDialogRect(const IProfile& profile, std::string_view section, const Rect& fromTemplate,
                       bool sizable) {
  int x = profile.GetInt(section, kX, fromTemplate.left);
  int y = profile.GetInt(section, kY, fromTemplate.top);
  int w = fromTemplate.Width();
  int h = fromTemplate.Height();
  if (sizable) {
    // A negative size (an edited registry) would turn the rectangle inside out: it is out of
    // range, and the template's size is taken as for a missing value.
    if (const int stored = profile.GetInt(section, kWidth, w); stored >= 0) w = stored;
    if (const int stored = profile.GetInt(section, kHeight, h); stored >= 0) h = stored;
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
                    const Rect& closing, bool sizable) {
  if (closing == initial) return false;
  profile.WriteInt(section, kX, closing.left);
  profile.WriteInt(section, kY, closing.top);
  if (sizable) {
    profile.WriteInt(section, kWidth, closing.Width());
    profile.WriteInt(section, kHeight, closing.Height());
  }
  return true;
}

DialogPlacement PlaceDialog(const IProfile& profile, std::string_view section,
                            const Rect& fromTemplate, bool sizable, int parentOriginX,
                            int parentOriginY, int screenWidth, int screenHeight) {
  DialogPlacement p;
  p.initial = InitialDialogRect(profile, section, fromTemplate, sizable);
  p.screen =
      BringOntoScreen(Offset(p.initial, parentOriginX, parentOriginY), screenWidth, screenHeight);
  return p;
}

Rect StoredWindowRect(const IProfile& profile, const Rect& current) {
  const int x = profile.GetInt(kWindowSection, kX, current.left);
  const int y = profile.GetInt(kWindowSection, kY, current.top);
  const int w = profile.GetInt(kWindowSection, kWidth, current.Width());
  const int h = profile.GetInt(kWindowSection, kHeight, current.Height());
  return Rect{x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)};
}

void SaveWindowRect(IProfile& profile, const Rect& normal) {
  profile.WriteInt(kWindowSection, kX, normal.left);
  profile.WriteInt(kWindowSection, kY, normal.top);
  profile.WriteInt(kWindowSection, kWidth, normal.Width());
  profile.WriteInt(kWindowSection, kHeight, normal.Height());
}

}  // namespace tarvo
