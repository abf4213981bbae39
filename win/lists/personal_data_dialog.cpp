#include "win/lists/personal_data_dialog.h"

#include "core/lists/id_registry.h"
#include "core/options/option_rules.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

CPersonalDataDialog::CPersonalDataDialog(HWND parent, tarvo::IIdRegistry& registry,
                                         const tarvo::IStringTable& strings, std::string id)
    : Dialog(IDD_PERSONAL_DATA, parent),
      m_registry(registry),
      m_strings(strings),
      m_strId(std::move(id)) {}

bool CPersonalDataDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  ::SetWindowTextW(m_hWnd,
                   tarvo::win::ToWide(m_strId + tarvo::win::WindowTextSjis(m_hWnd)).c_str());

  // The picker names the seven fields; the template's texts stay when it gave no names.
  tarvo::PersonalFields own;
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i) own[i] = ItemText(IDC_PD_LABEL_HANDLE + i);
  const tarvo::PersonalFields labels = tarvo::FieldLabels(m_registry.GetFieldCaptions(), own);
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i)
    SetItemText(IDC_PD_LABEL_HANDLE + i, labels[i]);

  // A picker that stopped since the ID was checked leaves the fields empty; OK then says that
  // nothing could be saved.
  if (auto record = m_registry.LookupRecord(m_strId)) {
    m_shown = tarvo::FieldsOf(*record);
    SetItemText(IDC_PD_REGIST_DATE, record->registDate);
    SetItemText(IDC_PD_UPDATE_DATE, record->updateDate);
    SetItemText(IDC_PD_UPDATE_COUNT, std::to_string(record->updateCount));
  } else {
    m_shown = {};
    SetItemText(IDC_PD_REGIST_DATE, "");
    SetItemText(IDC_PD_UPDATE_DATE, "");
    SetItemText(IDC_PD_UPDATE_COUNT, "");
  }
  m_fields = m_shown;
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i)
    ::SendMessageW(Item(IDC_PD_HANDLE + i), EM_LIMITTEXT, tarvo::kPersonalFieldMaxBytes, 0);
  UpdateData(false);
  return true;  // the focus goes to the first edit
}

void CPersonalDataDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i)
    dx.Text(IDC_PD_HANDLE + i, m_fields[i], tarvo::kPersonalFieldMaxBytes);
}

void CPersonalDataDialog::OnOK() {
  if (!UpdateData(true)) return;
  const auto edited = tarvo::EditedRecord(m_strId, m_shown, m_fields);
  if (!edited) {
    EndDialog(IDCANCEL);  // nothing changed: nothing to send
    return;
  }
  if (!m_registry.UpdateRecord(*edited)) {
    // Closing would look as if the edit were kept: the window stays open with the text typed.
    tarvo::win::MessageBoxWithArg(m_hWnd, m_strings, IDS_PERSONAL_DATA_NOT_SAVED, m_strId,
                                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

bool CPersonalDataDialog::OnCommand(UINT id, UINT code, HWND) {
  if (id == ID_HELP && code == BN_CLICKED) {
    if (m_hParent) ::SendMessageW(m_hParent, WM_COMMAND, ID_HELP, 0);
    return true;
  }
  return false;
}

void EditPersonalData(HWND owner, tarvo::IIdRegistry& registry, const tarvo::IStringTable& strings,
                      const std::string& id, const std::string& handle) {
  tarvo::EditPersonalData(
      registry, id, handle,
      [&] {
        return tarvo::win::MessageBoxWithArg(owner, strings, IDS_ID_NOT_REGISTERED, id,
                                             MB_YESNO | MB_ICONQUESTION) == IDYES;
      },
      [&] {
        CPersonalDataDialog dialog(owner, registry, strings, id);
        dialog.DoModal();
      });
}
