// A row of an owner-drawn list as a screen reader says it: the list draws its cells itself, so
// the reader is given the row's texts from here.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// The cells' texts in column order, each without the blanks that pad it to its column, the empty
// ones left out, joined by one blank: "  12", "   3 ", "ABC12345", "さくら" is
// "12 3 ABC12345 さくら". Shift-JIS in and out.
std::string SpokenRow(const std::vector<std::string>& cells);

}  // namespace tarvo
