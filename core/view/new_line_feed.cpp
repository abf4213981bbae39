#include "core/view/new_line_feed.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/chat/doc_services.h"  // DocHint
#include "core/text/line_end.h"
#include "core/view/announce_pacer.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

void NewLineFeed::Reset() {
  m_completed.clear();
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
        m_completed.push_back({m_nextRow, row});
        m_nextRow = row + 1;
      }
      break;
    }
    case kHintFirstRowRemoved:
      m_nextRow = std::max(0, m_nextRow - 1);
      for (RowSpan& line : m_completed) {
        line.first = std::max(0, line.first - 1);
        --line.last;
      }
      std::erase_if(m_completed, [](const RowSpan& line) { return line.last < 0; });
      break;
    default:
      break;
  }
}

std::vector<RowSpan> NewLineFeed::TakeCompleted() { return std::exchange(m_completed, {}); }

void NewLineFeed::OfferTo(AnnouncePacer& pacer, AnnounceLines which, ChatViewModel& view,
                          const ILineKinds& kinds) {
  const std::vector<RowSpan> lines = TakeCompleted();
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
