#include "tests/support/link_reference.h"

#include <algorithm>
#include <string>

#include "core/text/sjis.h"

namespace tarvo::testing {
namespace {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kAddress = kLetters + "-._~:/?#[]@!$&'()*+,;=%";
const std::string kGlue = kLetters + "._-@/\\";
constexpr char kWide = '\x80';  // stands for every character that is not one ASCII byte

// kWide is in no set, so a character that is not ASCII always ends a link or keeps one from
// starting.
bool In(const std::string& set, char c) { return c != kWide && set.find(c) != std::string::npos; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<LinkSpan> ReferenceLinks(std::string_view line) {
  // One symbol per character: the byte of a one-byte ASCII character, kWide for any other.
  std::string symbols;
  std::vector<std::size_t> offsets;
  for (std::size_t p = 0; p < line.size(); p += CharLen(line, p)) {
    // A one-byte character at 0x80 or above is not ASCII either, and also becomes kWide.
    const bool ascii = CharLen(line, p) == 1 && static_cast<unsigned char>(line[p]) < 0x80;
    symbols += ascii ? line[p] : kWide;
    offsets.push_back(p);
  }
  std::vector<LinkSpan> out;
  std::size_t i = 0;
  while (i < symbols.size()) {
    std::size_t prefix = 0;
    if (i == 0 || !In(kGlue, symbols[i - 1])) {
      for (const std::string word : {"http://", "https://", "www."}) {
        std::string spelled = symbols.substr(i, word.size());
        std::transform(spelled.begin(), spelled.end(), spelled.begin(), Lower);
        const std::size_t host = i + word.size();
        if (spelled == word && host < symbols.size() && In(kLetters, symbols[host]))
          prefix = word.size();
      }
    }
    if (prefix == 0) {
      ++i;
      continue;
    }
    std::size_t j = i + prefix;
    while (j < symbols.size() && In(kAddress, symbols[j])) ++j;
    std::string link = symbols.substr(i, j - i);
    while (link.size() > prefix + 1) {
      const char last = link.back();
      const auto count = [&](char c) { return std::count(link.begin(), link.end(), c); };
      const bool punctuation = std::string(".,:;!?'").find(last) != std::string::npos;
      const bool unpaired =
          (last == ')' && count(')') > count('(')) || (last == ']' && count(']') > count('['));
      if (!punctuation && !unpaired) break;
      link.pop_back();
    }
    // A link holds only one-byte characters, so its length in characters is its length in bytes.
    out.push_back({offsets[i], link.size()});
    // Scanning resumes after the link, so no link is found inside another.
    i += link.size();
  }
  return out;
}

}  // namespace tarvo::testing
