// Where the main window's bars and panes go, and which edge a dragged bar docks at. The window
// code only measures and moves; these rules decide.
#pragma once

#include <vector>

#include "core/platform/rect.h"

namespace tarvo {

enum class DockSide { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kFloat = 4 };

struct BarRequest {
  DockSide side = DockSide::kTop;
  int thickness = 0;  // height for top and bottom, width for left and right
  bool visible = true;
};

// Lays the docked bars out in the client rectangle. Bars are given in creation order; a bar made
// later lies nearer its edge, so the status bar made last spans the whole bottom. Floating and
// hidden bars take no room. Returns one rectangle per bar (empty for those without room) and
// leaves the rest of the client area in *rest.
std::vector<Rect> LayoutBars(const Rect& client, const std::vector<BarRequest>& bars, Rect* rest);

// The edge a bar dragged to the point (screen coordinates) docks at: within `zone` pixels of an
// edge of the frame's client area, inside or just outside it, the nearest edge; elsewhere the
// bar floats.
DockSide DockSideAt(const Rect& clientOnScreen, int x, int y, int zone);

// Rows of the two-row splitter: the upper row keeps the height asked for as long as it fits,
// the divider follows it, and the lower row takes the rest.
struct SplitRows {
  int upper = 0;
  int barTop = 0;
  int lowerTop = 0;
  int lower = 0;
};
SplitRows LayoutSplitRows(int clientHeight, int upperWanted, int barHeight);

// The upper row's height while its divider is dragged with the pointer at y (splitter client
// coordinates, `grab` pixels below the divider's top edge). Below `snap` pixels the row closes.
int DraggedUpperHeight(int y, int grab, int clientHeight, int barHeight, int snap);

}  // namespace tarvo
