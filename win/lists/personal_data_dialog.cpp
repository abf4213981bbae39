#include "win/lists/personal_data_dialog.h"

#include "core/lists/id_registry.h"
#include "core/options/option_rules.h"
#include "core/shell/services.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

CPersonalDataDialog::CPersonalDataDialog(HWND parent, tarvo::IIdRegistry& registry,
                                         const tarvo::IStringTable& strings,
                                         const tarvo::PersonalRecord& record)
    : Dialog(IDD_PERSONAL_DATA, parent),
      m_registry(registry),
      m_strings(strings),
      m_record(record),
      m_shown(tarvo::FieldsOf(record)),
      m_fields(m_shown),
      m_help(tarvo::help_section::kPersonalData) {}

bool CPersonalDataDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  ::SetWindowTextW(m_hWnd,
                   tarvo::win::ToWide(m_record.id + tarvo::win::WindowTextSjis(m_hWnd)).c_str());

  // The picker names the seven fields; the template's texts stay when it gave no names.
  tarvo::PersonalFields own;
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i) own[i] = ItemText(IDC_PD_LABEL_HANDLE + i);
  const tarvo::PersonalFields labels = tarvo::FieldLabels(m_registry.GetFieldCaptions(), own);
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i)
    SetItemText(IDC_PD_LABEL_HANDLE + i, labels[i]);

  SetItemText(IDC_PD_REGIST_DATE, m_record.registDate);
  SetItemText(IDC_PD_UPDATE_DATE, m_record.updateDate);
  SetItemText(IDC_PD_UPDATE_COUNT, std::to_string(m_record.updateCount));
  UpdateData(false);  // the edits take as many bytes as the picker's slots hold
  return true;        // the focus goes to the first edit
}

void CPersonalDataDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  for (int i = 0; i < tarvo::kPersonalFieldCount; ++i)
    dx.Text(IDC_PD_HANDLE + i, m_fields[i], tarvo::kPersonalFieldMaxBytes);
}

void CPersonalDataDialog::OnOK() {
  if (!UpdateData(true)) return;
  const auto edited = tarvo::EditedRecord(m_record.id, m_shown, m_fields);
  if (!edited) {
    EndDialog(IDCANCEL);  // nothing changed: nothing to send
    return;
  }
  if (!m_registry.UpdateRecord(*edited)) {
    // Closing would look as if the edit were kept: the window stays open with the text typed.
    tarvo::win::MessageBoxWithArg(m_hWnd, m_strings, IDS_PERSONAL_DATA_NOT_SAVED, m_record.id,
                                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

INT_PTR CPersonalDataDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_help.OnMessage(m_hWnd, msg, wp)) return TRUE;
  return Dialog::DialogProc(msg, wp, lp);
}

void EditPersonalData(HWND owner, tarvo::IIdRegistry& registry, const tarvo::IStringTable& strings,
                      const std::string& id, const std::string& handle) {
  tarvo::EditPersonalData(
      registry, id, handle,
      [&] {
        return tarvo::win::MessageBoxWithArg(owner, strings, IDS_ID_NOT_REGISTERED, id,
                                             MB_YESNO | MB_ICONQUESTION) == IDYES;
      },
      [&](const tarvo::PersonalRecord& record) {
        tarvo::PersonalRecord kept = record;
        kept.id = id;  // the ID asked for, whatever the picker's block held
        CPersonalDataDialog dialog(owner, registry, strings, kept);
        dialog.DoModal();
      },
      [&] {
        tarvo::win::MessageBoxWithArg(owner, strings, IDS_PERSONAL_DATA_NOT_READ, id,
                                      MB_OK | MB_ICONEXCLAMATION);
      });
}
