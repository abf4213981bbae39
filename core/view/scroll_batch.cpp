#include "core/view/scroll_batch.h"

#include <algorithm>
#include <utility>

namespace tarvo {
namespace {

bool IsEmpty(const ViewRect& r) { return r.right <= r.left || r.bottom <= r.top; }

ViewRect Union(const ViewRect& a, const ViewRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void ScrollBatch::Add(const ViewActions& a, int lineHeight) {
  if (a.scrollRows == 0 && a.invalidate.empty()) return;
  m_bPending = true;
  if (m_step.all) return;
  if (a.scrollRows != 0) {
    const bool otherArea = m_step.dy != 0 && !(m_step.area == a.scrollArea);
    m_step.area = a.scrollArea;
    const int dy = a.scrollRows * lineHeight;
    m_step.dy += dy;
    if (dy < 0 || otherArea || m_step.dy >= m_step.area.bottom - m_step.area.top) {
      m_step.all = true;
      m_step.band.reset();
      return;
    }
    // What waited for repainting moves up with its pixels; what leaves the area is gone.
    if (m_step.band) {
      m_step.band->top = std::max(m_step.band->top - dy, m_step.area.top);
      m_step.band->bottom -= dy;
      if (IsEmpty(*m_step.band)) m_step.band.reset();
    }
  }
  for (const ViewRect& r : a.invalidate) {
    if (IsEmpty(r)) continue;
    m_step.band = m_step.band ? Union(*m_step.band, r) : r;
  }
}

void ScrollBatch::AddAll() {
  m_bPending = true;
  m_step = Step{};
  m_step.all = true;
}

ScrollBatch::Step ScrollBatch::Take() {
  m_bPending = false;
  Step out = std::exchange(m_step, {});
  // Moving pixels costs the window system about as much as drawing many rows: worth it only
  // while most of the area is kept as it stands.
  if (!out.all && out.dy > 0 && out.band &&
      2 * (out.band->bottom - out.band->top) > out.area.bottom - out.area.top) {
    out.all = true;
    out.dy = 0;
    out.band.reset();
  }
  return out;
}

void ScrollBatch::Clear() {
  m_step = {};
  m_bPending = false;
}

}  // namespace tarvo
