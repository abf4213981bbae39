#include "core/watch/alert_state.h"

namespace tarvo {

AlertActions AlertState::OnAlertLine(std::int64_t lineId, std::int64_t nowMs, bool away,
                                     const AlertChoices& choices) {
  AlertActions a;
  if (!away) return a;
  m_unseen.push_back(lineId);
  ++m_nAway;
  if (choices.taskbar) {
    a.titleCount = m_nAway;
    if (!m_lastFlash || nowMs - *m_lastFlash >= kFlashGapMs) {
      a.flash = true;
      m_lastFlash = nowMs;
      m_bLit = true;
    }
  }
  if (choices.sound && (!m_lastSound || nowMs - *m_lastSound >= kSoundGapMs)) {
    a.playSound = true;
    m_lastSound = nowMs;
  }
  return a;
}

AlertActions AlertState::OnCameBack() {
  AlertActions a;
  if (m_nAway > 0) a.titleCount = 0;
  a.stopFlash = m_bLit;
  m_nAway = 0;
  m_bLit = false;
  // The next line while away flashes at once, however soon it comes.
  m_lastFlash.reset();
  return a;
}

void AlertState::DropGone(std::int64_t firstLineId) {
  while (!m_unseen.empty() && m_unseen.front() < firstLineId) m_unseen.pop_front();
}

int AlertState::UnseenCount(std::int64_t firstLineId) {
  DropGone(firstLineId);
  return static_cast<int>(m_unseen.size());
}

std::optional<std::int64_t> AlertState::TakeNextUnseen(std::int64_t firstLineId) {
  DropGone(firstLineId);
  if (m_unseen.empty()) return std::nullopt;
  const std::int64_t id = m_unseen.front();
  m_unseen.pop_front();
  return id;
}

std::string TitleWithCount(std::string_view title, int count) {
  if (count <= 0) return std::string(title);
  return "(" + std::to_string(count) + ") " + std::string(title);
}

}  // namespace tarvo
