/*
 * Drives the watchdog and the two periodic timers through ITimerHost. Each enabled timer starts
 * with its period, activity restarts the watchdog, and every expiry sends that timer's expanded
 * text, shows a status text and arms the message timer, whose expiry brings back the idle text.
 * The settings are held as a copy, so a change takes effect only through Apply.
 */
#include "core/frame/frame_timers.h"

#include "core/input/escapes.h"
#include "res/resource.h"

namespace tarvo {

namespace {
// Any id but the two periodic ones maps to the watchdog's text; OnTimer calls this only for its
// three timers.
unsigned ExpiredText(unsigned id) {
  switch (id) {
    case kTimerPeriodic1:
      return IDS_PERIODIC1_EXPIRED;
    case kTimerPeriodic2:
      return IDS_PERIODIC2_EXPIRED;
    default:
      return IDS_WATCHDOG_EXPIRED;
  }
}
}  // namespace

FrameTimers::FrameTimers(ITimerHost& host, const TimerSettings& settings)
    : m_host(host), m_settings(settings) {}

void FrameTimers::StartIfEnabled(unsigned id) {
  const TimerSetting& t = m_settings.ForTimer(id);
  if (t.m_bEnabled) m_host.StartTimer(id, TimerPeriodMs(t.m_nMinutes));
}

void FrameTimers::Start() {
  for (unsigned id : {kTimerWatchdog, kTimerPeriodic1, kTimerPeriodic2}) StartIfEnabled(id);
}

void FrameTimers::Restart(bool watchdogOnly) {
  // Killing first makes the restart begin a full period; a timer that is disabled is only stopped.
  m_host.KillTimer(kTimerWatchdog);
  StartIfEnabled(kTimerWatchdog);
  if (watchdogOnly) return;
  for (unsigned id : {kTimerPeriodic1, kTimerPeriodic2}) {
    m_host.KillTimer(id);
    StartIfEnabled(id);
  }
}

void FrameTimers::Apply(const TimerSettings& settings) {
  m_settings = settings;
  Restart(false);
}

bool FrameTimers::OnTimer(unsigned id) {
  switch (id) {
    case kTimerWatchdog:
    case kTimerPeriodic1:
    case kTimerPeriodic2: {
      const bool delivered = m_host.SendText(ExpandEscapes(m_settings.ForTimer(id).m_strText));
      // A text the terminal did not take is not reported as sent.
      m_host.ShowStatusText(delivered ? ExpiredText(id) : IDS_TIMER_SEND_FAILED);
      m_host.StartTimer(kTimerMessage, kMessageTimerMs);
      return true;
    }
    case kTimerMessage:
      m_host.ShowIdleText();
      // The message timer fires once: it is killed on its first expiry.
      m_host.KillTimer(kTimerMessage);
      return true;
    default:
      return false;
  }
}

void FrameTimers::Stop() {
  for (unsigned id : {kTimerWatchdog, kTimerPeriodic1, kTimerPeriodic2, kTimerMessage})
    m_host.KillTimer(id);
}

}  // namespace tarvo
