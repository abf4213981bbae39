/*
 * Shortens a cell text to its column by whole characters, measuring each one through ITextMeasure
 * and appending an ellipsis.
 */
#include "core/lists/text_cut.h"

#include "core/platform/text_measure.h"
#include "core/text/sjis.h"

namespace tarvo {

std::string CutTextToWidth(std::string_view text, int width, const ITextMeasure& measure) {
  if (measure.TextWidth(text) < width) return std::string(text);
  static constexpr std::string_view kEllipsis = "...  ";
  // room can be negative for a narrow cell; the first character alone is then kept before the
  // ellipsis.
  const int room = width - measure.TextWidth(kEllipsis) - 4;
  int sum = 0;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t n = CharLen(text, p);
    sum += measure.TextWidth(text.substr(p, n));
    p += n;
    if (sum >= room) break;
  }
  return std::string(text.substr(0, p)) + std::string(kEllipsis);
}

}  // namespace tarvo
