// The complete lines a chat document gains, found from the update hints it sends its views, so
// that a screen reader can be told of them. A line counts once it has its line end: the rows of
// an unfinished line are made again as it grows and are never told of on the way.
//
// The document marks a watched line only after its rows have been hinted, so the lines are taken
// later (from the window's timer), when their kinds and marks are settled; until then they follow
// their rows as the first rows leave the store.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/view/announce_settings.h"
#include "core/view/chat_rows.h"

namespace tarvo {

class AnnouncePacer;
class ChatViewModel;

struct RowSpan {
  int first = 0;
  int last = 0;
  bool operator==(const RowSpan&) const = default;
};

class NewLineFeed {
 public:
  explicit NewLineFeed(const IChatRows& rows) : m_rows(rows) { Reset(); }

  // The rows were replaced as a whole (a new document, a file opened): nothing they hold is new.
  void Reset();
  // The document's update hint (core/chat/doc_services.h); kHintReplaced resets.
  void OnUpdate(int hint);
  bool HasCompleted() const { return !m_completed.empty(); }
  // The lines completed since the last call, oldest first, as the rows that hold them now. A line
  // whose rows have all left the store is gone; one that lost its first rows keeps the rest.
  std::vector<RowSpan> TakeCompleted();
  // Takes the completed lines and adds to the pacer the texts of those the setting announces,
  // each judged by its kind as the pane colours it (view: the pane's model over the same rows)
  // and by its watch mark.
  void OfferTo(AnnouncePacer& pacer, AnnounceLines which, ChatViewModel& view,
               const ILineKinds& kinds);

 private:
  // A completed line by its rows counted from the first row ever held, so that a row leaving the
  // store costs a count, not a change to every line waiting.
  struct HeldSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
  };

  const IChatRows& m_rows;
  int m_nextRow = 0;                 // the first row of the line not complete yet
  std::int64_t m_removed = 0;        // rows that have left the store
  std::deque<HeldSpan> m_completed;  // oldest first; none of them gone from the store
};

}  // namespace tarvo
