/*
 * Tracks which lines gain their line end from the document's hints, holding each by absolute row
 * (row plus rows removed). A removed top row then only bumps m_removed, and TakeCompleted maps the
 * spans back.
 */
#include "core/view/new_line_feed.h"

#include <algorithm>
#include <string>

#include "core/chat/doc_services.h"  // DocHint
#include "core/text/line_end.h"
#include "core/view/announce_pacer.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

void NewLineFeed::Reset() {
  m_completed.clear();
  // Steps back over the unfinished tail, so every line already held counts as old.
  m_nextRow = m_rows.GetRowCount();
  while (m_nextRow > 0 && !m_rows.GetRow(m_nextRow - 1).ends_with('\n')) --m_nextRow;
}

void NewLineFeed::OnUpdate(int hint) {
  switch (hint) {
    case kHintRowAppended: {
      // Only the unfinished line's rows are ever taken away and made again, and they all lie
      // from m_nextRow on; the complete lines before it stay as they are.
      const int count = m_rows.GetRowCount();
      m_nextRow = std::min(m_nextRow, count);
      for (int row = m_nextRow; row < count; ++row) {
        if (!m_rows.GetRow(row).ends_with('\n')) continue;
        // Example: with m_removed 3, a line in rows 5 to 6 is held as 8 to 9.
        m_completed.push_back({m_nextRow + m_removed, row + m_removed});
        m_nextRow = row + 1;
      }
      break;
    }
    case kHintFirstRowRemoved:
      // Every row shifts up one, clamped at 0 when the unfinished line lost its first row.
      m_nextRow = std::max(0, m_nextRow - 1);
      ++m_removed;
      while (!m_completed.empty() && m_completed.front().last < m_removed) m_completed.pop_front();
      break;
    case kHintReplaced:
      Reset();
      break;
    default:
      break;
  }
}

std::vector<RowSpan> NewLineFeed::TakeCompleted() {
  std::vector<RowSpan> out;
  out.reserve(m_completed.size());
  for (const HeldSpan& line : m_completed) {
    // Held 8 to 9 with m_removed 9 gives rows 0 to 0.
    out.push_back({static_cast<int>(std::max<std::int64_t>(0, line.first - m_removed)),
                   static_cast<int>(line.last - m_removed)});
  }
  m_completed.clear();
  return out;
}

void NewLineFeed::OfferTo(AnnouncePacer& pacer, AnnounceLines which, ChatViewModel& view,
                          const ILineKinds& kinds) {
  const std::vector<RowSpan> lines = TakeCompleted();
  // Taken even when off, so lines never pile up for a later call.
  if (which == AnnounceLines::kOff) return;
  for (const RowSpan& line : lines) {
    if (!IsAnnounced(which, view.RowLineKind(line.first), kinds.MarkedBack(line.first).has_value()))
      continue;
    int first = 0;
    const std::string text = m_rows.GetLogicalLine(line.first, &first);
    pacer.Add(WithoutLineEnd(text));
  }
}

}  // namespace tarvo
