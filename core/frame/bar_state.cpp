/*
 * Stores and restores the toolbar layout of one frame in a profile, and decides how a stored bar
 * is placed now. Load and Save map each bar entry to its own profile section plus a summary
 * section holding the bar count. DecideBar combines a stored entry with the bar's current state,
 * accepting only sides the bar allows and floating positions on the virtual screen.
 */
#include "core/frame/bar_state.h"

#include <climits>
#include <string>

#include "core/settings/profile.h"

namespace tarvo {
namespace {

// Read as the default: no value was stored (a stored value this small is no side or
// position either).
constexpr int kMissing = INT_MIN;

// For name "Main" and i 2 this gives "Main-Bar2".
std::string BarSection(std::string_view name, std::size_t i) {
  return std::string(name) + "-Bar" + std::to_string(i);
}

std::string SummarySection(std::string_view name) { return std::string(name) + "-Summary"; }

std::optional<int> GetOptional(const IProfile& profile, const std::string& section,
                               std::string_view key) {
  const int value = profile.GetInt(section, key, kMissing);
  // A stored INT_MIN cannot be told apart from no value, so it also reads as absent.
  if (value == kMissing) return std::nullopt;
  return value;
}

// A stored side number, when it is a docking side the bar may take.
std::optional<DockSide> AllowedDockedSide(std::optional<int> side, unsigned allowed) {
  // Numbers outside kTop to kRight, and sides whose bit is missing from allowed, give nullopt.
  if (!side || *side < static_cast<int>(DockSide::kTop) ||
      *side > static_cast<int>(DockSide::kRight))
    return std::nullopt;
  const auto s = static_cast<DockSide>(*side);
  if ((allowed & DockSideBit(s)) == 0) return std::nullopt;
  return s;
}

}  // namespace

BarState BarState::Load(const IProfile& profile, std::string_view name) {
  BarState state;
  const int count = profile.GetInt(SummarySection(name), "Bars", 0);
  // At most kMaxBars entries are read; a missing or negative count loads none.
  for (int i = 0; i < count && i < kMaxBars; ++i) {
    const std::string section = BarSection(name, static_cast<std::size_t>(i));
    BarEntry e;
    e.barId = profile.GetInt(section, "BarID", 0);
    e.docking = GetOptional(profile, section, "Docking");
    e.lastDocked = GetOptional(profile, section, "Last Docked");
    const std::optional<int> x = GetOptional(profile, section, "Float X");
    if (x) e.floatPos = Point{*x, profile.GetInt(section, "Float Y", kMissing)};
    e.visible = profile.GetInt(section, "Visible", 1) != 0;
    state.bars.push_back(e);
  }
  return state;
}

void BarState::Save(IProfile& profile, std::string_view name) const {
  std::size_t n = 0;
  for (const BarEntry& e : bars) {
    const std::string section = BarSection(name, n++);
    profile.WriteInt(section, "BarID", e.barId);
    profile.WriteInt(section, "Visible", e.visible ? 1 : 0);
    // Absent values are written as 0, so they read back as 0, not as absent.
    profile.WriteInt(section, "Docking", e.docking.value_or(0));
    profile.WriteInt(section, "Last Docked", e.lastDocked.value_or(0));
    if (e.floatPos) {
      profile.WriteInt(section, "Float X", e.floatPos->x);
      profile.WriteInt(section, "Float Y", e.floatPos->y);
    }
  }
  profile.WriteInt(SummarySection(name), "Bars", static_cast<int>(n));
}

BarDecision DecideBar(const BarEntry& stored, const BarNow& now, const Rect& virtualScreen) {
  BarDecision d;
  d.visible = stored.visible;
  // Falls back to the current last-docked side when none was stored or it is not allowed.
  d.lastDocked = AllowedDockedSide(stored.lastDocked, now.allowedSides).value_or(now.lastDocked);
  if (stored.floatPos) {
    const Point p = *stored.floatPos;
    // The point must leave a 16-pixel margin at the right and bottom: with right at 1920, x 1903
    // passes and x 1904 does not.
    if (p.x >= virtualScreen.left && p.y >= virtualScreen.top && p.x < virtualScreen.right - 16 &&
        p.y < virtualScreen.bottom - 16)
      d.floatPos = p;
  }
  const int side = stored.docking.value_or(static_cast<int>(now.side));
  // Floating is accepted whenever the bar allows any side; another side must pass the allowed-side
  // check, and otherwise dock is not set here.
  if (side == static_cast<int>(DockSide::kFloat)) {
    if (now.allowedSides != 0) {
      d.dock = true;
      d.side = DockSide::kFloat;
    }
  } else if (std::optional<DockSide> s = AllowedDockedSide(side, now.allowedSides)) {
    d.dock = true;
    d.side = *s;
  }
  return d;
}

}  // namespace tarvo
