// The texts of the status bar's two clock panes: the local date and time, and the time elapsed
// since the program started. The bar's timer ticks ten times a second; a pane is measured and
// repainted only when its text's second changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/text/time_format.h"

namespace tarvo {

// "%Y/%m/%d  %H:%M:%S" (two blanks between date and time).
std::string ClockText(const LocalTime& now);

// The span as a time of day, "%H:%M:%S": hours within the day, whole days are not shown. A
// negative span (the clock was set back before the start) gives an empty text.
std::string ElapsedText(std::int64_t seconds);

class StatusClock {
 public:
  explicit StatusClock(const LocalTime& start);

  struct Update {
    std::optional<std::string> clock;    // new text of the date-and-time pane
    std::optional<std::string> elapsed;  // new text of the elapsed-time pane
  };
  // Called at creation and on every tick; a pane whose second has not changed gets nothing.
  // The first call always gives both texts, so both panes show at once, 00:00:00 included.
  Update Tick(const LocalTime& now);

 private:
  std::int64_t m_start;
  std::optional<std::int64_t> m_lastShown;
  std::optional<std::int64_t> m_lastElapsed;
};

}  // namespace tarvo
