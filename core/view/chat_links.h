// Links in the chat's rows. A line wrapped over several rows is searched whole, so a link may
// run across its rows and is still one link: what a pane underlines in a row, the link under the
// pointer, and the one a command from the keyboard acts on.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/view/chat_find.h"  // RowMatch
#include "core/view/chat_rows.h"

namespace tarvo {

struct RowLink {
  RowMatch range;       // its first byte, and just after its last (a row's length at a row's end)
  std::string text;     // as shown, its rows joined
  std::string address;  // what opening it hands the system (LinkAddress of the text)
  bool operator==(const RowLink&) const = default;
};

// Every link of the logical line that holds `row`, in order.
std::vector<RowLink> LinksInLine(const IChatRows& rows, int row);

// The byte columns [first, second) of row `row` (its text without the line end) that belong to
// links, in order: what a pane draws as links.
std::vector<std::pair<int, int>> LinkColumnsInRow(const IChatRows& rows, int row);

// The link that holds the byte at `pos`: give the character under the pointer, not the caret
// place nearest it (the right half of a link's last character is still the link).
std::optional<RowLink> LinkAtPos(const IChatRows& rows, TextPos pos);

// The link inside or next to the selection from `a` to `b` (in either order; the same place for
// a caret): the first link that shares a byte with it, or else the first that touches either of
// its ends. A selection over several lines looks into each of them.
std::optional<RowLink> LinkNearSelection(const IChatRows& rows, TextPos a, TextPos b);

}  // namespace tarvo
