// The benchmarks' generated chat: a small xorshift generator, so that each run of a benchmark
// makes the same text from its seed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::bench {

struct Rng {
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  std::size_t Below(std::size_t n) { return Next() % n; }
};

}  // namespace tarvo::bench
