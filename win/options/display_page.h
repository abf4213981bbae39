// The display page: how the chat is shown and taken, one choice a row, each a label and a
// drop-down list of named values (how a link is opened, which new lines a screen reader is told
// of). A later choice is a row of the
// template and one of the table in the constructor. It edits copies until applied.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "core/view/announce_settings.h"
#include "core/view/line_time_settings.h"
#include "core/view/link_settings.h"
#include "win/options/option_pages.h"

namespace tarvo {
class IStringTable;
}

class CPropertyDisplay : public COptionPage {
 public:
  CPropertyDisplay(tarvo::LinkSettings& links, const tarvo::IStringTable& strings);
  // The row of how the lines' times are shown: a copy of the setting, handed to `apply` when
  // applied.
  void EditLineTimes(const tarvo::LineTimeSettings& times,
                     std::function<void(const tarvo::LineTimeSettings&)> apply);
  CPropertyDisplay(tarvo::LinkSettings& links, tarvo::AnnounceSettings& announce,
                   const tarvo::IStringTable& strings);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnApply() override;

 private:
  // A drop-down list: its control, the string ids of its entries in the order of their stored
  // values, and the value chosen.
  struct Choice {
    UINT combo;
    std::vector<unsigned> names;
    int* value;
  };

  tarvo::LinkSettings& m_links;
  tarvo::AnnounceSettings& m_announce;
  const tarvo::IStringTable& m_strings;
  int m_nLinkOpen = 0;
  int m_nAnnounce = 0;
  std::vector<Choice> m_choices;
  int m_nLineTime = 0;
  std::function<void(const tarvo::LineTimeSettings&)> m_applyLineTimes;
};
