/*
 * Builds the status bar's clock texts. Each tick compares the time of day's advance with the
 * steady clock's, so a jump moves the start and leaves the elapsed time smooth.
 */
#include "core/shell/status_clock.h"

namespace tarvo {

std::string ClockText(const LocalTime& now) { return FormatTime("%Y/%m/%d  %H:%M:%S", now); }

std::string ElapsedText(std::int64_t seconds) {
  if (seconds < 0) return std::string();
  return FormatTime("%H:%M:%S", FromSerialSeconds(seconds));
}

StatusClock::StatusClock(const LocalTime& start, std::int64_t startSteadyMs)
    : m_start(ToSerialSeconds(start)),
      m_startMs(startSteadyMs),
      m_lastSerial(m_start),
      m_lastMs(startSteadyMs) {}

StatusClock::Update StatusClock::Tick(const LocalTime& now, std::int64_t steadyMs) {
  Update u;
  std::int64_t serial = ToSerialSeconds(now);
  // m_lastShown starts empty, so the first tick always gives the clock text.
  if (m_lastShown != serial) {
    m_lastShown = serial;
    u.clock = ClockText(now);
  }
  // If the time of day advanced 3600 s while the steady clock advanced 100 ms, the drift is
  // 3599900 ms, which counts as a jump.
  const std::int64_t drift = (serial - m_lastSerial) * 1000 - (steadyMs - m_lastMs);
  if (drift >= kJumpMs || drift <= -kJumpMs) {
    // From here on the elapsed time goes on from what the steady clock has counted.
    m_start = serial - (steadyMs - m_startMs) / 1000;
  }
  m_lastSerial = serial;
  m_lastMs = steadyMs;
  const std::int64_t span = serial - m_start;
  // m_lastElapsed starts empty, so the first tick also gives 00:00:00.
  if (m_lastElapsed != span) {
    m_lastElapsed = span;
    u.elapsed = ElapsedText(span);
  }
  return u;
}

}  // namespace tarvo
