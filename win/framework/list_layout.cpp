/*
 * Places a dialog's controls: rows of controls in the bottom right corner, stacked upward from the
 * last row listed, an optional label just above the top row, and the list filling the space above
 * that. All spacing comes from a gap of four horizontal dialog units.
 */
#include "win/framework/list_layout.h"

#include <algorithm>

#include "win/framework/window.h"

namespace tarvo::win {

void LayOutList(HWND dialog, const ListLayout& layout) {
  // Maps 4×8 dialog units to pixels; only the mapped width is used, as the gap.
  RECT unit{0, 0, 4, 8};
  ::MapDialogRect(dialog, &unit);
  const int gap = unit.right;
  const RECT client = ClientRect(dialog);
  int bottom = client.bottom - gap;
  int topRowTop = bottom;
  for (const std::vector<int>& row : layout.rows) {
    int right = client.right - gap;
    int height = 0;
    // Each row is placed from its last id leftward, with its controls' bottoms aligned. The next
    // row goes above it, half a gap away.
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
      HWND control = ::GetDlgItem(dialog, *it);
      if (!control) continue;
      const RECT r = WindowRectIn(control, dialog);
      height = std::max<int>(height, Height(r));
      ::SetWindowPos(control, nullptr, right - Width(r), bottom - Height(r), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      right -= Width(r) + gap;
    }
    if (height == 0) continue;  // none of the row's controls is there
    topRowTop = bottom - height;
    bottom = topRowTop - gap / 2;
  }
  if (HWND label = layout.label ? ::GetDlgItem(dialog, layout.label) : nullptr)
    ::SetWindowPos(label, nullptr, gap, topRowTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(::GetDlgItem(dialog, layout.list), nullptr, gap, gap,
                 std::max<int>(0, client.right - 2 * gap), std::max<int>(0, topRowTop - 2 * gap),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(dialog, nullptr, TRUE);
}

}  // namespace tarvo::win
