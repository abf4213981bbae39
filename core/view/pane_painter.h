// How a chat pane brings its pixels up to date after the view model has answered an event:
// which parts wait for the next paint, when the gathered pixel moves are asked for, when the
// paint of new rows waits for its turn, and when the scroll bar is set. The window hands in the
// model's actions and the tick count, and carries out the returned steps in order; the caret,
// the mouse capture and the focus it takes from the actions itself.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/view/chat_view_model.h"
#include "core/view/paint_pacer.h"
#include "core/view/scroll_batch.h"

namespace tarvo {

struct PaintSteps {
  std::optional<ScrollState> scrollBar;  // set range, page and position, and redraw the bar
  bool invalidateAll = false;            // the whole client area waits for the next paint
  bool erase = false;                    // with invalidateAll: erasing the background
  std::vector<ViewRect> invalidate;      // parts that wait for the next paint, no erase
  // Run the paint timer for this many milliseconds, then call OnTimer; when it cannot be
  // started, call OnTimerFailed instead.
  std::optional<std::uint32_t> startTimer;
};

class PanePainter {
 public:
  // Off in a pane without a scroll bar: the model's scroll bar states are dropped.
  void SetScrollBar(bool on) { m_bScrollBar = on; }

  // The actions of one model event. docUpdate: they answer new rows of the document. margin is
  // the model's margin strip: a paint of the gathered moves is brought about by its bottom
  // pixel row, which never moves and on which rows never draw.
  PaintSteps OnActions(const ViewActions& a, bool docUpdate, std::uint32_t now, int lineHeight,
                       const ViewRect& margin);
  // The window was resized: everything is repainted, erasing; a pane without room has nothing
  // waiting.
  PaintSteps OnSize(int width, int height);
  PaintSteps OnTimer(const ViewRect& margin);
  PaintSteps OnTimerFailed(const ViewRect& margin);
  // At the start of a paint: the gathered pixel moves, to be carried out before painting (no
  // step when none is pending).
  std::optional<ScrollBatch::Step> TakeScroll();
  // A paint was done at `now`: nothing waits any more.
  void Painted(std::uint32_t now);

  bool AllInvalid() const { return m_bAllInvalid; }
  bool Waiting() const { return m_pacer.Waiting(); }

 private:
  void WaitForTurn(std::uint32_t now, PaintSteps& steps);
  void RequestBatchPaint(const ViewRect& margin, PaintSteps& steps);

  bool m_bScrollBar = true;
  bool m_bAllInvalid = false;               // the whole client area waits for the next paint
  ScrollBatch m_batch;                      // pixel moves waiting for the next paint
  PaintPacer m_pacer;                       // when new rows are painted
  std::optional<ScrollState> m_pendingBar;  // the bar as it waits with the paint
};

}  // namespace tarvo
