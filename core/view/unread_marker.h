// The last-read marker: a thin rule above the first line that came while the user could not see
// it come (another window in front, or the live pane scrolled away from the bottom), so that
// coming back they find where they stopped reading.
//
// The marker goes once the user has seen the bottom again with the window active, but not at
// that very moment: coming back to a window whose live pane never left the bottom, the user
// would never see it. It stays a short moment (the frame's timer, while the window stays active
// at the bottom), or until the user scrolls or types, or looks away again; the command that marks
// everything read takes it at once. Lines that then come unseen begin a new marker.
//
// The marker is kept as the lasting row number of its line's first row (the row store's, as the
// watch keeps its marks): it follows that row while older rows are trimmed at the store's limit
// and goes with it. The lines after it stay unread, so no later line puts up another marker
// until the user has seen the bottom.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvo {

// What the user sees of the chat.
struct ChatSight {
  bool windowActive = true;
  bool liveAtBottom = true;  // the live pane shows the newest row
  // New lines are seen as they come.
  bool SeesNewLines() const { return windowActive && liveAtBottom; }
};

class UnreadMarker {
 public:
  enum class State {
    kNone,    // nothing unread
    kUnread,  // lines came that the user has not seen
    kSeen,    // the user has seen the bottom since; the marker stays a short moment
  };

  // The window was activated or left, or the live pane scrolled. Until the first call the user
  // is taken to see the chat.
  void OnSightChanged(ChatSight sight);
  // A received line came (not the program's own, not the backlog): rowId is the lasting number
  // of its first row.
  void OnLineArrived(std::int64_t rowId);
  // The command that marks everything read.
  void MarkRead();
  // The window stayed active at the bottom for the short moment since the user came to see it
  // (WaitsToGo became true), or the user scrolled or typed meanwhile: the marker goes.
  void OnReadAWhile();
  void OnUserActed() { OnReadAWhile(); }
  // The user sees the bottom with the marker up: the frame times the short moment.
  bool WaitsToGo() const { return m_state == State::kSeen; }

  State GetState() const { return m_state; }
  // The row the rule is drawn above, which "go to the marker" scrolls to: its index among the
  // rows held (the first of them numbered firstId), or none when there is no marker or its row
  // has left.
  std::optional<int> Row(std::int64_t firstId, int rowCount) const;
  bool HasMarker(std::int64_t firstId, int rowCount) const {
    return Row(firstId, rowCount).has_value();
  }

 private:
  enum class Event { kLine, kSight };
  void Apply(Event event, std::int64_t rowId);

  State m_state = State::kNone;
  ChatSight m_sight;
  std::int64_t m_nRowId = -1;  // the marker's row while m_state is not kNone
};

}  // namespace tarvo
