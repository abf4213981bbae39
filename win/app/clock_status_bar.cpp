#include "win/app/clock_status_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "res/resource.h"
#include "win/framework/text_convert.h"

namespace {
// Its ticks only repaint the clocks: a display timer, which brings no idle work.
constexpr UINT_PTR kClockTimer = tarvo::win::kDisplayTimerFirst;
constexpr UINT kClockPeriodMs = 100;
constexpr int kClockPane = 2;
constexpr int kElapsedPane = 3;
}  // namespace

CClockStatusBar::CClockStatusBar(const tarvo::IClock& clock)
    : m_localClock(clock), m_clock(clock.Now(), clock.SteadyMilliseconds()) {}

DWORD CClockStatusBar::CreationStyle(DWORD style) {
  // The bar never shows a size grip.
  return StatusBar::CreationStyle(style & ~static_cast<DWORD>(SBARS_SIZEGRIP));
}

bool CClockStatusBar::Create(tarvo::win::FrameWindow* frame, UINT id) {
  if (!StatusBar::Create(frame, id)) return false;
  if (!SetIndicators({0, ID_INDICATOR_TEMP_INPUT, 0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_KANA,
                      ID_INDICATOR_WATCH}))
    return false;
  SetPaneInfo(0, 0, kPaneNoBorders | kPaneStretch, 0);
  for (int i = 0; i < PaneCount(); ++i) {
    const Pane& p = GetPane(i);
    if (p.id == ID_INDICATOR_TEMP_INPUT || p.id == ID_INDICATOR_CAPS || p.id == ID_INDICATOR_KANA)
      SetPaneStyle(i, p.style | kPaneOwnerDraw);
    // Empty until there is a count to show.
    if (p.id == ID_INDICATOR_WATCH) {
      m_strWatchLabel = p.text;
      SetPaneStyle(i, p.style | kPaneDisabled);
    }
  }
  UpdateClocks();
  ::SetTimer(m_hWnd, kClockTimer, kClockPeriodMs, nullptr);
  return true;
}

int CClockStatusBar::CalcThickness(bool horizontal, int length) {
  return StatusBar::CalcThickness(horizontal, length) + Scaled(m_nBottomBorder);
}

void CClockStatusBar::ShowClockText(int pane, const std::string& sjis) {
  std::wstring text = tarvo::win::ToWide(sjis);
  const int width = TextWidth(text);
  // Measured and laid out again only when the width changes: the text changes every second.
  if (GetPane(pane).id != 0 || GetPane(pane).style != 0 || GetPane(pane).width != width)
    SetPaneInfo(pane, 0, 0, width);
  SetPaneText(pane, text, false);
}

void CClockStatusBar::ShowWatchCount(int count) {
  for (int i = 0; i < PaneCount(); ++i) {
    const Pane& p = GetPane(i);
    if (p.id != ID_INDICATOR_WATCH) continue;
    std::wstring text = m_strWatchLabel;
    if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos)
      text.replace(at, 2, std::to_wstring(count));
    // Shown at once, not only when the program is next idle; the pane keeps the room of the
    // longest count it showed.
    const unsigned style = count > 0 ? p.style & ~kPaneDisabled : p.style | kPaneDisabled;
    const int width = std::max(p.width, TextWidth(text));
    if (width != p.width || style != p.style) SetPaneInfo(i, p.id, style, width);
    SetPaneText(i, text, false);
  }
}

void CClockStatusBar::UpdateClocks() {
  tarvo::StatusClock::Update u =
      m_clock.Tick(m_localClock.Now(), m_localClock.SteadyMilliseconds());
  if (u.clock) ShowClockText(kClockPane, *u.clock);
  if (u.elapsed) ShowClockText(kElapsedPane, *u.elapsed);
  // Both panes change with the same second: painted together, at once.
  if (u.clock || u.elapsed) ::UpdateWindow(m_hWnd);
}

void CClockStatusBar::DrawPane(const DRAWITEMSTRUCT& dis) {
  const int i = static_cast<int>(dis.itemID);
  if (i < 0 || i >= PaneCount()) return;
  const Pane& p = GetPane(i);
  HDC dc = dis.hDC;
  HFONT font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  // An indicator that is off keeps its label, in grey.
  ::SetTextColor(dc, ::GetSysColor((p.style & kPaneDisabled) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  RECT rc = dis.rcItem;
  ::DrawTextW(dc, p.text.c_str(), static_cast<int>(p.text.size()), &rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (oldFont) ::SelectObject(dc, oldFont);
}

bool CClockStatusBar::OnReflectedMessage(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg != WM_DRAWITEM) return false;
  DrawPane(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  *result = TRUE;
  return true;
}

LRESULT CClockStatusBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      UpdateClocks();
      return 0;
    case WM_DESTROY:
      ::KillTimer(m_hWnd, kClockTimer);
      break;
    default:
      break;
  }
  return StatusBar::WindowProc(msg, wp, lp);
}
