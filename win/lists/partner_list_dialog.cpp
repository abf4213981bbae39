#include "win/lists/partner_list_dialog.h"

#include "core/lists/chat_lists.h"
#include "res/resource.h"
#include "win/framework/messages.h"

namespace {
// The keys of the list that stand for the window's buttons.
constexpr tarvo::ListKey kKeys[] = {
    {VK_DELETE, IDC_DELETE},
    {.key = 'A', .command = IDC_QUILLON_HANDLE, .needsPicker = true, .flipsCheck = true},
    {'D', IDC_DELETE},
    {'H', ID_HELP},
    {'R', IDC_CLEAR_ALL},
};

CListDialog::Spec SpecOf(tarvo::PartnerKind kind) {
  const bool page = kind == tarvo::PartnerKind::kPage;
  const int list = page ? IDC_PAGE_LIST : IDC_SEND_LIST;
  // The check box stands over the buttons.
  return {static_cast<UINT>(page ? IDD_PAGE_LIST : IDD_SEND_LIST),
          {list, {{IDC_CLEAR_ALL, IDC_DELETE, ID_HELP}, {IDC_QUILLON_HANDLE}}},
          kKeys,
          tarvo::help_section::kPartnerLists};
}
}  // namespace

CPartnerListDialog::CPartnerListDialog(tarvo::PartnerKind kind, const Services& services)
    : CRowListDialog(SpecOf(kind), {IDI_MARK_REGISTERED}, services.lists.Partners(kind), services),
      m_kind(kind),
      m_services(services),
      m_model(services.lists.Partners(kind)) {
  m_model.SetChangeHandler([this] { OnModelChanged(); });
  AddButtons({
      {IDC_CLEAR_ALL,
       [this] {
         ClearRows([this] {
           m_model.ClearAll();
           m_nShownRevision = m_model.Revision();
         });
       }},
      // The user list loses the same user: by JOB for a PAGE partner, by ID for a SEND partner.
      {IDC_DELETE,
       [this] {
         DeleteSelectedRow([this](int row) {
           if (!m_services.lists.DeletePartnerRow(m_kind, row)) return false;
           m_nShownRevision = m_model.Revision();
           return true;
         });
       }},
  });
}

CPageListDialog::CPageListDialog(const Services& services)
    : CPartnerListDialog(tarvo::PartnerKind::kPage, services) {}

CSendListDialog::CSendListDialog(const Services& services)
    : CPartnerListDialog(tarvo::PartnerKind::kSend, services) {}

void CPartnerListDialog::SetPickMode(bool on) { m_model.SetPickMode(on); }

void CPartnerListDialog::OpenModel() {
  m_bRefreshPosted = false;
  m_model.Open();
}

void CPartnerListDialog::Refresh(bool keepSelection) {
  const int keptEntry = keepSelection ? SelectedEntry(m_model.Rows()) : -1;
  m_model.Refresh();
  m_nShownRevision = m_model.Revision();
  // While the window is open the selection stays with the partner the user chose, or goes
  // when that partner is gone: it never moves to another one by itself.
  FillRows(m_model.Rows(), keepSelection ? m_model.RowOfSelected(keptEntry) : m_model.FocusRow());
}

void CPartnerListDialog::OnModelChanged() {
  if (!m_hWnd || m_bRefreshPosted) return;
  // Posted, so that a burst of received lines rebuilds the rows once, after the lines are taken.
  m_bRefreshPosted = ::PostMessageW(m_hWnd, tarvo::win::WM_PARTNERS_CHANGED, 0, 0) != FALSE;
}

int CPartnerListDialog::RowImage(int row) { return m_model.ImageIndex(row); }

std::string CPartnerListDialog::RowMarksText(int row) {
  return m_services.lists.PartnerMarksText(m_kind, row);
}

tarvo::QuillonPoll CPartnerListDialog::PollPicker() { return m_model.PollQuillon(); }

void CPartnerListDialog::OnOK() {
  const tarvo::PartnerChoice choice = m_model.Choose(m_wndList.SelectedItem());
  switch (choice.action) {
    case tarvo::PartnerChoice::Action::kNone:
      return;  // no row: the window stays open
    case tarvo::PartnerChoice::Action::kEnd:
      m_strResult = choice.result;
      EndDialog(IDOK);
      return;
    case tarvo::PartnerChoice::Action::kRunHelper:
      RunHelper(choice.helper);
      return;
  }
}

void CPartnerListDialog::CloseModel() {
  m_model.Close();
  m_model.SetPickMode(false);
}

INT_PTR CPartnerListDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == tarvo::win::WM_PARTNERS_CHANGED) {
    m_bRefreshPosted = false;
    if (m_model.Revision() != m_nShownRevision) Refresh(true);
    return TRUE;
  }
  return CRowListDialog::DialogProc(msg, wp, lp);
}
