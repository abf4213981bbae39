/*
 * Pure geometry for the main window: it stacks docked bars inward from the client edges, picks the
 * edge a dragged bar docks at, and sizes the splitter's two rows and its dragged divider. Each
 * function clamps its sizes, so no width or height comes out negative however small the client
 * area.
 */
#include "core/frame/frame_layout.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo {

std::vector<Rect> LayoutBars(const Rect& client, const std::vector<BarRequest>& bars, Rect* rest) {
  std::vector<Rect> out(bars.size());
  Rect r = client;
  // Walking backwards lays the last-made bar first, against the edge, so earlier bars stack inside
  // it.
  for (std::size_t k = bars.size(); k-- > 0;) {
    const BarRequest& b = bars[k];
    if (!b.visible || b.side == DockSide::kFloat || b.thickness <= 0) continue;
    Rect& o = out[k];
    switch (b.side) {
      case DockSide::kTop: {
        // The thickness is cut to what is left: a 30-pixel bar with 10 pixels remaining gets 10,
        // and with none left it gets a zero-height rectangle.
        int t = std::min(b.thickness, std::max(0, r.Height()));
        o = {r.left, r.top, r.right, r.top + t};
        r.top += t;
        break;
      }
      case DockSide::kBottom: {
        int t = std::min(b.thickness, std::max(0, r.Height()));
        o = {r.left, r.bottom - t, r.right, r.bottom};
        r.bottom -= t;
        break;
      }
      case DockSide::kLeft: {
        int t = std::min(b.thickness, std::max(0, r.Width()));
        o = {r.left, r.top, r.left + t, r.bottom};
        r.left += t;
        break;
      }
      case DockSide::kRight: {
        int t = std::min(b.thickness, std::max(0, r.Width()));
        o = {r.right - t, r.top, r.right, r.bottom};
        r.right -= t;
        break;
      }
      case DockSide::kFloat:
        break;
    }
  }
  // A client rectangle that is already inverted gives an empty rest, not a negative one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  if (rest) *rest = r;
  return out;
}

DockSide DockSideAt(const Rect& c, int x, int y, int zone) {
  // Only near the frame: a point far above or beside it floats even when it lines up with an edge.
  if (x < c.left - zone || x >= c.right + zone || y < c.top - zone || y >= c.bottom + zone)
    return DockSide::kFloat;
  struct Cand {
    DockSide side;
    int dist;
  } cands[] = {
      {DockSide::kTop, std::abs(y - c.top)},
      {DockSide::kBottom, std::abs(y - c.bottom)},
      {DockSide::kLeft, std::abs(x - c.left)},
      {DockSide::kRight, std::abs(x - c.right)},
  };
  // Ties keep the earlier candidate, so at a corner top wins over left and bottom over right.
  const Cand* best = &cands[0];
  for (const Cand& k : cands)
    if (k.dist < best->dist) best = &k;
  return best->dist <= zone ? best->side : DockSide::kFloat;
}

SplitRows LayoutSplitRows(int clientHeight, int upperWanted, int barHeight) {
  SplitRows s;
  int h = std::max(0, clientHeight);
  // E.g. a client height of 300, a 6-pixel bar and 500 wanted give upper 294, lowerTop 300 and
  // lower 0.
  s.upper = std::clamp(upperWanted, 0, std::max(0, h - barHeight));
  s.barTop = s.upper;
  s.lowerTop = std::min(h, s.upper + barHeight);
  s.lower = h - s.lowerTop;
  return s;
}

int DraggedUpperHeight(int y, int grab, int clientHeight, int barHeight, int snap) {
  int upper = std::clamp(y - grab, 0, std::max(0, clientHeight - barHeight));
  // E.g. with snap 20, a drag leaving the row 15 pixels high closes it to 0.
  return upper < snap ? 0 : upper;
}

}  // namespace tarvo
