// Leaving the chat: the one order in which the main window ends the program's run. A terminal
// that hangs at the end can then cost neither the log's end line nor any setting, because both
// are on disk before the terminal is told anything.
#pragma once

#include <string>
#include <vector>

#include "core/shell/services.h"

namespace tarvo {

class CTarvoDoc;

// The terminal as the program leaves it.
class ITerminalFarewell : public ITextSender {
 public:
  // Tells the terminal to send no more; after this no text reaches it.
  virtual void Unregister() = 0;
};

class FrameExit {
 public:
  FrameExit(CTarvoDoc& doc, ITerminalFarewell& terminal) : m_doc(doc), m_terminal(terminal) {}

  // The document ends its log and writes its settings, every owner writes its own in the order
  // given (the frame's own, then its parts in the order it holds them), the exit text (with its
  // escapes expanded) goes to the terminal, and the terminal is let go. Only the first call does
  // anything: Windows ending the session and the window's end both come here.
  void Leave(const std::string& exitSendText, const std::vector<ISettingsOwner*>& owners);

 private:
  CTarvoDoc& m_doc;
  ITerminalFarewell& m_terminal;
  bool m_bLeft = false;
};

}  // namespace tarvo
