#include "core/watch/alert_state.h"

namespace tarvo {

Presence PresenceOf(bool minimised, bool mainWindowInFront, bool programInFront) {
  if (minimised) return Presence::kAway;
  if (mainWindowInFront) return Presence::kAtChat;
  return programInFront ? Presence::kInProgram : Presence::kAway;
}

AlertActions AlertState::OnAlertLine(std::int64_t lineId, std::int64_t nowMs, Presence presence,
                                     const AlertChoices& choices) {
  AlertActions a;
  if (presence == Presence::kAtChat) return a;
  m_unseen.push_back(lineId);
  // The status pane shows the count; the title, the taskbar button and the sound are for a
  // user who is not at the program at all.
  if (presence == Presence::kInProgram) return a;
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
