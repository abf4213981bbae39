// What the fuzz targets share: a check that names the rule a crash broke, splitting an input at
// its zero bytes, and the in-memory world a document is built on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/chat/doc_services.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo::fuzz {

inline void CheckAt(bool ok, int line, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
  std::abort();
}

// The part of `in` before its first zero byte; `in` keeps what follows that byte (nothing when
// there is none).
inline std::string_view Take(std::string_view& in) {
  const std::size_t zero = in.find('\0');
  std::string_view part = in.substr(0, zero);
  in.remove_prefix(zero == std::string_view::npos ? in.size() : zero + 1);
  return part;
}

// Made per run, so that a run frees all it allocates (libFuzzer looks for leaks whenever it does
// not).
struct DocEnv {
  MemoryProfile profile;
  testing::NativeStringTable strings;
  IniFile customFmt;
  FixedSystemColors colors{0, 0xFFFFFF, 0x808080};
  FixedClock clock;
  MemoryFileSystem files;

  // A document keeps a reference to its services: hold these in a variable that outlives it.
  DocServices Services() { return Services(customFmt); }
  DocServices Services(const IniFile& fmt) {
    return DocServices{profile, strings, fmt, colors, clock, files, ""};
  }
};

}  // namespace tarvo::fuzz

#define Check(x) ::tarvo::fuzz::CheckAt((x), __LINE__, #x)
