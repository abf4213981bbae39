// The idle watchdog and the two periodic senders: their settings, the minutes rule of the timer
// page, and the timer periods.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

class IProfile;
class IStringTable;

constexpr int kMinTimerMinutes = 1;
constexpr int kMaxTimerMinutes = 60;

enum TimerId : unsigned {
  kTimerWatchdog = 1,   // TIMER_WATCHDOG
  kTimerPeriodic1 = 2,  // TIMER_PERIODIC1
  kTimerPeriodic2 = 3,  // TIMER_PERIODIC2
  kTimerMessage = 4,    // TIMER_MESSAGE
};

struct TimerSetting {
  int m_nMinutes = 1;
  bool m_bEnabled = false;
  std::string m_strText;  // with backslash escapes
};

// Section "Timer"; the frame loads it at construction and saves it once, at the end of the run
// (its SaveSettings), never in a destructor.
struct TimerSettings {
  TimerSetting watchdog;
  TimerSetting periodic1;
  TimerSetting periodic2;

  // A period below one minute (only a hand-edited profile holds one) is read as one minute.
  static TimerSettings Load(const IProfile& profile, const IStringTable& strings);
  void Save(IProfile& profile) const;
  const TimerSetting& ForTimer(unsigned id) const;  // id 1 to 3
};

// A timer's period in milliseconds, at least one minute and never beyond what a window timer
// accepts.
std::uint32_t TimerPeriodMs(int minutes);

// The timer page's minutes edit after a change: the text read as an unsigned number (0 when it
// is not one) and kept within 1 to 60. replace tells whether the edit must show the new value.
struct MinutesEdit {
  unsigned minutes;
  bool replace;
};
MinutesEdit ClampMinutesEdit(std::string_view text);

}  // namespace tarvo
