// The bar state store: for each control bar of a frame whether it is shown, where it is docked,
// where it was last docked and where it floats, under "<name>-Bar<n>" with the count in
// "<name>-Summary". Reading decides what of it still applies (a side the bar may no longer take,
// a floating place on a screen that is gone); the frame only carries that out.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/frame/frame_layout.h"
#include "core/platform/rect.h"

namespace tarvo {

class IProfile;

// Sides as a set: bit 1 << DockSide for each side a bar may be docked at.
constexpr unsigned DockSideBit(DockSide side) { return 1u << static_cast<unsigned>(side); }

struct BarEntry {
  int barId = 0;
  bool visible = true;
  // DockSide numbers as stored: when read they may be missing or out of range.
  std::optional<int> docking;
  std::optional<int> lastDocked;
  std::optional<Point> floatPos;  // screen position of the floating window, when it has one
  bool operator==(const BarEntry&) const = default;
};

struct BarState {
  // More entries than this are not read: no frame has that many bars, and a damaged count
  // should not make the frame read thousands of sections.
  static constexpr int kMaxBars = 64;

  std::vector<BarEntry> bars;

  static BarState Load(const IProfile& profile, std::string_view name);
  // Writes each entry (a float position only when there is one), then the count.
  void Save(IProfile& profile, std::string_view name) const;

  bool operator==(const BarState&) const = default;
};

// A bar as it stands before its stored state is applied.
struct BarNow {
  DockSide side = DockSide::kTop;
  DockSide lastDocked = DockSide::kTop;
  unsigned allowedSides = 0;  // DockSideBit of each side the bar may be docked at
};

// What the frame does with one stored bar: remember lastDocked and floatPos, dock it at side
// when dock is set (kFloat: float it at floatPos, or at the frame's default place without one),
// and show or hide it.
struct BarDecision {
  bool dock = false;
  DockSide side = DockSide::kTop;
  DockSide lastDocked = DockSide::kTop;
  std::optional<Point> floatPos;
  bool visible = true;
  bool operator==(const BarDecision&) const = default;
};

// A missing side keeps the bar's own; a side out of range or not allowed for the bar is not
// taken; a bar floats only when it may be docked at all. A floating place whose corner is not
// at least 16 pixels inside the virtual screen (all monitors) is dropped, so the bar comes back
// at the frame's default place instead of out of reach.
BarDecision DecideBar(const BarEntry& stored, const BarNow& now, const Rect& virtualScreen);

}  // namespace tarvo
