// Native-only helpers for tests, benchmarks and fuzzers: UTF-8 <-> Shift-JIS through iconv, and
// the string table compiled in from the resource strings.
#pragma once

#include <string>
#include <string_view>

#include "core/text/string_table.h"

namespace tarvo::testing {

// UTF-8 to Shift-JIS (code page 932). Aborts on text that has no Shift-JIS form.
std::string Sj(std::string_view utf8);
// Shift-JIS to UTF-8, for readable failure messages.
std::string Utf8(std::string_view sjis);

class NativeStringTable : public IStringTable {
 public:
  std::string Load(unsigned id) const override;
};

}  // namespace tarvo::testing
