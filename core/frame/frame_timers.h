// The main window's three timers without the window: the idle watchdog, which fires after a
// number of minutes without a key press or click and restarts on every one, and the two
// periodic senders. Each expiry sends its text and shows a status text for five seconds. The
// window runs the timers and forwards their expiries and the user's activity here.
#pragma once

#include <string>

#include "core/options/timer_settings.h"

namespace tarvo {

// What the timers need of the window.
class ITimerHost {
 public:
  virtual ~ITimerHost() = default;
  virtual void StartTimer(unsigned id, unsigned periodMs) = 0;
  virtual void KillTimer(unsigned id) = 0;
  // Hands finished bytes to the terminal; false when they could not be delivered.
  virtual bool SendText(const std::string& text) = 0;
  // A string-table text in the status bar's message pane.
  virtual void ShowStatusText(unsigned stringId) = 0;
  // The pane's text when nothing else is to be said there (it may tell of texts still waiting
  // for the terminal).
  virtual void ShowIdleText() = 0;
};

class FrameTimers {
 public:
  // How long an expiry's status text stays before the idle text comes back.
  static constexpr unsigned kMessageTimerMs = 5000;

  FrameTimers(ITimerHost& host, const TimerSettings& settings);

  // At window creation: each enabled timer starts with its period.
  void Start();
  // The watchdog starts its full period again (on activity); with watchdogOnly false the
  // senders restart from zero too (new settings).
  void Restart(bool watchdogOnly);
  // A key press or click in any of the program's windows.
  void OnActivity() { Restart(true); }
  // New settings take effect at once, every period starting again.
  void Apply(const TimerSettings& settings);
  const TimerSettings& Settings() const { return m_settings; }
  // A timer's expiry; false for an id that is not one of these timers. The expired timer keeps
  // running with its period.
  bool OnTimer(unsigned id);
  // At window destruction.
  void Stop();

 private:
  void StartIfEnabled(unsigned id);

  ITimerHost& m_host;
  TimerSettings m_settings;
};

}  // namespace tarvo
