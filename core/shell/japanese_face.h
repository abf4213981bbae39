// Which face to draw the chat in when the system's default font has no Japanese characters (an
// English Windows, or Wine in an English locale): the chat, the input line and the lists would
// otherwise show boxes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// Given the faces the system has with the Japanese character set (Shift-JIS names, in the order
// the system lists them), the face to use: the first of the well-known Japanese user-interface
// faces that is present, else the first one listed. Faces for vertical writing (named with a
// leading '@') are never taken: they draw every character turned on its side. Nothing when no
// face fits.
std::optional<std::string> ChooseJapaneseFace(const std::vector<std::string>& available);

}  // namespace tarvo
