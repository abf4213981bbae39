/*
 * Collects the lines added since the last announcement into one pending Announcement and times it
 * by the clock's steady milliseconds. Add records when the burst began and when its latest line
 * came, DueAt works out the due moment from those and the previous announcement, and TakeDue hands
 * the burst over and starts an empty one.
 */
#include "core/view/announce_pacer.h"

#include <algorithm>
#include <utility>

#include "core/platform/clock.h"
#include "core/text/string_table.h"
#include "core/upload/upload_transfer.h"  // FormatMessage1
#include "res/resource.h"

namespace tarvo {

void AnnouncePacer::Add(std::string_view line) {
  const std::int64_t now = m_clock.SteadyMilliseconds();
  // Only the first line of a burst sets its start, which holds until TakeDue or Clear empties the
  // burst.
  if (m_pending.count == 0) m_firstMs = now;
  m_latestMs = now;
  ++m_pending.count;
  // A burst keeps only its count: a flood costs no copies of its lines.
  if (m_pending.count <= kMaxReadLines) {
    m_pending.lines.emplace_back(line);
  } else {
    m_pending.lines.clear();
  }
}

std::int64_t AnnouncePacer::DueAt() const {
  // A burst that goes on is still told of half a second after it began.
  std::int64_t due = std::min(m_latestMs + kQuietMs, m_firstMs + kGapMs);
  if (m_announcedMs) due = std::max(due, *m_announcedMs + kGapMs);
  return due;
}

bool AnnouncePacer::IsDue() const {
  return m_pending.count > 0 && m_clock.SteadyMilliseconds() >= DueAt();
}

std::optional<std::int64_t> AnnouncePacer::MsUntilDue() const {
  if (m_pending.count == 0) return std::nullopt;
  return std::max<std::int64_t>(0, DueAt() - m_clock.SteadyMilliseconds());
}

std::optional<Announcement> AnnouncePacer::TakeDue() {
  if (!IsDue()) return std::nullopt;
  m_announcedMs = m_clock.SteadyMilliseconds();
  return std::exchange(m_pending, {});
}

void AnnouncePacer::Clear() { m_pending = {}; }

std::string AnnouncementText(const Announcement& announcement, const IStringTable& strings) {
  if (announcement.count > static_cast<int>(announcement.lines.size()))
    return FormatMessage1(strings.Load(IDS_ANNOUNCE_NEW_LINES), std::to_string(announcement.count));
  std::string text;
  for (const std::string& line : announcement.lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

}  // namespace tarvo
