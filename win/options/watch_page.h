// The watch page: the words whose lines are marked for the user (added and deleted as on the
// hidden-handle page), whether a received PAGE or SEND counts too, and how the user is told
// while away from the window. It edits a copy of the watch's settings until applied.
#pragma once

#include <windows.h>

#include "core/options/option_rules.h"
#include "core/watch/watch_settings.h"
#include "win/options/option_pages.h"

namespace tarvo {
class IStringTable;
class LineWatch;
}  // namespace tarvo

class CPropertyWatch : public COptionPage {
 public:
  CPropertyWatch(tarvo::LineWatch& watch, const tarvo::IStringTable& strings);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnApply() override;

 private:
  void OnBrowse();
  // The sound file is chosen only while the sound is on.
  void EnableSoundFile();

  tarvo::LineWatch& m_watch;
  const tarvo::IStringTable& m_strings;
  tarvo::WatchSettings m_values;
  tarvo::HiddenListPage m_list;
  int m_nPrivate = 0;
  int m_nTaskbar = 0;
  int m_nSound = 0;
};
