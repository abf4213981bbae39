// A chat font that can show Japanese on a system whose default font cannot.
#pragma once

#include <windows.h>

namespace tarvo::win {

// When the default GUI font has no Japanese characters, a font of its height at `dpi` in a face
// that has them; null when the default font has them (a Japanese system keeps its look) or when
// the system has no such face. The caller owns the font.
HFONT CreateJapaneseGuiFont(int dpi);

}  // namespace tarvo::win
