#include "win/platform/resource_string_table.h"

#include <string_view>

#include "win/framework/text_convert.h"

namespace tarvo::win {

std::string ResourceStringTable::Load(unsigned id) const {
  // With a buffer size of 0 the platform hands out a pointer into the resource itself and the
  // text's length, so no entry is cut at a fixed buffer size. The text is not terminated.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(m_hModule, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  return ToSjis(std::wstring_view(text, static_cast<std::size_t>(length)));
}

}  // namespace tarvo::win
