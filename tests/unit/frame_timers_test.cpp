/*
 * Drives FrameTimers through a fake host with its own millisecond clock. The tests check when the
 * watchdog and the two periodic senders send their texts and which status texts show, and when.
 * They also check how Apply and Stop restart or kill the timers and what a failed send reports.
 */
#include "core/frame/frame_timers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "res/resource.h"

namespace tarvo {
namespace {

// Runs the timers on a clock of its own: StartTimer arms a timer due one period later, Advance
// fires every timer that comes due, in time order, as the window's timers would.
class FakeTimerHost : public ITimerHost {
 public:
  void StartTimer(unsigned id, unsigned periodMs) override {
    timers[id] = {periodMs, now + periodMs};
  }
  void KillTimer(unsigned id) override { timers.erase(id); }
  bool SendText(const std::string& text) override {
    sent.push_back({now, text});
    return deliver;
  }
  void ShowStatusText(unsigned id) override { status.push_back({now, id}); }
  void ShowIdleText() override { status.push_back({now, IDS_IDLE_MESSAGE}); }

  // Takes the earliest timer due up to and including end, moves the clock to it, and reschedules
  // it one period later before calling OnTimer, so OnTimer can still kill or restart it. On equal
  // due times the lower id fires first, because the map is walked in ascending order and only a
  // strictly earlier time replaces the pick.
  void Advance(FrameTimers& t, unsigned long long ms) {
    const unsigned long long end = now + ms;
    for (;;) {
      unsigned id = 0;
      unsigned long long due = end + 1;
      for (const auto& [i, timer] : timers)
        if (timer.due < due) due = timer.due, id = i;
      if (due > end) break;
      now = due;
      timers[id].due += timers[id].period;
      t.OnTimer(id);
    }
    // The clock always ends at end, even when the last timer fired earlier.
    now = end;
  }

  struct Timer {
    unsigned long long period, due;
  };
  std::map<unsigned, Timer> timers;
  std::vector<std::pair<unsigned long long, std::string>> sent;
  std::vector<std::pair<unsigned long long, unsigned>> status;
  unsigned long long now = 0;
  bool deliver = true;
};

constexpr unsigned long long kMinute = 60000;

// The sends in the tests show periods of one, two and three minutes for the watchdog and the two
// senders. A backslash-r in a text reaches SendText as a carriage return.
TimerSettings Settings(bool watchdog, bool p1, bool p2) {
  TimerSettings s;
  s.watchdog = {1, watchdog, "/OFF\\r"};
  s.periodic1 = {2, p1, "/U\\r"};
  s.periodic2 = {3, p2, ""};
  return s;
}

TEST(FrameTimers, WatchdogRepeatsWithoutActivityAndWaitsAFullPeriodAfterIt) {
  FakeTimerHost host;
  FrameTimers t(host, Settings(true, false, false));
  t.Start();
  host.Advance(t, 30000);
  t.OnActivity();  // a key at 0:30 puts the next sending at 1:30
  // This Advance runs to 2:00, so the watchdog fires at 1:30. The next one reaches 3:00 and
  // catches the 2:30 expiry.
  host.Advance(t, 90000);
  host.Advance(t, kMinute);
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0], std::make_pair(90000ull, std::string("/OFF\r")));
  EXPECT_EQ(host.sent[1].first, 150000ull);
  // The status text shows at each expiry and the idle text five seconds later.
  EXPECT_EQ(host.status[0], std::make_pair(90000ull, static_cast<unsigned>(IDS_WATCHDOG_EXPIRED)));
  EXPECT_EQ(host.status[1], std::make_pair(95000ull, static_cast<unsigned>(IDS_IDLE_MESSAGE)));
  // The message timer is gone once the idle text has shown.
  EXPECT_EQ(host.timers.count(kTimerMessage), 0u);
}

TEST(FrameTimers, SendersRepeatRegardlessOfActivityAndAnEmptyTextStillShowsItsStatus) {
  FakeTimerHost host;
  FrameTimers t(host, Settings(false, true, true));
  t.Start();
  // Activity each minute does not delay the senders. Sender 1 fires at 2, 4 and 6 minutes and
  // sender 2 at 3 and 6, and at 6 minutes the lower timer id fires first.
  for (int i = 0; i < 6; ++i) {
    host.Advance(t, kMinute);
    t.OnActivity();
  }
  std::vector<std::pair<unsigned long long, std::string>> want = {{2 * kMinute, "/U\r"},
                                                                  {3 * kMinute, ""},
                                                                  {4 * kMinute, "/U\r"},
                                                                  {6 * kMinute, "/U\r"},
                                                                  {6 * kMinute, ""}};
  EXPECT_EQ(host.sent, want);
  int periodic2Shown = 0;
  for (const auto& s : host.status) periodic2Shown += s.second == IDS_PERIODIC2_EXPIRED;
  EXPECT_EQ(periodic2Shown, 2);
  EXPECT_EQ(host.timers.count(kTimerWatchdog), 0u);  // off: activity does not start it
}

TEST(FrameTimers, NewSettingsRestartEveryPeriodAndStopKillsAll) {
  FakeTimerHost host;
  FrameTimers t(host, Settings(true, true, false));
  t.Start();
  host.Advance(t, 90000);  // watchdog at 1:00 only
  TimerSettings s = Settings(true, true, true);
  s.periodic1.m_strText = "x";
  t.Apply(s);
  host.Advance(t, 2 * kMinute);  // from 1:30: watchdog 2:30, 3:30; sender 1 at 3:30
  ASSERT_EQ(host.sent.size(), 4u);
  // The watchdog's 3:30 expiry fires before sender 1's at the same time, which makes the sender's
  // text the fourth send.
  EXPECT_EQ(host.sent[3], std::make_pair(210000ull, std::string("x")));
  t.Stop();
  EXPECT_TRUE(host.timers.empty());
}

TEST(FrameTimers, AnUndeliveredTextIsReportedInsteadOfTheExpiryText) {
  FakeTimerHost host;
  host.deliver = false;
  FrameTimers t(host, Settings(true, false, false));
  t.Start();
  host.Advance(t, kMinute);
  // By the end of the first minute only the failure text has shown, with no expiry text beside it.
  ASSERT_EQ(host.status.size(), 1u);
  EXPECT_EQ(host.status[0].second, static_cast<unsigned>(IDS_TIMER_SEND_FAILED));
  EXPECT_FALSE(t.OnTimer(10));  // the terminal link's timer is not ours
}

}  // namespace
}  // namespace tarvo
