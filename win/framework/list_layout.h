// The layout of a resizable list window (the lists, the short sentences), for its WM_SIZE: below
// the list, rows of controls that keep their sizes, each row against the right edge; the list
// takes the rest of the window.
#pragma once

#include <windows.h>

#include <vector>

namespace tarvo::win {

struct ListLayout {
  int list = 0;
  // The rows below the list, the bottom row first; each row's controls from left to right.
  std::vector<std::vector<int>> rows;
  // When not 0: a control at the left edge of the topmost row (a count of the rows).
  int label = 0;
};

// Margins and gaps are one base unit of the dialog's font; rows stand half a unit apart. A
// control missing from the template is passed over.
void LayOutList(HWND dialog, const ListLayout& layout);

}  // namespace tarvo::win
