// The log's cost a line with the program's own file layer, under the system the benchmark runs
// on (see log_cost.cpp).
#pragma once

#include <string>

namespace tarvo::bench {

// Feeds `text` (whole lines, CR LF) to the chat document in 1-4 KB blocks with logging on and
// off, and appends the batches the log wrote with bare file calls, in turn for `rounds` rounds;
// prints the figures and the ratio against its target. The log files go to a folder of their
// own under `work`, removed at the end. False when the log wrote nothing (a missed target is
// printed, not an error).
bool RunLogCost(const std::wstring& work, const std::string& text, int rounds);

}  // namespace tarvo::bench
