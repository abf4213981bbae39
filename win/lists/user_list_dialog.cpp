#include "win/lists/user_list_dialog.h"

#include "core/lists/chat_lists.h"
#include "core/lists/id_registry_cache.h"
#include "res/resource.h"

namespace {
// The keys of the list that stand for the window's buttons.
constexpr tarvo::ListKey kKeys[] = {
    {VK_DELETE, IDC_DELETE},
    {.key = 'A', .command = IDC_QUILLON_HANDLE, .needsPicker = true, .flipsCheck = true},
    {'D', IDC_DELETE},
    {.key = 'E', .command = IDC_EDIT_PERSONAL, .needsPicker = true},
    {'H', ID_HELP},
    {.key = 'I', .command = IDC_ONLY_QUILLON, .needsPicker = true, .flipsCheck = true},
    {'P', IDC_MAKE_PAGE_PARTNER},
    {'R', IDC_CLEAR_ALL},
    {'S', IDC_MAKE_SEND_PARTNER},
};

// The controls below the list, bottom row first; the count at the left of the topmost row.
tarvo::win::ListLayout Layout() {
  return {IDC_USER_LIST,
          {
              {IDC_CLEAR_ALL, IDC_DELETE, ID_HELP},
              {IDC_EDIT_PERSONAL, IDC_MAKE_PAGE_PARTNER, IDC_MAKE_SEND_PARTNER},
              {IDC_QUILLON_HANDLE},
              {IDC_ONLY_QUILLON},
          },
          IDC_USER_COUNT};
}
}  // namespace

CUserListDialog::CUserListDialog(const Services& services)
    : CRowListDialog({IDD_USER_LIST, Layout(), kKeys, tarvo::help_section::kUserList},
                     // The marks in image list order: registered, PAGE, both, SEND, both, PAGE
                     // and SEND, all three.
                     {IDI_MARK_REGISTERED, IDI_MARK_PAGE, IDI_MARK_REGISTERED_PAGE, IDI_MARK_SEND,
                      IDI_MARK_REGISTERED_SEND, IDI_MARK_PAGE_SEND, IDI_MARK_ALL},
                     services.lists.Users(), services),
      m_services(services),
      m_model(services.lists.Users()) {
  AddButtons({
      {IDC_ONLY_QUILLON, [this] { OnOnlyQuillon(); }},
      {IDC_EDIT_PERSONAL, [this] { OnEdit(); }},
      {IDC_MAKE_PAGE_PARTNER, [this] { OnMakePartner(tarvo::PartnerKind::kPage); }},
      {IDC_MAKE_SEND_PARTNER, [this] { OnMakePartner(tarvo::PartnerKind::kSend); }},
      {IDC_CLEAR_ALL, [this] { ClearRows([this] { m_model.ClearAll(); }); }},
      // The PAGE partner on the user's JOB goes too.
      {IDC_DELETE,
       [this] {
         DeleteSelectedRow([this](int row) { return m_services.lists.DeleteUserRow(row); });
       }},
  });
}

void CUserListDialog::OpenModel() {
  m_services.registry.Forget();
  m_model.Open();
  m_nOnlyQuillon = m_model.WindowSettings().onlyQuillon;
}

void CUserListDialog::ShowModelRows() { ShowRows(m_model.FocusRow()); }

void CUserListDialog::ShowRows(int focusRow) {
  FillRows(m_model.Rows(), focusRow);
  SetItemText(IDC_USER_COUNT, m_model.CountText());
}

int CUserListDialog::RowImage(int row) { return m_services.lists.UserImage(row); }

std::string CUserListDialog::RowMarksText(int row) { return m_services.lists.UserMarksText(row); }

void CUserListDialog::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_ONLY_QUILLON, m_nOnlyQuillon);
  CRowListDialog::DoDataExchange(dx);
}

void CUserListDialog::OnColumnClick(int column) {
  CWaitCursor wait;
  // The selected user stays selected wherever the sort puts the row.
  const int entry = SelectedEntry(m_model.Rows());
  m_model.ClickColumn(column);
  ShowRows(entry >= 0 ? m_model.RowOfEntry(entry) : m_model.FocusRow());
}

void CUserListDialog::OnOnlyQuillon() {
  UpdateData(true);
  m_services.registry.Forget();
  m_model.SetQuillonHandle(m_nQuillonHandle != 0);
  m_model.SetOnlyQuillon(m_nOnlyQuillon != 0, m_wndList.SelectedItem());
  ShowModelRows();
  FocusList();
}

void CUserListDialog::OnEdit() {
  const tarvo::UserEntry* e = m_model.RowEntry(m_wndList.SelectedItem());
  if (e && m_model.QuillonRunning() && m_services.editPersonalData) {
    const tarvo::UserEntry user = *e;  // the entry may move while the windows run
    m_services.editPersonalData(m_hWnd, user.id, user.handle);
    // A registration or a new handle changes the marks and the picker's handles.
    m_services.registry.Forget();
    RepaintRows();
  }
  FocusList();
}

void CUserListDialog::OnMakePartner(tarvo::PartnerKind kind) {
  const int row = m_wndList.SelectedItem();
  if (m_services.lists.MakePartner(kind, row)) m_wndList.Send(LVM_REDRAWITEMS, row, row);
  FocusList();
}

tarvo::QuillonPoll CUserListDialog::PollPicker() {
  // Each tick asks the picker anew whether it runs.
  m_services.registry.Forget();
  return m_model.PollQuillon();
}

void CUserListDialog::OnOK() {
  const auto inputs = m_model.Choose(m_wndList.SelectedItem());
  if (!inputs) return;  // no row: the window stays open
  RunHelper(*inputs);
}

void CUserListDialog::CloseModel() {
  m_model.WindowSettings().onlyQuillon = Checked(IDC_ONLY_QUILLON) ? 1 : 0;
  m_model.Close(m_wndList.SelectedItem());
}
