/*
 * Drives the pane's announcements from its window messages. OnDocUpdate feeds update hints to
 * NewLineFeed and starts the settle timer once a completed line waits. OnTimer offers the
 * completed lines to the pacer, then raises the due announcement both as an automation
 * notification and as a value change. Schedule re-arms or kills the single timer. m_bTimer keeps
 * OnDocUpdate from calling SetTimer again on a running timer, which would reset it, so a steady
 * stream of updates cannot keep pushing the look back.
 */
#include "win/view/pane_announcer.h"

#include <algorithm>
#include <optional>

#include "win/framework/text_convert.h"

namespace tarvo::win {
namespace {
// A completed line waits this long before it is looked at, so that the watch has marked it and
// the lines of one block come together.
constexpr UINT kSettleMs = 30;
}  // namespace

PaneAnnouncer::PaneAnnouncer(HWND pane, const tarvo::IChatRows& rows,
                             const tarvo::ILineKinds& kinds, tarvo::ChatViewModel& view)
    : m_hPane(pane), m_kinds(kinds), m_view(view), m_feed(rows) {}

tarvo::AnnounceLines PaneAnnouncer::Which() const {
  return m_pSettings ? m_pSettings->lines : tarvo::AnnounceSettings{}.lines;
}

void PaneAnnouncer::OnDocUpdate(int hint) {
  m_feed.OnUpdate(hint);
  if (m_feed.HasCompleted() && !m_bTimer)
    m_bTimer = ::SetTimer(m_hPane, kTimer, kSettleMs, nullptr) != 0;
}

bool PaneAnnouncer::OnTimer(UINT_PTR id) {
  if (id != kTimer) return false;
  const tarvo::AnnounceLines which = Which();
  m_feed.OfferTo(m_pacer, which, m_view, m_kinds);
  // With announcements off, the pacer is emptied, so nothing queued earlier is spoken later.
  if (which == tarvo::AnnounceLines::kOff) m_pacer.Clear();
  if (const std::optional<tarvo::Announcement> due = m_pacer.TakeDue()) {
    m_fresh = tarvo::AnnouncementText(*due, m_strings);
    m_freshAt = m_clock.SteadyMilliseconds();
    if (m_notify) m_notify(ToWide(m_fresh));
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hPane, OBJID_CLIENT, CHILDID_SELF);
  }
  Schedule();
  return true;
}

void PaneAnnouncer::Schedule() {
  const std::optional<std::int64_t> wait = m_pacer.MsUntilDue();
  if (!wait && !m_feed.HasCompleted()) {
    ::KillTimer(m_hPane, kTimer);
    m_bTimer = false;
    return;
  }
  // A wait of 3 ms is raised to USER_TIMER_MINIMUM. With nothing due but completed lines still
  // waiting, the settle delay is used.
  const UINT ms =
      wait ? static_cast<UINT>(std::max<std::int64_t>(*wait, USER_TIMER_MINIMUM)) : kSettleMs;
  m_bTimer = ::SetTimer(m_hPane, kTimer, ms, nullptr) != 0;
}

std::string PaneAnnouncer::FreshText() const {
  if (m_fresh.empty() || m_clock.SteadyMilliseconds() - m_freshAt > kFreshMs) return {};
  return m_fresh;
}

}  // namespace tarvo::win
