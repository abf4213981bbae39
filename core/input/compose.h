// What a typed line becomes when Enter is pressed: a plain chat line, or a private PAGE or SEND
// message to a partner picked from a list. Pure functions of the line, the key states and the
// lists' settings, so that the frame only runs the pick window and hands the texts on.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The three triggers of one list (PAGE or SEND).
struct PrivateTriggers {
  bool topSpace = false;  // a leading blank
  bool shift = false;     // Shift+Enter
  bool ctrl = false;      // Ctrl+Enter
};

enum class LineTarget { kPlain, kPage, kSend };

struct LineDecision {
  LineTarget target = LineTarget::kPlain;
  // The line with the blanks that triggered a private message removed; the message text.
  std::string text;
};

// PAGE is tested first: each list's leading-blank trigger takes one half-width blank, then one
// full-width blank, from the line as the previous step left it. An empty line is kPlain with
// empty text (nothing is sent).
LineDecision DecideLineTarget(std::string_view line, const PrivateTriggers& page,
                              const PrivateTriggers& send, bool shiftDown, bool ctrlDown);

struct PrivateMessage {
  std::string echo;  // two lines for the chat window, each ending in CR LF
  std::string send;  // one line for the terminal, ending in CR
};

// command: the destination command the pick window returned ("/PAGE 123"). Prefix and suffix go
// out unchanged; only the message text is escape-expanded. The echo stops where the message's
// first line ends.
PrivateMessage ComposePrivateMessage(std::string_view command, std::string_view text,
                                     std::string_view prefix, std::string_view suffix);

// A plain line: escape-expanded and ended with CR; empty when the line is empty.
std::string ComposePlainLine(std::string_view line);

// The part of a message text shown in the echo: up to the first "\r" escape (lower-case r).
std::string_view EchoPart(std::string_view text);

}  // namespace tarvo
