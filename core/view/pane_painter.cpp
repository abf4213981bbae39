#include "core/view/pane_painter.h"

#include <algorithm>
#include <utility>

namespace tarvo {

PaintSteps PanePainter::OnActions(const ViewActions& a, bool docUpdate, std::uint32_t now,
                                  int lineHeight, const ViewRect& margin) {
  PaintSteps steps;
  if (a.scrollBar && m_bScrollBar) {
    // While a paint waits for its turn the bar waits with it: redrawing it is no cheaper.
    if (m_pacer.Waiting())
      m_pendingBar = *a.scrollBar;
    else
      steps.scrollBar = *a.scrollBar;
  }
  // New rows soon after a paint wait for their turn, and so does what they repaint where it
  // stands (the rest of a line the last block left unfinished, or the whole pane when the
  // document took rows back), or each block would still be painted on its own.
  const bool waitForTurn = docUpdate && m_pacer.MustWait(now);
  if (a.invalidateAll && waitForTurn && !a.erase && !m_bAllInvalid) {
    m_batch.AddAll();
    if (!m_pacer.Waiting()) WaitForTurn(now, steps);
  } else if (a.invalidateAll) {
    // While a repaint of the whole pane is pending, asking again changes nothing and costs a
    // call into the window system; moving its pixels first is of no use either.
    m_batch.Clear();
    if (a.erase || !m_bAllInvalid) {
      steps.invalidateAll = true;
      steps.erase = a.erase;
    }
    m_bAllInvalid = true;
  } else if (!m_bAllInvalid) {
    if (a.scrollRows != 0 || m_batch.Pending() || waitForTurn) {
      // The move waits for the next paint, and bands asked for meanwhile wait with it: they lie
      // where the rows stand after the move.
      const bool first = !m_batch.Pending();
      m_batch.Add(a, lineHeight);
      if (m_pacer.Waiting()) {
        // The timer asks for the paint; until then the batch gathers.
      } else if (first && m_batch.Pending() && waitForTurn) {
        WaitForTurn(now, steps);
      } else if (m_batch.All() || (first && m_batch.Pending())) {
        RequestBatchPaint(margin, steps);
      }
    } else {
      steps.invalidate = a.invalidate;
    }
  }
  return steps;
}

PaintSteps PanePainter::OnSize(int width, int height) {
  // Every row and the blank strips move with a new size; a pane moved and resized at once may
  // get its old pixels copied instead, so the repaint is asked for whatever the window class
  // does already.
  PaintSteps steps;
  steps.invalidateAll = true;
  steps.erase = true;
  m_batch.Clear();
  m_bAllInvalid = width > 0 && height > 0;
  return steps;
}

PaintSteps PanePainter::OnTimer(const ViewRect& margin) {
  PaintSteps steps;
  m_pacer.SetWaiting(false);
  steps.scrollBar = std::exchange(m_pendingBar, std::nullopt);
  if (m_batch.Pending() && !m_bAllInvalid) RequestBatchPaint(margin, steps);
  return steps;
}

PaintSteps PanePainter::OnTimerFailed(const ViewRect& margin) {
  // Without a timer the paint is asked for at once, as if it were not too soon.
  PaintSteps steps;
  m_pacer.SetWaiting(false);
  RequestBatchPaint(margin, steps);
  return steps;
}

std::optional<ScrollBatch::Step> PanePainter::TakeScroll() {
  if (!m_batch.Pending()) return std::nullopt;
  return m_batch.Take();
}

void PanePainter::Painted(std::uint32_t now) {
  m_bAllInvalid = false;
  m_pacer.Painted(now);
}

void PanePainter::WaitForTurn(std::uint32_t now, PaintSteps& steps) {
  steps.startTimer = m_pacer.WaitMs(now);
  m_pacer.SetWaiting(true);
}

void PanePainter::RequestBatchPaint(const ViewRect& margin, PaintSteps& steps) {
  if (m_batch.All()) {
    m_batch.Clear();
    steps.invalidateAll = true;
    m_bAllInvalid = true;
    return;
  }
  // Something must bring the paint about without marking a row where it stands now.
  ViewRect strip = margin;
  strip.top = std::max(strip.top, strip.bottom - 1);
  steps.invalidate.push_back(strip);
}

}  // namespace tarvo
