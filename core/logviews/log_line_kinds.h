// What a log window's view colours its rows by: the kinds the chat's recognizer tells and the
// chat's colours, and the watch background on the lines of the log itself that the watch marks.
// Each line of the log is judged as a received line would be as it came in; the user's own lines
// cannot be told apart in a log, so they count as anyone's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/view/chat_rows.h"
#include "core/watch/watch_settings.h"

namespace tarvo {

class CTarvoDoc;

class LogLineKinds : public ILineKinds {
 public:
  explicit LogLineKinds(const CTarvoDoc& doc) : m_doc(doc) {}

  // Judges every line of the rows with the watch's settings (a log just read). Rows past those
  // judged are never marked.
  void MarkRows(const IChatRows& rows, const WatchSettings& watch);

  LineKind ClassifyLine(std::string_view line) const override;
  LineKind ClassifyPrivateLine(std::string_view line) const override;
  LineColors ColorsOf(LineKind kind) const override;
  std::optional<std::uint32_t> MarkedBack(int row) const override;
  std::uint32_t LinkColor() const override;
  std::uint32_t LineTimeColor() const override;

 private:
  const CTarvoDoc& m_doc;
  std::vector<bool> m_marked;  // by row
};

}  // namespace tarvo
