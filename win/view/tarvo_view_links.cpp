// Links in a chat pane: drawn underlined in the link colour, the hand and the address under the
// pointer, opened by the clicks the user chose or from the context menu, their address copied.
// While the lines' times are hidden, the time of the line under the pointer is shown where an
// address would be.
#include <algorithm>
#include <string>

#include "core/text/links.h"
#include "res/resource.h"
#include "win/framework/clipboard.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"
#include "win/platform/resource_string_table.h"
#include "win/view/tarvo_view.h"

void CTarvoView::MakeLinkFont() {
  if (m_hLinkFont) ::DeleteObject(m_hLinkFont);
  m_hLinkFont = nullptr;
  LOGFONTW lf{};
  if (m_hFont && ::GetObjectW(m_hFont, sizeof(lf), &lf) == sizeof(lf)) {
    lf.lfUnderline = TRUE;
    m_hLinkFont = ::CreateFontIndirectW(&lf);
  }
}

// Over what DrawRow drew: each link's cells again, underlined, in the link colour where it is
// not selected and in the selection's colours where it is.
void CTarvoView::DrawLinks(HDC dc, const tarvo::RowPaint& row) {
  if (row.links.empty()) return;
  const RECT band{row.band.left, row.band.top, row.band.right, row.band.bottom};
  HGDIOBJ old = m_hLinkFont ? ::SelectObject(dc, m_hLinkFont) : nullptr;
  auto piece = [&](std::size_t from, std::size_t to, int x0, int x1, bool selected) {
    if (to <= from) return;
    ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : row.linkColor);
    ::SetBkColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : row.colors.back);
    DrawCells(dc, band, x0, x1, row.text, from, to);
  };
  for (const tarvo::LinkCells& link : row.links) {
    const std::size_t sb = std::clamp(row.selBegin, link.begin, link.end);
    const std::size_t se = std::clamp(row.selEnd, sb, link.end);
    const int sbx = sb == link.begin ? link.x0 : (sb == link.end ? link.x1 : row.selBeginX);
    const int sex = se == link.end ? link.x1 : (se == sb ? sbx : row.selEndX);
    piece(link.begin, sb, link.x0, sbx, false);
    piece(sb, se, sbx, sex, true);
    piece(se, link.end, sex, link.x1, false);
  }
  if (old) ::SelectObject(dc, old);
}

std::optional<tarvo::RowLink> CTarvoView::LinkAtPoint(POINT client) const {
  if (!m_pModel) return std::nullopt;
  const auto pos = m_pModel->CharAt(tarvo::ViewPoint{client.x, client.y});
  if (!pos) return std::nullopt;
  return tarvo::LinkAtPos(Rows(), *pos);
}

void CTarvoView::ShowPointerText(const std::string& text) {
  if (text == m_shownText) return;
  m_shownText = text;
  if (m_pLinkHost) m_pLinkHost->ShowPointerText(text);
}

void CTarvoView::TrackPointer(POINT client) {
  std::string text;
  if (const auto link = LinkAtPoint(client)) {
    text = link->address;
  } else if (m_pModel && m_pModel->LineTimes() == tarvo::LineTimeShow::kHidden) {
    // Hidden times are still there to be read, one line at a time.
    if (const auto row = m_pModel->RowAt(tarvo::ViewPoint{client.x, client.y})) {
      const tarvo::win::ResourceStringTable strings(::GetModuleHandleW(nullptr));
      text = tarvo::LineTimeStatusText(strings, m_pModel->RowLineTime(*row));
    }
  }
  ShowPointerText(text);
  if (!text.empty() && !m_bTrackingLeave) {
    // What is shown goes away when the pointer leaves the pane straight from it.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
  }
}

bool CTarvoView::OnSetCursor() {
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  if (!LinkAtPoint(pt)) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  return true;
}

bool CTarvoView::OpenLinkOnClick(POINT client, bool doubleClick) {
  const tarvo::LinkOpen how = m_pLinkHost ? m_pLinkHost->LinkOpenMode() : tarvo::LinkOpen::kBoth;
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  if (!tarvo::OpensLink(how, ctrl, doubleClick)) return false;
  const auto link = LinkAtPoint(client);
  if (!link) return false;
  OpenLink(*link);
  return true;
}

void CTarvoView::OpenLink(const tarvo::RowLink& link) {
  // Only a web address is handed to the system: a file:// or any other scheme could start a
  // program.
  if (!tarvo::IsOpenableLink(link.address)) {
    ::MessageBeep(MB_ICONWARNING);
    return;
  }
  const LPARAM tag = m_nNextOpening++;
  m_opening[tag] = link.address;
  if (!OpenLinkInBackground(link.address, m_hWnd, tarvo::win::WM_VIEW_LINKOPENED, tag))
    OnLinkOpened(ERROR_NOT_ENOUGH_MEMORY, tag);
}

void CTarvoView::OnLinkOpened(DWORD error, LPARAM tag) {
  const auto it = m_opening.find(tag);
  if (it == m_opening.end()) return;
  const std::string address = std::move(it->second);
  m_opening.erase(it);
  if (error == 0) return;
  const tarvo::win::ResourceStringTable strings(::GetModuleHandleW(nullptr));
  tarvo::win::MessageBoxWithArg(::GetAncestor(m_hWnd, GA_ROOT), strings, IDS_LINK_OPEN_FAILED,
                                address, MB_OK | MB_ICONEXCLAMATION);
}

std::optional<tarvo::RowLink> CTarvoView::LinkForMenu(POINT screen, bool fromKeyboard) const {
  if (!fromKeyboard) {
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    if (auto link = LinkAtPoint(client)) return link;
  }
  if (!m_options.selectable) return std::nullopt;
  // From the keyboard, or a click beside the links: the one inside or next to the selection
  // (or the caret).
  return tarvo::LinkNearSelection(Rows(), m_pModel->Anchor(), m_pModel->End());
}

void CTarvoView::OnOpenLink() {
  if (m_menuLink) OpenLink(*m_menuLink);
}

void CTarvoView::OnCopyLink() {
  if (!m_menuLink) return;
  tarvo::win::ClipboardWriter clipboard(m_hWnd);
  if (!clipboard.IsOpen()) {
    ::MessageBeep(MB_ICONWARNING);
    return;
  }
  clipboard.PutText(m_menuLink->address, tarvo::win::ToWide(m_menuLink->address));
}

bool CTarvoView::OnLinkMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != tarvo::win::WM_VIEW_LINKOPENED) return false;
  OnLinkOpened(static_cast<DWORD>(wp), lp);
  return true;
}
