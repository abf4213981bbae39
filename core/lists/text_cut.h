// Cutting a cell text to the width of its cell for the owner-drawn lists.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

class ITextMeasure;

// A text narrower than width is returned whole. Otherwise characters are taken from the start
// (a double-byte character as one unit) until their widths reach the room left for them
// (width minus the width of "...  " minus 4 pixels), the character that reaches it included,
// and "...  " follows them.
std::string CutTextToWidth(std::string_view text, int width, const ITextMeasure& measure);

}  // namespace tarvo
