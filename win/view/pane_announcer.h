// The live chat pane telling a screen reader of new lines: the lines the document completes
// (NewLineFeed, from its update hints) that the user's setting announces go through the pacer,
// and each announcement due is raised from the pane's timer, as an automation notification where
// the system has automation, and always as a change of the pane's value, which answers the
// announcement while it is fresh. Readers that listen to the older interface hear the value
// change; those that listen to automation hear the notification.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/view/announce_pacer.h"
#include "core/view/announce_settings.h"
#include "core/view/new_line_feed.h"
#include "win/framework/window.h"
#include "win/platform/resource_string_table.h"
#include "win/platform/win32_clock.h"

namespace tarvo {
class ChatViewModel;
}

namespace tarvo::win {

class PaneAnnouncer {
 public:
  // The pane's own timer: a display timer, since its ticks change no command's state.
  static constexpr UINT_PTR kTimer = kDisplayTimerFirst + 1;
  // How long the pane's value answers an announcement.
  static constexpr std::int64_t kFreshMs = 10000;

  // rows, kinds and view: the pane's, over the same rows. settings: the user's choice, read at
  // each announcement; none: the default. raise: tells the automation clients of the text (the
  // pane's provider), called before the value change.
  PaneAnnouncer(HWND pane, const tarvo::IChatRows& rows, const tarvo::ILineKinds& kinds,
                tarvo::ChatViewModel& view);

  void SetSettings(const tarvo::AnnounceSettings* settings) { m_pSettings = settings; }
  void SetNotifier(std::function<void(const std::wstring&)> notify) {
    m_notify = std::move(notify);
  }

  void OnDocUpdate(int hint);
  // True when the timer was the announcer's.
  bool OnTimer(UINT_PTR id);
  // The last announcement while it is fresh (Shift-JIS); empty after.
  std::string FreshText() const;

 private:
  tarvo::AnnounceLines Which() const;
  // Runs the timer for the next look, or stops it when nothing waits.
  void Schedule();

  HWND m_hPane;
  const tarvo::ILineKinds& m_kinds;
  tarvo::ChatViewModel& m_view;
  const tarvo::AnnounceSettings* m_pSettings = nullptr;
  std::function<void(const std::wstring&)> m_notify;
  Win32Clock m_clock;
  ResourceStringTable m_strings{::GetModuleHandleW(nullptr)};
  tarvo::NewLineFeed m_feed;
  tarvo::AnnouncePacer m_pacer{m_clock};
  std::string m_fresh;
  std::int64_t m_freshAt = 0;
  bool m_bTimer = false;
};

}  // namespace tarvo::win
