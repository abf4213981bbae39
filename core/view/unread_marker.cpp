#include "core/view/unread_marker.h"

namespace tarvo {
namespace {

using State = UnreadMarker::State;

struct Step {
  State next;
  bool markLine = false;  // the marker goes above the line that came
};

// What each event does in each state, by whether the user now sees new lines as they come.
struct Rules {
  Step lineUnseen, lineSeen, sightLost, sightBack;
};

constexpr Rules kRules[] = {
    // kNone: a line the user does not see begins the unread ones.
    {.lineUnseen = {State::kUnread, true},
     .lineSeen = {State::kNone},
     .sightLost = {State::kNone},
     .sightBack = {State::kNone}},
    // kUnread: later lines never move the marker; seeing the bottom with the window active
    // reads them.
    {.lineUnseen = {State::kUnread},
     .lineSeen = {State::kSeen},
     .sightLost = {State::kUnread},
     .sightBack = {State::kSeen}},
    // kSeen: the marker stays the short moment the frame times (OnReadAWhile) and goes at once
    // when the user looks away; a line that comes unseen (before the look away is told) begins
    // the next unread ones.
    {.lineUnseen = {State::kUnread, true},
     .lineSeen = {State::kSeen},
     .sightLost = {State::kNone},
     .sightBack = {State::kSeen}},
};

}  // namespace

void UnreadMarker::OnSightChanged(ChatSight sight) {
  m_sight = sight;
  Apply(Event::kSight, -1);
}

void UnreadMarker::OnLineArrived(std::int64_t rowId) { Apply(Event::kLine, rowId); }

void UnreadMarker::MarkRead() {
  m_state = State::kNone;
  m_nRowId = -1;
}

void UnreadMarker::OnReadAWhile() {
  if (m_state == State::kSeen) MarkRead();
}

void UnreadMarker::Apply(Event event, std::int64_t rowId) {
  const Rules& rules = kRules[static_cast<int>(m_state)];
  const bool sees = m_sight.SeesNewLines();
  const Step step = event == Event::kLine ? (sees ? rules.lineSeen : rules.lineUnseen)
                                          : (sees ? rules.sightBack : rules.sightLost);
  m_state = step.next;
  if (step.markLine) m_nRowId = rowId;
  if (m_state == State::kNone) m_nRowId = -1;
}

std::optional<int> UnreadMarker::Row(std::int64_t firstId, int rowCount) const {
  if (m_state == State::kNone || m_nRowId < firstId || m_nRowId - firstId >= rowCount)
    return std::nullopt;
  return static_cast<int>(m_nRowId - firstId);
}

}  // namespace tarvo
