// The user's own handle, as the watch learns it: the chat shows a line the user typed back as a
// talk line under the user's handle, the whole text as typed where the talk format puts the
// message. Only such an echo counts, only of a text the terminal really took, and only while
// the echo can still be on its way: anyone may say the same words later, or a moment before.
// A handle once learnt gives way only to another that two echoes agree on, so that one
// stranger's line that happens to look like an echo cannot take the user's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/chat/chat_recognizer.h"

namespace tarvo {

class IClock;

// The bytes between the end of the handle and the start of the message in a talk line of
// talkFormat: the literal text after the handle, when nothing but literal text stands between
// the handle and the rest of the line. Nothing when the format has no such place (no handle, no
// rest, the rest before the handle, or another field between them): no echo can then be told.
std::optional<std::size_t> TalkMessageGap(std::string_view talkFormat);

class OwnHandleLearner {
 public:
  // How long after the terminal took a text its echo is waited for.
  static constexpr std::int64_t kEchoWaitMs = 5000;
  // Texts waiting for their echo at most; the oldest goes first.
  static constexpr std::size_t kTypedKept = 4;

  OwnHandleLearner(const ChatRecognizer& recognizer, const IClock& clock);

  // The terminal has taken text, a line the user typed: its echo is waited for from now on. A
  // command, an empty text and a text of several lines are never echoed as one talk line.
  void NoteTyped(std::string_view text);
  // A received line (line end removed) with its list match (MatchListLine).
  void OnReceivedLine(std::string_view line,
                      const std::optional<ChatRecognizer::ListLine>& listLine);

  // Empty while none is known.
  const std::string& Handle() const { return m_strHandle; }
  // Texts wait for their echo: received lines should be shown to OnReceivedLine.
  bool Waiting() const { return !m_typed.empty(); }

 private:
  struct Typed {
    std::string text;
    std::int64_t at;  // when the terminal took it
  };
  void OnEcho(std::string_view handle);

  const IClock& m_clock;
  const std::optional<std::size_t> m_gap;
  std::deque<Typed> m_typed;
  std::string m_strHandle;
  // Another handle one echo has named since the last echo under the learnt one.
  std::string m_strCandidate;
};

}  // namespace tarvo
