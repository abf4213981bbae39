// Pieces shared by the user, PAGE and SEND list models.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// What a list hands to the helper dialog for the chosen entry; "?" stands for a value the entry
// does not have.
struct HelperInputs {
  std::string job = "?";
  std::string channel = "?";
  std::string id = "?";
  std::string handle = "?";
};

// Byte order of Shift-JIS texts with a double-byte character compared as one unit (its two
// bytes as one number), case-sensitive. Negative, zero or positive like strcmp.
int CompareSjis(std::string_view a, std::string_view b);

// The placement section of a list window, which also holds its window settings.
std::string DialogSection(std::string_view caption);

}  // namespace tarvo
