// The pixel moves and repaints a chat pane is asked for between two paints, gathered into one.
// A flood appends rows many times before the pane is painted again: carrying out each move at
// once would cost a call into the window system per row, while one move of all of them costs
// what one costs, and a move by a page or more is no cheaper than repainting everything.
#pragma once

#include <optional>

#include "core/view/chat_view_model.h"

namespace tarvo {

class ScrollBatch {
 public:
  // What to carry out before painting: move the pixels of area up by dy pixels, then repaint
  // band. With all set, repaint the whole pane instead: so it is when more than half of the
  // area would be repainted after the move anyway.
  struct Step {
    bool all = false;
    int dy = 0;
    ViewRect area;
    std::optional<ViewRect> band;
  };

  // Adds one event's move and bands (the bands lie where the rows stand after its move).
  void Add(const ViewActions& a, int lineHeight);
  // The whole pane is to be repainted with the next paint.
  void AddAll();
  bool Pending() const { return m_bPending; }
  bool All() const { return m_step.all; }
  Step Take();
  void Clear();

 private:
  Step m_step;
  bool m_bPending = false;
};

}  // namespace tarvo
