/*
 * Records a dialog's controls with their template rectangles and anchors. On each resize it moves
 * or grows them by how much the client area exceeds the template. Take must run first, since
 * LayOut, LimitTracking and Rescale all work from what it recorded, and Rescale keeps those
 * records in step with a new DPI.
 */
#include "win/framework/anchor_layout.h"

#include <algorithm>

#include "core/platform/dpi_scale.h"
#include "win/framework/window.h"

namespace tarvo::win {
namespace {

unsigned AnchorsOf(std::span<const AnchorOf> anchors, int id) {
  // The first entry with the id wins; an id not listed gets no anchors, so the control stays in
  // place.
  for (const AnchorOf& a : anchors)
    if (a.id == id) return a.anchors;
  return 0;
}

RECT Rescaled(const RECT& r, int from, int to) {
  return RECT{Rescale(r.left, from, to), Rescale(r.top, from, to), Rescale(r.right, from, to),
              Rescale(r.bottom, from, to)};
}

}  // namespace

void AnchorLayout::Take(HWND dialog, std::span<const AnchorOf> anchors) {
  m_hDlg = dialog;
  const RECT client = ClientRect(dialog);
  m_sizeTemplate = SIZE{Width(client), Height(client)};
  m_placed.clear();
  // Every child window is recorded, listed or not, so LayOut re-places them all.
  for (HWND item = ::GetWindow(dialog, GW_CHILD); item; item = ::GetWindow(item, GW_HWNDNEXT))
    m_placed.push_back(
        {item, WindowRectIn(item, dialog), AnchorsOf(anchors, ::GetDlgCtrlID(item))});
}

void AnchorLayout::LayOut() const {
  if (m_placed.empty()) return;
  const RECT client = ClientRect(m_hDlg);
  // A window made smaller than the template (before its least size was known) moves nothing
  // over the controls to its left or top.
  const int dx = std::max<int>(0, Width(client) - m_sizeTemplate.cx);
  // For example, a template 400 wide in a client 520 wide gives dx 120: kMoveX shifts the control
  // right by 120, and kGrowX widens it by 120. A client 380 wide gives dx 0.
  const int dy = std::max<int>(0, Height(client) - m_sizeTemplate.cy);
  HDWP defer = ::BeginDeferWindowPos(static_cast<int>(m_placed.size()));
  for (const Placed& p : m_placed) {
    RECT r = p.rect;
    if (p.anchors & kMoveX) ::OffsetRect(&r, dx, 0);
    if (p.anchors & kMoveY) ::OffsetRect(&r, 0, dy);
    if (p.anchors & kGrowX) r.right += dx;
    if (p.anchors & kGrowY) r.bottom += dy;
    // The moves are batched and applied together by EndDeferWindowPos; once the handle is null,
    // the remaining controls are skipped.
    if (defer)
      defer = ::DeferWindowPos(defer, p.hwnd, nullptr, r.left, r.top, Width(r), Height(r),
                               SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (defer) ::EndDeferWindowPos(defer);
}

void AnchorLayout::LimitTracking(MINMAXINFO& info) const {
  // Before Take, or with an empty template, the tracking size is left as the system set it.
  if (!m_hDlg || m_sizeTemplate.cx <= 0) return;
  RECT r{0, 0, m_sizeTemplate.cx, m_sizeTemplate.cy};
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongW(m_hDlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(m_hDlg, GWL_EXSTYLE)));
  // The template's client size is turned into a window size with the dialog's styles and no menu.
  info.ptMinTrackSize = POINT{Width(r), Height(r)};
}

void AnchorLayout::Rescale(int fromDpi, int toDpi) {
  for (Placed& p : m_placed) p.rect = Rescaled(p.rect, fromDpi, toDpi);
  m_sizeTemplate = SIZE{tarvo::Rescale(m_sizeTemplate.cx, fromDpi, toDpi),
                        tarvo::Rescale(m_sizeTemplate.cy, fromDpi, toDpi)};
}

std::vector<HWND> AnchorLayout::Controls() const {
  std::vector<HWND> controls;
  for (const Placed& p : m_placed) controls.push_back(p.hwnd);
  return controls;
}

}  // namespace tarvo::win
