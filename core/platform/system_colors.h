// The system's colours, as the portable code sees them: the defaults of the chat colours and the
// colour page's reset take them as they are at that moment. Implemented by the Windows build
// (win/platform) and by the tests' stand-ins (tests/support).
#pragma once

#include <cstdint>

namespace tarvo {

// The platform's system colours (0x00BBGGRR) at the moment they are asked for.
class ISystemColors {
 public:
  virtual ~ISystemColors() = default;
  virtual std::uint32_t WindowText() const = 0;
  virtual std::uint32_t Window() const = 0;
  virtual std::uint32_t GrayText() const = 0;
};

}  // namespace tarvo
