#include "core/shell/japanese_face.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvo {
namespace {

// In order of preference: the faces the program was drawn with on Japanese Windows, then those
// of later Windows, then the free faces common on other systems. Shift-JIS bytes.
constexpr std::array<std::string_view, 10> kPreferred = {
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",  // MS P Gothic, its own name
    "MS PGothic",
    "MS UI Gothic",
    "Meiryo UI",
    "Yu Gothic UI",
    "IPAPGothic",
    "IPAGothic",
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",  // MS Gothic, its own name
    "MS Gothic",
    "TakaoPGothic",
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Face names are matched as the system matches them, without regard to the case of Latin
// letters. Shift-JIS second bytes can fall in A-Z, but they are folded alike on both sides, and
// a lead byte never does, so no two different names compare equal.
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool Horizontal(std::string_view face) { return !face.empty() && face.front() != '@'; }

}  // namespace

std::optional<std::string> ChooseJapaneseFace(const std::vector<std::string>& available) {
  for (std::string_view wanted : kPreferred) {
    for (const std::string& face : available) {
      if (SameFace(face, wanted)) return face;
    }
  }
  for (const std::string& face : available) {
    if (Horizontal(face)) return face;
  }
  return std::nullopt;
}

}  // namespace tarvo
