#include "win/options/display_page.h"

#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

CPropertyDisplay::CPropertyDisplay(tarvo::LinkSettings& links, const tarvo::IStringTable& strings)
    : COptionPage(IDD_PROP_DISPLAY),
      m_links(links),
      m_strings(strings),
      m_nLinkOpen(static_cast<int>(links.open)),
      m_choices{
          {IDC_DISPLAY_LINK_OPEN,
           {IDS_LINK_OPEN_CTRL_CLICK, IDS_LINK_OPEN_DOUBLE_CLICK, IDS_LINK_OPEN_BOTH},
           &m_nLinkOpen},
      } {}

bool CPropertyDisplay::OnInitDialog() {
  for (const Choice& choice : m_choices) {
    HWND combo = Item(choice.combo);
    for (unsigned name : choice.names) {
      const std::wstring w = tarvo::win::ToWide(m_strings.Load(name));
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
    }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(*choice.value), 0);
  }
  COptionPage::OnInitDialog();
  return true;
}

bool CPropertyDisplay::OnCommand(UINT id, UINT code, HWND) {
  for (const Choice& choice : m_choices) {
    if (id == choice.combo && code == CBN_SELCHANGE) {
      MarkModified();
      return true;
    }
  }
  return false;
}

bool CPropertyDisplay::OnApply() {
  if (m_hWnd) {
    for (const Choice& choice : m_choices) {
      const auto chosen = ::SendMessageW(Item(choice.combo), CB_GETCURSEL, 0, 0);
      if (chosen >= 0 && chosen < static_cast<LRESULT>(choice.names.size()))
        *choice.value = static_cast<int>(chosen);
    }
  }
  m_links.open = static_cast<tarvo::LinkOpen>(m_nLinkOpen);
  return PropertyPage::OnApply();
}
