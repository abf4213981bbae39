// The pages of the options sheet but the colour page. Each page copies its values out of the
// owner when it is made, edits the copy, and writes it into the owner in one step when applied,
// so that Cancel leaves every owner as it was.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/input/completion_settings.h"
#include "core/lists/handle_settings.h"
#include "core/lists/helper_formats.h"
#include "core/lists/partner_list.h"
#include "core/options/option_rules.h"
#include "core/options/timer_settings.h"
#include "win/framework/property_sheet.h"

namespace tarvo {
class CTarvoDoc;
class FrameTimers;
class HandleCompletion;
class HandleList;
class IStringTable;
struct FrameSettings;
}  // namespace tarvo

// A page of the options. The controls its data exchange binds mark it modified when the user
// changes them (the framework's page does that); a list the page keeps itself marks it here.
class COptionPage : public tarvo::win::PropertyPage {
 public:
  using PropertyPage::PropertyPage;

 protected:
  // Reads the controls when the page was shown; a page never shown keeps its copy.
  bool ReadControls() { return !m_hWnd || UpdateData(true); }

  // A list of words in list box `box`, added with IDC_ADD (through `ask`) and deleted with
  // IDC_DELETE, as the hidden-handle, hidden-ID and watch pages keep theirs.
  void ShowListItems(UINT box, const tarvo::HiddenListPage& list);
  // Takes the list's commands; false for any other.
  bool OnListCommand(UINT box, UINT id, UINT code, tarvo::HiddenListPage& list,
                     const std::function<std::optional<std::string>()>& ask);
};

class CPropertyBeginExit : public COptionPage {
 public:
  explicit CPropertyBeginExit(tarvo::FrameSettings& frame);

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnApply() override;

 private:
  tarvo::FrameSettings& m_frame;
  std::string m_strBeginSendText;
  std::string m_strExitSendText;
};

class CPropertyLogFile : public COptionPage {
 public:
  CPropertyLogFile(tarvo::CTarvoDoc& doc, const tarvo::IStringTable& strings);

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnApply() override;

 private:
  void OnBrowse();

  tarvo::CTarvoDoc& m_doc;
  std::string m_strDefaultName;
  std::string m_strLogFileName;
  std::string m_strLogFileExt;
  std::string m_strLogFolder;
  int m_nBacklogLines;
  int m_nLineTimes;
};

// The hidden handles (with the handle list's insertion texts and what follows a completed handle)
// or the hidden IDs.
class CPropertyHiddenList : public COptionPage {
 public:
  // handles: the handle page (3200, with the handle list's texts and the completion's suffix);
  // otherwise the ID page (3300).
  CPropertyHiddenList(bool handles, tarvo::CTarvoDoc& doc, tarvo::HandleList& handleList,
                      tarvo::HandleCompletion& completion, const tarvo::IStringTable& strings);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnApply() override;

 private:
  UINT ListBox() const;

  bool m_bHandles;
  tarvo::CTarvoDoc& m_doc;
  tarvo::HandleList& m_handleList;
  const tarvo::IStringTable& m_strings;
  tarvo::HiddenListPage m_list;
  tarvo::HandleSettings m_handleSettings;  // the handle page's copy, handed over on apply
  tarvo::HandleCompletion& m_completion;
  tarvo::CompletionSettings m_completionSettings;  // the same
};

// The PAGE page (3400) and the SEND page (3800): the same values for either kind of partner.
class CPropertyPartnerList : public COptionPage {
 public:
  CPropertyPartnerList(UINT templateId, tarvo::PartnerSettings& owner);
  void SetSibling(const CPropertyPartnerList* sibling) { m_pSibling = sibling; }
  tarvo::SendTriggers Triggers() const;

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnSetActive() override;
  bool OnApply() override;

 private:
  tarvo::PartnerSettings& m_owner;
  tarvo::PartnerSettings m_values;
  const CPropertyPartnerList* m_pSibling = nullptr;
};

class CPropertyHelper : public COptionPage {
 public:
  explicit CPropertyHelper(tarvo::HelperFormatTable& formats);

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnApply() override;

 private:
  tarvo::HelperFormatTable& m_formats;
  tarvo::HelperFormatTable m_values;
};

class CPropertyTimer : public COptionPage {
 public:
  explicit CPropertyTimer(tarvo::FrameTimers& timers);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  bool OnApply() override;

 private:
  tarvo::TimerSetting& Setting(int group);
  void EnableMinutes(int group);

  tarvo::FrameTimers& m_timers;
  tarvo::TimerSettings m_values;
  std::array<int, 3> m_nEnabled{};
};
