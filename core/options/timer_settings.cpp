/*
 * Reads and writes the watchdog and two periodic timers in the profile's Timer section, each with
 * its own triple of minutes, enable and text keys. Load and Save must name the same keys per
 * timer, or a saved value would not be read back. ForTimer maps a timer id to its setting.
 * TimerPeriodMs and ClampMinutesEdit turn minutes into a window-timer period and typed text into a
 * value within 1 to 60.
 */
#include "core/options/timer_settings.h"

#include <algorithm>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr const char* kSection = "Timer";

TimerSetting LoadOne(const IProfile& profile, const char* timeKey, int defMinutes,
                     const char* enableKey, const char* textKey, const std::string& defText) {
  TimerSetting t;
  // Only a lower bound here: a stored 0 or negative becomes 1, but a stored 500 stays 500 until
  // TimerPeriodMs caps the period.
  t.m_nMinutes = std::max(kMinTimerMinutes, profile.GetInt(kSection, timeKey, defMinutes));
  // Any non-zero value counts as enabled; a missing key reads as 0, disabled.
  t.m_bEnabled = profile.GetInt(kSection, enableKey, 0) != 0;
  t.m_strText = profile.GetString(kSection, textKey, defText);
  return t;
}

void SaveOne(IProfile& profile, const TimerSetting& t, const char* timeKey, const char* enableKey,
             const char* textKey) {
  profile.WriteInt(kSection, timeKey, t.m_nMinutes);
  profile.WriteInt(kSection, enableKey, t.m_bEnabled ? 1 : 0);
  profile.WriteString(kSection, textKey, t.m_strText);
}

}  // namespace

TimerSettings TimerSettings::Load(const IProfile& profile, const IStringTable& strings) {
  TimerSettings s;
  s.watchdog = LoadOne(profile, "Watch Dog Time", 30, "Watch Dog Timer Enable", "Watch Dog Text",
                       strings.Load(IDS_WATCHDOG_TEXT));
  s.periodic1 = LoadOne(profile, "Periodic Time1", 2, "Periodic Timer1 Enable", "Periodic Text1",
                        strings.Load(IDS_PERIODIC_TEXT1));
  s.periodic2 = LoadOne(profile, "Periodic Time2", 5, "Periodic Timer2 Enable", "Periodic Text2",
                        strings.Load(IDS_PERIODIC_TEXT2));
  return s;
}

void TimerSettings::Save(IProfile& profile) const {
  SaveOne(profile, watchdog, "Watch Dog Time", "Watch Dog Timer Enable", "Watch Dog Text");
  SaveOne(profile, periodic1, "Periodic Time1", "Periodic Timer1 Enable", "Periodic Text1");
  SaveOne(profile, periodic2, "Periodic Time2", "Periodic Timer2 Enable", "Periodic Text2");
}

const TimerSetting& TimerSettings::ForTimer(unsigned id) const {
  if (id == kTimerPeriodic1) return periodic1;
  // Any other id, kTimerMessage and 0 included, gets the watchdog's setting.
  if (id == kTimerPeriodic2) return periodic2;
  return watchdog;
}

std::uint32_t TimerPeriodMs(int minutes) {
  // The platform's largest timer period; a larger request would wrap around to a short one.
  constexpr std::uint64_t kMaxPeriod = 0x7FFFFFFF;
  // The product is 64-bit, so a large minute count cannot overflow: 60 minutes gives 3,600,000 ms,
  // while INT_MAX minutes is capped to 0x7FFFFFFF.
  std::uint64_t ms = static_cast<std::uint64_t>(std::max(kMinTimerMinutes, minutes)) * 60000u;
  return static_cast<std::uint32_t>(std::min(ms, kMaxPeriod));
}

MinutesEdit ClampMinutesEdit(std::string_view text) {
  // Blanks around the number are allowed, as the platform's number reading allows them.
  std::size_t b = text.find_first_not_of(' ');
  // Only spaces are trimmed, not tabs: "  12 " gives b = 2 and e = 3, so the digits are "12".
  std::size_t e = text.find_last_not_of(' ');
  std::string_view digits =
      b == std::string_view::npos ? std::string_view() : text.substr(b, e - b + 1);
  bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
  // Empty text, blanks only, or any non-digit ("abc", "-5", "1.5") gives the minimum, and the edit
  // is rewritten.
  if (!number) return {static_cast<unsigned>(kMinTimerMinutes), true};
  std::uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > static_cast<unsigned>(kMaxTimerMinutes)) break;  // a long number is still too big
  }
  // For example, "0" or "000" becomes 1 and "75" becomes 60, both rewritten. "07" gives 7 with
  // replace false, so the edit keeps showing "07".
  if (value == 0) return {static_cast<unsigned>(kMinTimerMinutes), true};
  if (value > static_cast<unsigned>(kMaxTimerMinutes))
    return {static_cast<unsigned>(kMaxTimerMinutes), true};
  return {static_cast<unsigned>(value), false};
}

}  // namespace tarvo
