/*
 * Lets the user choose the chat's colours one category at a time, holding every choice in a
 * ColorPageModel seeded from the document's settings until the page is applied. A palette button
 * click sets the selected category's colour in the model. The default button resets the model from
 * the system colours. The sample and the buttons are owner-drawn, so a change only invalidates the
 * sample and the WM_DRAWITEM path repaints it from the model. Applying copies the model's six
 * values into a copy of the document settings and hands them over in one ApplySettings call.
 */
#include "win/options/color_page_dlg.h"

#include "core/chat/tarvo_doc.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

// The model starts from the six colour fields of the document's settings as they are when the page
// is built.
CPropertyColor::CPropertyColor(tarvo::CTarvoDoc& doc, const tarvo::ISystemColors& system,
                               std::function<HFONT()> chatFont)
    : COptionPage(IDD_PROP_COLOR),
      m_doc(doc),
      m_system(system),
      m_chatFont(std::move(chatFont)),
      m_model(doc.Settings().colors, doc.Settings().watchBack, doc.Settings().linkText,
              doc.Settings().backlogText, doc.Settings().unreadRule, doc.Settings().lineTimeText) {}

bool CPropertyColor::OnInitDialog() {
  COptionPage::OnInitDialog();
  // The row index in this list is what SetCategoryColor receives as the category, so the rows keep
  // the order ColorCategoryNames gives.
  HWND list = Item(IDC_COLOR_CATEGORY);
  for (const std::string& name : tarvo::ColorCategoryNames()) {
    std::wstring w = tarvo::win::ToWide(name);
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  return true;
}

bool CPropertyColor::OnCommand(UINT id, UINT code, HWND) {
  // The code relies on the button ids being consecutive: the button's offset from
  // IDC_COLOR_BUTTON0 indexes kColorPalette, so the third button picks entry 2.
  if (id >= IDC_COLOR_BUTTON0 && id <= IDC_COLOR_BUTTON17 && code == BN_CLICKED) {
    int category = static_cast<int>(::SendMessageW(Item(IDC_COLOR_CATEGORY), LB_GETCURSEL, 0, 0));
    // The sample is repainted and the page marked modified only when the model reports that the
    // colour changed; the click is consumed either way.
    if (m_model.SetCategoryColor(category, tarvo::kColorPalette[id - IDC_COLOR_BUTTON0])) {
      RepaintSample();
      SetModified();
    }
    return true;
  }
  if (id == IDC_COLOR_DEFAULT && code == BN_CLICKED) {
    // The page is marked modified even when the colours already were the defaults.
    SetModified();
    m_model.Reset(m_system);
    RepaintSample();
    return true;
  }
  return false;
}

bool CPropertyColor::OnApply() {
  // The whole current settings are copied so that fields this page does not edit keep their
  // values.
  tarvo::DocSettings settings = m_doc.Settings();
  settings.colors = m_model.Colors();
  settings.watchBack = m_model.WatchBack();
  settings.linkText = m_model.Link();
  settings.backlogText = m_model.BacklogText();
  settings.unreadRule = m_model.UnreadRule();
  settings.lineTimeText = m_model.LineTimeText();
  // The document tells both panes, which repaint every row in the new colours.
  m_doc.ApplySettings(settings);
  return PropertyPage::OnApply();
}

void CPropertyColor::RepaintSample() { ::InvalidateRect(Item(IDC_COLOR_SAMPLE), nullptr, TRUE); }

INT_PTR CPropertyColor::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Returning TRUE tells the dialog that the item is drawn; other owner-drawn items and all other
  // messages go to the base page.
  if (msg == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (item.CtlID == IDC_COLOR_SAMPLE) {
      DrawSample(item);
      return TRUE;
    }
    if (item.CtlID >= IDC_COLOR_BUTTON0 && item.CtlID <= IDC_COLOR_BUTTON17) {
      DrawButton(item);
      return TRUE;
    }
  }
  return COptionPage::DialogProc(msg, wp, lp);
}

void CPropertyColor::DrawButton(const DRAWITEMSTRUCT& item) const {
  RECT r = item.rcItem;
  // The brush is made for each draw and deleted at once; the stock black brush is never deleted.
  HBRUSH fill = ::CreateSolidBrush(tarvo::kColorPalette[item.CtlID - IDC_COLOR_BUTTON0]);
  ::FillRect(item.hDC, &r, fill);
  ::DeleteObject(fill);
  auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  // A focused button gets a black frame and a focus rectangle; a pressed one gets a second frame
  // one pixel inside.
  if (item.itemState & ODS_FOCUS) {
    ::FrameRect(item.hDC, &r, black);
    ::DrawFocusRect(item.hDC, &r);
  }
  ::InflateRect(&r, -1, -1);
  if (item.itemState & ODS_SELECTED) ::FrameRect(item.hDC, &r, black);
}

void CPropertyColor::DrawSample(const DRAWITEMSTRUCT& item) const {
  const auto& colors = m_model.Colors();
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  // Around the lines the area shows the other lines' background, as the chat does.
  HBRUSH back = ::CreateSolidBrush(colors[tarvo::BackColorIndex(tarvo::LineKind::Other)]);
  ::FillRect(dc, &area, back);
  ::DeleteObject(back);
  // SaveDC and RestoreDC undo the font, colours, background mode and clip set below, so the
  // control's DC is left as it was given.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  // The chat font comes first, then the dialog's own font; with neither the DC's current font is
  // used.
  HFONT font = m_chatFont ? m_chatFont() : nullptr;
  if (!font) font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  if (font) ::SelectObject(dc, font);
  ::SetBkMode(dc, OPAQUE);
  int y = area.top;
  int x = area.left;
  auto draw = [&](std::string_view line) {
    std::wstring w = tarvo::win::ToWide(line);
    // TabbedTextOutW returns the drawn width in the low word and the height in the high word; y
    // moves down by the height and x goes back to the left edge.
    DWORD size = ::TabbedTextOutW(dc, x, y, w.c_str(), static_cast<int>(w.size()), 0, nullptr, 0);
    y += HIWORD(size);
    x = area.left;
  };
  // Each kind's sample lines are drawn in that kind's text and background colours, taken from the
  // model, not from the document.
  for (const tarvo::LineKindRow& kind : tarvo::kLineKinds) {
    if (kind.kind == tarvo::LineKind::Talk) {
      // The first line shows a time before it, as the chat does when it shows the times.
      const std::wstring time = L"12:34 ";
      ::SetTextColor(dc, m_model.LineTimeText());
      ::SetBkColor(dc, colors[tarvo::BackColorIndex(tarvo::LineKind::Other)]);
      // The time's width moves x right, so only the first Talk line starts after the time; draw
      // sets x back for the lines after it.
      x += LOWORD(
          ::TabbedTextOutW(dc, x, y, time.c_str(), static_cast<int>(time.size()), 0, nullptr, 0));
    }
    ::SetTextColor(dc, colors[tarvo::TextColorIndex(kind.kind)]);
    ::SetBkColor(dc, colors[tarvo::BackColorIndex(kind.kind)]);
    for (std::string_view line : kind.sample) draw(line);
  }
  // A watched talk line keeps its text colour on the watch background.
  ::SetTextColor(dc, colors[tarvo::TextColorIndex(tarvo::LineKind::Talk)]);
  ::SetBkColor(dc, m_model.WatchBack());
  draw(tarvo::ColorWatchSampleLine());
  ::RestoreDC(dc, saved);
}
