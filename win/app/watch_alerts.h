// The watch as the main window carries it out: it holds the watch over the received lines and
// its settings, tells the user of new watched lines while the window is away (the title's
// count, the taskbar button, the sound), and owns the command that goes to the next watched line
// not gone to yet and the status pane that counts them. Every rule is core's (LineWatch,
// AlertState); this only asks and acts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/shell/services.h"
#include "core/watch/alert_state.h"
#include "core/watch/line_watch.h"
#include "win/framework/command.h"
#include "win/framework/frame_part.h"

namespace tarvo {
class CTarvoDoc;
class IClock;
class IProfile;
class IStringTable;
}  // namespace tarvo

class CWatchAlerts : public tarvo::IWatchListener, public tarvo::win::FramePart {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    // The watch's times and the alerts' pacing.
    const tarvo::IClock& clock;
    tarvo::CTarvoDoc& doc;
    // Shows the rows first .. last in the back-scroll pane, selected.
    std::function<void(int first, int last)> showRows;
    // The status pane's count of lines not gone to yet.
    std::function<void(int count)> showUnseen;
  };
  // Reads "Watch". The watch judges the document's received lines once the frame gives it to
  // the document as its line judge.
  explicit CWatchAlerts(const Services& services);
  CWatchAlerts(const CWatchAlerts&) = delete;
  CWatchAlerts& operator=(const CWatchAlerts&) = delete;

  void SetOwner(HWND frame) override { m_hFrame = frame; }
  tarvo::LineWatch& Watch() { return m_watch; }
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

  // The window was activated, or shown again from the taskbar: the user is back.
  void OnCameBack();
  // The window's size changed: a restored window that is the active one is one come back to.
  void OnSize(UINT kind);

  void OnAlertLine(std::int64_t lineId) override;
  void SaveSettings() override;

 private:
  // Whether the user is at the chat, at another window of the program, or away from it.
  tarvo::Presence WhereIsUser() const;
  void CarryOut(const tarvo::AlertActions& a);
  void OnNextWatch();
  // The lines not gone to yet, the status pane brought up to date with them.
  int Unseen();

  Services m_services;
  tarvo::LineWatch m_watch;
  tarvo::AlertState m_state;
  tarvo::win::CommandTable m_commands;
  HWND m_hFrame = nullptr;
  int m_nShownUnseen = 0;
};
