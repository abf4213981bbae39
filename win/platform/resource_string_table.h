// The string table of the Windows build, read from the module's resources and converted to the
// program's Shift-JIS.
#pragma once

#include <windows.h>

#include "core/text/string_table.h"

namespace tarvo::win {

class ResourceStringTable : public IStringTable {
 public:
  // module: the executable (or a module loaded as data) whose string table is read.
  explicit ResourceStringTable(HINSTANCE module) : m_hModule(module) {}
  std::string Load(unsigned id) const override;

 private:
  HINSTANCE m_hModule;
};

}  // namespace tarvo::win
