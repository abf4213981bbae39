// When a chat pane paints what new rows ask for: after a quiet spell at once, and soon after a
// paint together with what else comes, a little later. A flood is then painted a few dozen
// times a second instead of once for every block it arrives in, and painting costs far more
// than taking the text in. Times are tick counts in milliseconds, which wrap around: they are
// only ever compared by their difference.
#pragma once

#include <cstdint>

namespace tarvo {

class PaintPacer {
 public:
  static constexpr std::uint32_t kGapMs = 40;

  // Whether what new rows ask for at `now` waits for the paint's turn.
  bool MustWait(std::uint32_t now) const {
    return m_bWaiting || (m_bPainted && now - m_lastPaint < kGapMs);
  }
  // Milliseconds from `now` until the turn comes; at least 1.
  std::uint32_t WaitMs(std::uint32_t now) const {
    const std::uint32_t since = now - m_lastPaint;
    return m_bPainted && since < kGapMs ? kGapMs - since : 1;
  }
  // A wait is under way (the window's timer runs) or over.
  bool Waiting() const { return m_bWaiting; }
  void SetWaiting(bool waiting) { m_bWaiting = waiting; }
  void Painted(std::uint32_t now) {
    m_lastPaint = now;
    m_bPainted = true;
  }

 private:
  std::uint32_t m_lastPaint = 0;
  bool m_bPainted = false;
  bool m_bWaiting = false;
};

}  // namespace tarvo
