// The timers of the main window, in one list: every part that runs a timer on that window takes
// its id from here, so that no two take the same one. Windows of their own (a list window, a
// pane, the status bar) number their timers themselves.
#pragma once

#include <windows.h>

#include "core/options/timer_settings.h"
#include "win/framework/window.h"

namespace tarvo::win {

// The idle watchdog, the two periodic senders and the status text they leave, which FrameTimers
// starts and stops through its host by these numbers.
constexpr UINT_PTR TIMER_WATCHDOG = tarvo::kTimerWatchdog;
constexpr UINT_PTR TIMER_PERIODIC1 = tarvo::kTimerPeriodic1;
constexpr UINT_PTR TIMER_PERIODIC2 = tarvo::kTimerPeriodic2;
constexpr UINT_PTR TIMER_MESSAGE = tarvo::kTimerMessage;
// The terminal link's poll.
constexpr UINT_PTR TIMER_LINKPOLL = 10;
// The log's own clock: text that has waited a few seconds reaches the disk even when the chat is
// quiet. A display timer: its ticks change no command's state.
constexpr UINT_PTR TIMER_LOGCLOCK = kDisplayTimerFirst;
// The chat panes' last-read marker goes once the window has stayed active this long with the
// newest line in sight. A display timer too.
constexpr UINT_PTR TIMER_READMARKER = kDisplayTimerFirst + 0x10;

}  // namespace tarvo::win
