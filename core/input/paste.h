// Text pasted into the single-line input: several lines are either sent one by one, paced like an
// upload, or joined into one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The lines of a pasted text, cut at CR LF, CR or LF. A line end at the very end makes no empty
// last line; empty lines inside are kept (they are sent as empty lines).
std::vector<std::string> SplitPastedLines(std::string_view text);

// The lines as one line for the input line: empty lines left out, the others joined by a blank.
std::string JoinPastedLines(const std::vector<std::string>& lines);

// The lines as the upload reads them, each ended by LF.
std::string PastedLinesAsUpload(const std::vector<std::string>& lines);

}  // namespace tarvo
