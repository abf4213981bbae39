/*
 * Edits drop-down choices — how a link opens, which lines are announced and, when asked for, how
 * line times show — each held as an int that is both the stored enum value and the combo's row
 * index. The constructor builds the choice table, and EditLineTimes appends a third row, so it has
 * to run before the dialog is created, because OnInitDialog fills the combos from the table. Data
 * exchange moves each selection into its int through the pointer in the table. OnApply casts the
 * ints back to the enums and writes them to the referenced settings or hands line times to the
 * callback.
 */
#include "win/options/display_page.h"

#include <utility>

#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

// Each names list follows its enum's values, so a stored LinkOpen of 2 shows IDS_LINK_OPEN_BOTH,
// the third row.
CPropertyDisplay::CPropertyDisplay(tarvo::LinkSettings& links, tarvo::AnnounceSettings& announce,
                                   const tarvo::IStringTable& strings)
    : COptionPage(IDD_PROP_DISPLAY),
      m_links(links),
      m_announce(announce),
      m_strings(strings),
      m_nLinkOpen(static_cast<int>(links.open)),
      m_nAnnounce(static_cast<int>(announce.lines)),
      m_choices{
          {IDC_DISPLAY_LINK_OPEN,
           {IDS_LINK_OPEN_CTRL_CLICK, IDS_LINK_OPEN_DOUBLE_CLICK, IDS_LINK_OPEN_BOTH},
           &m_nLinkOpen},
          {IDC_DISPLAY_ANNOUNCE,
           {IDS_ANNOUNCE_ALL, IDS_ANNOUNCE_FOR_USER, IDS_ANNOUNCE_OFF},
           &m_nAnnounce},
      } {}

// Without this call there is no line-time row, and OnApply passes no line times on.
void CPropertyDisplay::EditLineTimes(const tarvo::LineTimeSettings& times,
                                     std::function<void(const tarvo::LineTimeSettings&)> apply) {
  m_nLineTime = static_cast<int>(times.show);
  m_applyLineTimes = std::move(apply);
  m_choices.push_back({IDC_DISPLAY_LINE_TIME,
                       {IDS_LINE_TIME_HIDDEN, IDS_LINE_TIME_MINUTES, IDS_LINE_TIME_SECONDS},
                       &m_nLineTime});
}

bool CPropertyDisplay::OnInitDialog() {
  // The entries first: the data exchange then chooses one in each list.
  for (const Choice& choice : m_choices) {
    HWND combo = Item(choice.combo);
    for (unsigned name : choice.names) {
      const std::wstring w = tarvo::win::ToWide(m_strings.Load(name));
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
    }
  }
  COptionPage::OnInitDialog();
  return true;
}

void CPropertyDisplay::DoDataExchange(tarvo::win::DataExchange& dx) {
  // Each combo's selection is exchanged with the int its choice points to.
  for (const Choice& choice : m_choices) dx.Choice(choice.combo, *choice.value);
}

bool CPropertyDisplay::OnApply() {
  // A failed read keeps the page open and leaves every setting as it was.
  if (!ReadControls()) return false;
  m_links.open = static_cast<tarvo::LinkOpen>(m_nLinkOpen);
  if (m_applyLineTimes)
    m_applyLineTimes(tarvo::LineTimeSettings{static_cast<tarvo::LineTimeShow>(m_nLineTime)});
  m_announce.lines = static_cast<tarvo::AnnounceLines>(m_nAnnounce);
  return PropertyPage::OnApply();
}
