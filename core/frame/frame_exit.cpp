#include "core/frame/frame_exit.h"

#include "core/chat/tarvo_doc.h"
#include "core/input/escapes.h"

namespace tarvo {

void FrameExit::Leave(const std::string& exitSendText, const std::vector<ISettingsOwner*>& owners) {
  if (m_bLeft) return;
  m_bLeft = true;
  m_doc.Shutdown();
  for (ISettingsOwner* owner : owners) owner->SaveSettings();
  // Sent while the program is still registered, so that the terminal still takes it.
  m_terminal.SendText(ExpandEscapes(exitSendText));
  m_terminal.Unregister();
}

}  // namespace tarvo
