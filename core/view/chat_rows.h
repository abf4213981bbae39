// What the chat view needs from the chat document: row access and the classification of chat
// lines for colouring. Kept this small so that the view model runs and is tested without the
// document; the document (or a thin adapter over it) implements both interfaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/chat/line_kinds.h"
#include "core/text/line_time.h"

namespace tarvo {

// Colours as 0x00BBGGRR.
struct LineColors {
  std::uint32_t text = 0;
  std::uint32_t back = 0;
  bool operator==(const LineColors&) const = default;
};

class IChatRows {
 public:
  virtual ~IChatRows() = default;
  virtual int GetRowCount() const = 0;
  // The row with its line end, if it has one; empty when i is out of range. The view may hold
  // the returned text only until the document changes.
  virtual std::string_view GetRow(int i) const = 0;
  // The whole logical line that holds row i, with its line end, and in *first the index of its
  // first row. Empty with *first = 0 when i is out of range.
  virtual std::string GetLogicalLine(int i, int* first) const = 0;
  // The time of day the logical line holding row i was received; kNoLineTime when it has none
  // (rows of a source that keeps no times, a row out of range). The time is never part of the
  // rows' text, so whatever reads the text (recognition, find, the watch, links, copy) never
  // sees it.
  virtual LineTime GetLineTime(int i) const {
    (void)i;
    return kNoLineTime;
  }
};

class ILineKinds {
 public:
  virtual ~ILineKinds() = default;
  // The first of talk, user list (any of the four user formats), sent PAGE, received PAGE,
  // sent SEND, received SEND that the line (without its line end) matches; Other when none.
  virtual LineKind ClassifyLine(std::string_view line) const = 0;
  // The same, trying only the four PAGE and SEND kinds in that order; Other when none.
  virtual LineKind ClassifyPrivateLine(std::string_view line) const = 0;
  // The colours the user set for a kind; Other gives the default colours, whose background
  // also fills everything around the text.
  virtual LineColors ColorsOf(LineKind kind) const = 0;
  // The background that replaces the kind's on row i when its line was marked for the user's
  // attention; none for an unmarked row.
  virtual std::optional<std::uint32_t> MarkedBack(int row) const {
    (void)row;
    return std::nullopt;
  }
  // The colour links are drawn in, underlined, over any line kind's background.
  virtual std::uint32_t LinkColor() const { return kDefaultLinkColor; }
  // The text colour that replaces the kind's on row i when the row only recalls the past (the
  // backlog shown at the start); none for a row of this run's chat.
  virtual std::optional<std::uint32_t> DimmedText(int row) const {
    (void)row;
    return std::nullopt;
  }
  // The colour the time before a line is drawn in.
  virtual std::uint32_t LineTimeColor() const { return kDefaultLineTimeColor; }
  // The colour of the thin rule drawn along the top of row i when the first line not read yet
  // begins there; none for any other row.
  virtual std::optional<std::uint32_t> RuleAbove(int row) const {
    (void)row;
    return std::nullopt;
  }
};

}  // namespace tarvo
