// Copying short byte strings on the receive path (rows, and a recognised line's ID and handle for
// the lists).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// s = bytes. The standard assign allows for bytes that lie inside s itself and is several times
// dearer than the copy for the short texts of a chat line; when s has room and bytes lie
// elsewhere, an append to the emptied string does the same for less.
inline void SetBytes(std::string& s, std::string_view bytes) {
  const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
  const auto own = reinterpret_cast<std::uintptr_t>(s.data());
  if (bytes.size() <= s.capacity() && (at + bytes.size() <= own || at > own + s.capacity())) {
    s.clear();
    s.append(bytes.data(), bytes.size());
  } else {
    s.assign(bytes.data(), bytes.size());
  }
}

}  // namespace tarvo
