#include "win/options/options_window.h"

#include <commdlg.h>

#include <cwchar>

#include "core/lists/chat_lists.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/dpi.h"
#include "win/framework/text_convert.h"
#include "win/options/color_page_dlg.h"
#include "win/options/display_page.h"
#include "win/options/option_pages.h"
#include "win/options/watch_page.h"

COptionsWindow::COptionsWindow(const Owners& owners)
    : m_owners(owners),
      m_commands{
          {ID_SETTINGS_OPTIONS, [this] { OnOptions(); }},
          {ID_SETTINGS_FONT, [this] { OnFont(); }},
      } {}

void COptionsWindow::OnOptions() {
  // The pages copy the owners' values now and write them back only when applied.
  CPropertyBeginExit beginExit(m_owners.frameSettings);
  CPropertyLogFile logFile(m_owners.doc, m_owners.strings);
  CPropertyHiddenList handles(true, m_owners.doc, m_owners.lists.Handles(), m_owners.completion,
                              m_owners.strings);
  CPropertyHiddenList ids(false, m_owners.doc, m_owners.lists.Handles(), m_owners.completion,
                          m_owners.strings);
  CPropertyPartnerList pages(IDD_PROP_PAGE_LIST, m_owners.lists.Pages().Settings());
  CPropertyPartnerList sends(IDD_PROP_SEND_LIST, m_owners.lists.Sends().Settings());
  pages.SetSibling(&sends);
  sends.SetSibling(&pages);
  CPropertyHelper helper(m_owners.helperFormats);
  CPropertyColor color(m_owners.doc, m_owners.colors, m_owners.chatFont);
  CPropertyTimer timer(m_owners.timers);
  CPropertyWatch watch(m_owners.watch, m_owners.strings);
  CPropertyDisplay display(m_owners.links, m_owners.announce, m_owners.strings);
  display.EditLineTimes(m_owners.lineTimes, m_owners.applyLineTimes);

  tarvo::win::PropertySheetDlg sheet(tarvo::win::ToWide(m_owners.strings.Load(IDS_OPTIONS_CAPTION)),
                                     m_hOwner);
  for (tarvo::win::PropertyPage* page : std::initializer_list<tarvo::win::PropertyPage*>{
           &beginExit, &logFile, &handles, &ids, &pages, &sends, &helper, &color, &timer, &watch,
           &display})
    sheet.AddPage(page);
  sheet.DoModal();
}

void COptionsWindow::OnFont() {
  LOGFONTW lf{};
  HFONT current = m_owners.chatFont ? m_owners.chatFont() : nullptr;
  if (!current || !::GetObjectW(current, sizeof(lf), &lf)) {
    current = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::GetObjectW(current, sizeof(lf), &lf);
  }
  // The dialog selects a face by its listed name. A font made under another name (the system's
  // default face can be a substitute for an installed one) starts from the face really drawn.
  if (HDC dc = ::CreateCompatibleDC(nullptr)) {
    HGDIOBJ old = ::SelectObject(dc, current);
    wchar_t face[LF_FACESIZE] = L"";
    if (::GetTextFaceW(dc, LF_FACESIZE, face) > 0 && face[0] != L'\0')
      std::wmemcpy(lf.lfFaceName, face, LF_FACESIZE);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  }
  // The dialog shows sizes in points at the screen's DPI; the chat may be on another display.
  lf = tarvo::win::RescaleLogFont(lf, tarvo::win::DpiOf(m_hOwner), tarvo::win::SystemDpi());
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = m_hOwner;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_SHOWHELP | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT;
  cf.hInstance = ::GetModuleHandleW(nullptr);
  cf.lpTemplateName = MAKEINTRESOURCEW(IDD_FONT_DIALOG);
  if (!::ChooseFontW(&cf)) return;
  if (m_owners.changeFont) m_owners.changeFont(lf);
}
