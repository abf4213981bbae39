/*
 * Routes texts to the terminal or into the input line; an empty text counts as delivered without
 * reaching the terminal.
 */
#include "core/frame/text_output.h"

#include "core/frame/key_text.h"
#include "core/input/escapes.h"

namespace tarvo {

bool TextOutput::SendText(const std::string& text) {
  return text.empty() || m_terminal.SendText(text);
}

bool TextOutput::SendTypedLine(const std::string& text, const std::string& typed) {
  return text.empty() || m_terminal.SendTypedLine(text, typed);
}

void TextOutput::SendOrInsert(const std::string& text) {
  switch (SendOrInsertKind(text)) {
    case KeyTextKind::kSend:
      // Only a sent text is expanded; an inserted one keeps its escapes as typed.
      SendText(ExpandEscapes(text));
      break;
    case KeyTextKind::kInsert:
      m_inputLine.InsertText(text);
      break;
    default:
      break;
  }
}

}  // namespace tarvo
