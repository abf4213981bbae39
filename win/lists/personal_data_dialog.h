// The personal data the ID picker keeps for one chat ID, shown and edited; and the two one-line
// entry windows with which the options add a hidden handle or a hidden ID.
#pragma once

#include <windows.h>

#include <string>

#include "core/lists/personal_data.h"
#include "win/framework/dialog.h"
#include "win/framework/dialog_chores.h"

namespace tarvo {
class IIdRegistry;
class IStringTable;
}  // namespace tarvo

class CPersonalDataDialog : public tarvo::win::Dialog {
 public:
  // `record`: the picker's record of the ID, read before the window opens.
  CPersonalDataDialog(HWND parent, tarvo::IIdRegistry& registry, const tarvo::IStringTable& strings,
                      const tarvo::PersonalRecord& record);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  void OnOK() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  tarvo::IIdRegistry& m_registry;
  const tarvo::IStringTable& m_strings;
  tarvo::PersonalRecord m_record;
  tarvo::PersonalFields m_shown;   // as the picker gave them
  tarvo::PersonalFields m_fields;  // the edits
  tarvo::win::WindowHelp m_help;
};

// The user list's Edit: registers an unknown ID with the picker if the user agrees, then shows
// its personal data, or says that the picker's record could not be read.
void EditPersonalData(HWND owner, tarvo::IIdRegistry& registry, const tarvo::IStringTable& strings,
                      const std::string& id, const std::string& handle);
