// Rows of a chat held in a plain list, for the view model's tests: a logical line runs up to
// the next row that ends in LF, as in the document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/view/chat_rows.h"

namespace tarvo {

class FakeRows : public IChatRows {
 public:
  std::vector<std::string> rows;
  // By row, as far as given: a line's time is its first row's.
  std::vector<LineTime> times;
  int GetRowCount() const override { return static_cast<int>(rows.size()); }
  std::string_view GetRow(int i) const override {
    return i >= 0 && i < GetRowCount() ? std::string_view(rows[i]) : std::string_view();
  }
  std::string GetLogicalLine(int i, int* first) const override {
    *first = 0;
    if (i < 0 || i >= GetRowCount()) return {};
    int f = i;
    while (f > 0 && !rows[f - 1].ends_with('\n')) --f;
    *first = f;
    std::string out;
    for (int r = f; r < GetRowCount() && !out.ends_with('\n'); ++r) out += rows[r];
    return out;
  }
  LineTime GetLineTime(int i) const override {
    int first = 0;
    GetLogicalLine(i, &first);
    return i >= 0 && first < static_cast<int>(times.size()) ? times[first] : kNoLineTime;
  }
};

// Line kinds for tests that do not colour: every line is Other, in no colour.
class NoLineKinds : public ILineKinds {
 public:
  LineKind ClassifyLine(std::string_view) const override { return LineKind::Other; }
  LineKind ClassifyPrivateLine(std::string_view) const override { return LineKind::Other; }
  LineColors ColorsOf(LineKind) const override { return {}; }
};

}  // namespace tarvo
