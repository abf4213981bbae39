/*
 * Turns pasted text into lines, then into either one blank-joined input line or LF-ended upload
 * text.
 */
#include "core/input/paste.h"

namespace tarvo {

std::vector<std::string> SplitPastedLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // CR and LF are never trail bytes of a double-byte character, so no character is cut.
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR followed directly by LF is one line end, so i skips the LF and no empty line appears
    // between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Example: "a\r\nb\n" gives "a" and "b"; the final LF leaves start at the end, so there is no
  // empty last line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinPastedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

std::string PastedLinesAsUpload(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out.append(line).push_back('\n');
  return out;
}

}  // namespace tarvo
