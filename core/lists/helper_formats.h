// The helper formats: seven command templates filled in for one user or partner, so that a
// command about that user is one choice away.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/list_common.h"  // HelperInputs, filled by the list windows

namespace tarvo {

class IProfile;
class IStringTable;

constexpr int kHelperFormatCount = 7;

// "%%" gives "%", "%j" the JOB, "%c" the channel, "%i" the ID and "%h" the handle (either
// case); any other "%" pair, and a "%" at the end, gives nothing. The values come from other
// people's chat lines and the result may be escape-expanded (sent at once or typed on): they are
// put in as literals, so that they go out as received. The character after a "%" is
// a whole character, so a double-byte one vanishes with both its bytes.
std::string ExpandHelperFormat(std::string_view format, const HelperInputs& inputs);

// The seven formats of section "Helper", keys "Format0" to "Format6".
struct HelperFormatTable {
  std::array<std::string, kHelperFormatCount> m_arrFormats;

  static HelperFormatTable Load(const IProfile& profile, const IStringTable& strings);
  void Save(IProfile& profile) const;
};

// The helper dialog without its window: one line per format in table order (an empty result is
// an empty line), line 0 selected at opening.
class HelperChoice {
 public:
  HelperChoice(const HelperFormatTable& formats, const HelperInputs& inputs);
  const std::vector<std::string>& Lines() const { return m_lines; }
  int Selection() const { return m_nSelection; }
  void Select(int index);  // -1 for none
  // OK: the selected line, or false (the dialog ends as Cancel) when none is selected.
  bool Ok(std::string* chosen) const;

 private:
  std::vector<std::string> m_lines;
  int m_nSelection = 0;
};

}  // namespace tarvo
