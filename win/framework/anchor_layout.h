// The layout of a resizable dialog whose controls follow its size, each as it is anchored: moved
// with the right or the bottom edge, or grown with the width or the height. A control without an
// anchor keeps its place from the top left. The template's client size is the least the window
// may be made, so every control keeps its place and size at the least.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

namespace tarvo::win {

enum Anchor : unsigned {
  kMoveX = 1,  // with the right edge
  kGrowX = 2,  // with the width
  kMoveY = 4,  // with the bottom edge
  kGrowY = 8,  // with the height
};

struct AnchorOf {
  int id;
  unsigned anchors;
};

class AnchorLayout {
 public:
  // At the dialog's opening, before anything moves or sizes it (the persistent dialog's base puts
  // it where it was closed): the template's client size and every control's rectangle in it.
  // Controls not in `anchors` keep their place.
  void Take(HWND dialog, std::span<const AnchorOf> anchors);
  // Places every control for the dialog's client size now (WM_SIZE).
  void LayOut() const;
  // WM_GETMINMAXINFO: never smaller than the template.
  void LimitTracking(MINMAXINFO& info) const;
  // The dialog moved to a display of another scaling: the template's sizes and places as they
  // are at the new DPI. LayOut follows.
  void Rescale(int fromDpi, int toDpi);
  // The controls laid out, for a font made again.
  std::vector<HWND> Controls() const;
  // At the dialog's last message: its controls are gone.
  void Clear() { m_placed.clear(); }

 private:
  struct Placed {
    HWND hwnd;
    RECT rect;
    unsigned anchors;
  };
  HWND m_hDlg = nullptr;
  SIZE m_sizeTemplate{};
  std::vector<Placed> m_placed;
};

}  // namespace tarvo::win
