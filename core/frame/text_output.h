// Where the program's texts go: to the terminal, or into the input line. The lists, the views,
// the timers, the sentences and the uploader are handed this object, never the main window.
#pragma once

#include <string>

#include "core/shell/services.h"

namespace tarvo {

class TextOutput : public ITextSender, public ITextOutput {
 public:
  TextOutput(ITextSender& terminal, IInputLine& inputLine)
      : m_terminal(terminal), m_inputLine(inputLine) {}

  // Hands finished bytes to the terminal. An empty text needs no delivery and counts as sent.
  bool SendText(const std::string& text) override;
  bool SendTypedLine(const std::string& text, const std::string& typed) override;
  // A text ending in the send mark is expanded and sent; any other is inserted into the input
  // line at its selection, as typed.
  void SendOrInsert(const std::string& text) override;

  IInputLine& InputLine() { return m_inputLine; }

 private:
  ITextSender& m_terminal;
  IInputLine& m_inputLine;
};

}  // namespace tarvo
