/*
 * Parses INI text into a flat list of entries, each holding a section, a key and a value, and
 * answers lookups by scanning that list in order. Parse walks the text line by line and skips
 * blank lines, lines before the first section header, and lines without '='. Get trims and
 * lower-cases its arguments the same way Parse does, then returns the first matching entry, so for
 * a duplicate key the earlier value wins.
 */
#include "core/text/ini_file.h"

#include "core/text/sjis.h"

namespace tarvo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  // Only single-byte letters fold; a trail byte in the a-z range must stay as it is.
  std::string out(s);
  // Stepping by CharLen keeps p on character starts, so a trail byte is never read as a letter.
  for (std::size_t p = 0; p < out.size(); p += CharLen(out, p)) {
    if (CharLen(out, p) == 1 && out[p] >= 'A' && out[p] <= 'Z') out[p] = char(out[p] - 'A' + 'a');
  }
  return out;
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  std::string section;
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = Trim(bytes.substr(pos, end - pos));
    pos = end;
    // A CR LF pair, a lone LF or a lone CR each end exactly one line, so "a\r\nb" gives two lines
    // and no empty one between them.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;

    if (line.empty()) continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      std::string_view name =
          close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
      section = Lower(Trim(name));
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // Quotes come off only when both ends hold the same mark, so 'x" keeps both of its quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValue) value = value.substr(0, FloorCharBoundary(value, kMaxValue));
    ini.m_entries.push_back(Entry{section, Lower(key), std::string(value)});
  }
  return ini;
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view def) const {
  std::string s = Lower(Trim(section));
  std::string k = Lower(Trim(key));
  for (const Entry& e : m_entries)
    if (e.section == s && e.key == k) return e.value;
  return std::string(def);
}

}  // namespace tarvo
