/*
 * Converts text between UTF-8 and code page 932 through iconv, aborting when a conversion cannot
 * be opened or fails. Also serves the resource strings as Shift-JIS from a table built on first
 * use.
 */
#include "tests/support/sjis_conv.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "res/resource.h"

namespace tarvo::testing {
namespace {

std::string Convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "iconv_open %s -> %s failed\n", from, to);
    std::abort();
  }
  // The whole text goes through one iconv call, so the buffer must hold the largest growth: one
  // code page 932 byte becomes at most three UTF-8 bytes.
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "iconv could not convert: %.*s\n", static_cast<int>(in.size()), in.data());
    std::abort();
  }
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

std::string Sj(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string Utf8(std::string_view sjis) { return Convert(sjis, "UTF-8//IGNORE", "CP932"); }

std::string NativeStringTable::Load(unsigned id) const {
  static const std::map<unsigned, std::string> table = [] {
    std::map<unsigned, std::string> t;
// Each STR entry stores its text converted to Shift-JIS. An id that is not listed loads as an
// empty string.
#define STR(id, text) t[id] = Sj(text);
#include "res/strings.inc"
#undef STR
    return t;
  }();
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace tarvo::testing
