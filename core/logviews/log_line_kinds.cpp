#include "core/logviews/log_line_kinds.h"

#include <string>

#include "core/chat/tarvo_doc.h"
#include "core/logs/log_search.h"
#include "core/platform/clock.h"
#include "core/text/line_end.h"
#include "core/text/sjis.h"
#include "core/watch/line_watch.h"

namespace tarvo {
namespace {

// A log window's watch is never told of a typed line, so it never asks the time.
class StoppedClock : public IClock {
 public:
  LocalTime Now() const override { return {}; }
  std::int64_t SteadyMilliseconds() const override { return 0; }
};

}  // namespace

void LogLineKinds::MarkRows(const IChatRows& rows, const WatchSettings& watch) {
  const int count = rows.GetRowCount();
  m_marked.assign(static_cast<std::size_t>(count), false);
  // A watch of its own, which never learns the user's handle: nothing is typed to it.
  const StoppedClock clock;
  LineWatch judge(m_doc.Recognizer(), clock, watch);
  if (judge.Idle()) return;
  for (int row = 0; row < count;) {
    int first = row;
    const std::string text = rows.GetLogicalLine(row, &first);
    int last = row;
    while (last + 1 < count && rows.GetRow(last).find('\n') == std::string_view::npos) ++last;
    std::string_view line = WithoutLineEnd(text);
    // The frame lines of the log's periods were never received.
    if (!IsLogFrameLine(line)) {
      // Recognised as the document recognises a received line: by its first bytes.
      line = line.substr(0, FloorCharBoundary(line, CTarvoDoc::kHeldLineBytes));
      const WatchVerdict verdict =
          judge.OnReceivedLine(line, m_doc.Recognizer().MatchListLine(line));
      if (verdict.marked)
        for (int r = row; r <= last; ++r) m_marked[static_cast<std::size_t>(r)] = true;
    }
    row = last + 1;
  }
}

LineKind LogLineKinds::ClassifyLine(std::string_view line) const {
  return m_doc.Recognizer().Classify(line);
}

LineKind LogLineKinds::ClassifyPrivateLine(std::string_view line) const {
  return m_doc.Recognizer().ClassifyPrivate(line);
}

LineColors LogLineKinds::ColorsOf(LineKind kind) const {
  return {m_doc.Settings().TextColor(kind), m_doc.Settings().BackColor(kind)};
}

std::optional<std::uint32_t> LogLineKinds::MarkedBack(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= m_marked.size() ||
      !m_marked[static_cast<std::size_t>(row)])
    return std::nullopt;
  return m_doc.Settings().watchBack;
}

std::uint32_t LogLineKinds::LinkColor() const { return m_doc.Settings().linkText; }

std::uint32_t LogLineKinds::LineTimeColor() const { return m_doc.Settings().lineTimeText; }

}  // namespace tarvo
