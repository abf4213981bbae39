#include "core/shell/status_clock.h"

namespace tarvo {

std::string ClockText(const LocalTime& now) { return FormatTime("%Y/%m/%d  %H:%M:%S", now); }

std::string ElapsedText(std::int64_t seconds) {
  if (seconds < 0) return std::string();
  return FormatTime("%H:%M:%S", FromSerialSeconds(seconds));
}

StatusClock::StatusClock(const LocalTime& start) : m_start(ToSerialSeconds(start)) {}

StatusClock::Update StatusClock::Tick(const LocalTime& now) {
  Update u;
  std::int64_t serial = ToSerialSeconds(now);
  if (m_lastShown != serial) {
    m_lastShown = serial;
    u.clock = ClockText(now);
  }
  std::int64_t span = serial - m_start;
  if (m_lastElapsed != span) {
    m_lastElapsed = span;
    u.elapsed = ElapsedText(span);
  }
  return u;
}

}  // namespace tarvo
