// The judge the document asks about each received line as it comes in: whether the line is drawn
// marked, and whether it is one the user is to be told of. The watch (core/watch) is the judge;
// the document knows it only by this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/chat/chat_recognizer.h"

namespace tarvo {

struct WatchVerdict {
  bool marked = false;  // drawn on the watch background
  bool alert = false;   // a new line to tell the user of (a PAGE's message line is not one)
  bool operator==(const WatchVerdict&) const = default;
};

class ILineJudge {
 public:
  virtual ~ILineJudge() = default;
  // Nothing is judged: the document need not ask.
  virtual bool Idle() const = 0;
  // The decision for one received line (line end removed). listLine is the recognizer's list
  // match of it, which the document has made already.
  virtual WatchVerdict OnReceivedLine(std::string_view line,
                                      const std::optional<ChatRecognizer::ListLine>& listLine) = 0;
  // The line judged last was an alert line and lies in the document as lineId; told once the
  // document is done with the line.
  virtual void Alert(std::int64_t lineId) = 0;
};

}  // namespace tarvo
