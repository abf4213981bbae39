// A logical line of the chat's rows read as one text without its line end, with where each of
// its rows starts in it: what is looked for in a wrapped line (a found text, a link) is looked
// for in the whole line and then placed back on its rows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/view/chat_rows.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

struct LogicalLine {
  int first = 0, last = 0;  // rows
  std::string text;
  std::vector<std::size_t> rowStarts;  // offset in text of each row's first byte

  // The logical line that holds `row`.
  void Read(const IChatRows& rows, int row);
  // Where the text of one of the line's rows ends in text.
  std::size_t RowEnd(int row) const;
  // The place of byte `offset`; an end that falls on a row's start belongs to the row before it.
  TextPos PosOf(std::size_t offset, bool isEnd) const;
};

}  // namespace tarvo
