// The texts of the status bar's two clock panes: the local date and time, and the time elapsed
// since the program started. The elapsed time turns with the time of day's second, so both panes
// change together, but a jump of the time of day (a daylight-saving change, the user setting
// the clock) is told by a steady clock and taken out: the elapsed time never jumps with it. The
// bar's timer ticks ten times a second; a pane is measured and repainted only when its text's
// second changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/text/time_format.h"

namespace tarvo {

// "%Y/%m/%d  %H:%M:%S" (two blanks between date and time).
std::string ClockText(const LocalTime& now);

// The span as a time of day, "%H:%M:%S": hours within the day, whole days are not shown. A
// negative span gives an empty text.
std::string ElapsedText(std::int64_t seconds);

class StatusClock {
 public:
  // startSteadyMs: the steady clock's milliseconds at the start.
  StatusClock(const LocalTime& start, std::int64_t startSteadyMs);

  struct Update {
    std::optional<std::string> clock;    // new text of the date-and-time pane
    std::optional<std::string> elapsed;  // new text of the elapsed-time pane
  };
  // Called at creation and on every tick; a pane whose second has not changed gets nothing.
  // The first call always gives both texts, so both panes show at once, 00:00:00 included.
  Update Tick(const LocalTime& now, std::int64_t steadyMs);

 private:
  // The time of day and the steady clock moving apart by this much is a jump, not the
  // rounding of whole seconds between two ticks.
  static constexpr std::int64_t kJumpMs = 2000;

  std::int64_t m_start;  // the time of day at the start, moved by every jump since
  const std::int64_t m_startMs;
  std::int64_t m_lastSerial;
  std::int64_t m_lastMs;
  std::optional<std::int64_t> m_lastShown;
  std::optional<std::int64_t> m_lastElapsed;
};

}  // namespace tarvo
