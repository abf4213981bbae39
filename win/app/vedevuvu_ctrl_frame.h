// The frame's side of the terminal link: owns the link, starts its polling when the window first
// shows, and passes it the timer and the messages that belong to it. Every text the program
// sends to the chat goes out through SendText.
#pragma once

#include <string>

#include "core/shell/services.h"
#include "win/app/persistant_frame.h"
#include "win/link/terminal_link.h"

class CVedevuvuCtrlFrame : public CPersistantFrame,
                           public tarvo::win::ITerminalLinkHost,
                           public tarvo::ITextSender {
 public:
  CVedevuvuCtrlFrame(tarvo::IProfile& profile, const tarvo::IStringTable& strings);

  void ActivateFrame(int showCmd) override;

  // Hands finished Shift-JIS bytes to VedeVuvu; false when it could not be delivered.
  bool SendText(const std::string& text) override;

  void OnLinkStatusText(unsigned stringId) override;
  void OnTextReceived(std::string& receiveBuffer) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Received text for the document; the frame that knows the document consumes it.
  virtual void ReceiveText(std::string& buffer) = 0;

 private:
  tarvo::win::TerminalLink m_link;
  bool m_bPollingStarted = false;
};
