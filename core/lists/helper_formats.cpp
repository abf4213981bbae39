/*
 * Expands the helper templates and keeps the seven of them in the profile. ExpandHelperFormat
 * walks a format, copying plain text and replacing each "%" pair. HelperFormatTable loads and
 * saves the templates under "Format0" to "Format6". HelperChoice expands every template once for
 * one entry's inputs, then tracks the selected line until Ok reads it.
 */
#include "core/lists/helper_formats.h"

#include "core/input/escapes.h"
#include "core/settings/profile.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr const char* kSection = "Helper";
constexpr unsigned kDefaultBase = IDS_HELPER_FORMAT0;

}  // namespace

std::string ExpandHelperFormat(std::string_view format, const HelperInputs& inputs) {
  std::string out;
  std::size_t p = 0;
  while (p < format.size()) {
    std::size_t pct = FindSingleByteChar(format, '%', p);
    if (pct == std::string_view::npos) {
      out.append(format.substr(p));
      break;
    }
    out.append(format.substr(p, pct - p));
    std::size_t next = pct + 1;
    // A "%" as the last byte ends the loop and adds nothing to the output.
    if (next >= format.size()) break;
    std::size_t len = CharLen(format, next);
    // Only a single-byte character after "%" can match a case; a double-byte one is skipped whole
    // because p moves on by len.
    if (len == 1) {
      switch (format[next]) {
        case '%':
          out += '%';
          break;
        case 'j':
        case 'J':
          out += LiteralForEscapes(inputs.job);
          break;
        case 'c':
        case 'C':
          out += LiteralForEscapes(inputs.channel);
          break;
        case 'i':
        case 'I':
          out += LiteralForEscapes(inputs.id);
          break;
        case 'h':
        case 'H':
          out += LiteralForEscapes(inputs.handle);
          break;
        default:
          break;
      }
    }
    // Example: "ID:%i!" gives "ID:", then the literal form of inputs.id, then "!"; "%x" gives
    // nothing and the text goes on after the x.
    p = next + len;
  }
  return out;
}

HelperFormatTable HelperFormatTable::Load(const IProfile& profile, const IStringTable& strings) {
  HelperFormatTable t;
  // The defaults are consecutive string IDs from IDS_HELPER_FORMAT0, so format i falls back on
  // kDefaultBase + i.
  for (int i = 0; i < kHelperFormatCount; ++i)
    t.m_arrFormats[i] =
        profile.GetString(kSection, "Format" + std::to_string(i), strings.Load(kDefaultBase + i));
  return t;
}

void HelperFormatTable::Save(IProfile& profile) const {
  for (int i = 0; i < kHelperFormatCount; ++i)
    profile.WriteString(kSection, "Format" + std::to_string(i), m_arrFormats[i]);
}

HelperChoice::HelperChoice(const HelperFormatTable& formats, const HelperInputs& inputs) {
  for (const std::string& f : formats.m_arrFormats)
    m_lines.push_back(ExpandHelperFormat(f, inputs));
}

void HelperChoice::Select(int index) {
  // An index outside the lines clears the selection, so Ok then returns false.
  m_nSelection = (index >= 0 && index < static_cast<int>(m_lines.size())) ? index : -1;
}

bool HelperChoice::Ok(std::string* chosen) const {
  if (m_nSelection < 0) return false;
  *chosen = m_lines[m_nSelection];
  return true;
}

}  // namespace tarvo
