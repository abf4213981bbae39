/*
 * Orders Shift-JIS strings character by character and builds the profile section name of a list
 * window from its caption.
 */
#include "core/lists/list_common.h"

#include "core/text/sjis.h"

namespace tarvo {

int CompareSjis(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t na = CharLen(a, i), nb = CharLen(b, j);
    unsigned ca = static_cast<unsigned char>(a[i]);
    unsigned cb = static_cast<unsigned char>(b[j]);
    // A double-byte character becomes one number with its first byte high. Bytes 0x82 0xA0 give
    // 0x82A0, which sorts above any single byte.
    if (na == 2) ca = (ca << 8) | static_cast<unsigned char>(a[i + 1]);
    if (nb == 2) cb = (cb << 8) | static_cast<unsigned char>(b[j + 1]);
    if (ca != cb) return ca < cb ? -1 : 1;
    i += na;
    j += nb;
  }
  // When one string is a prefix of the other, the longer one sorts after it.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string DialogSection(std::string_view caption) { return "Dialog " + std::string(caption); }

}  // namespace tarvo
