// What the status bar tells a screen reader: its panes' texts, the ones it draws itself too.
// clang-format off
#include "win/framework/control_bar.h"
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <string>

namespace tarvo::win {

namespace {
// An indicator pane whose command is off shows no text (one the bar draws itself greys it).
bool IsOff(unsigned id, unsigned style) { return id != 0 && (style & StatusBar::kPaneDisabled); }
}  // namespace

std::wstring StatusBar::ShownText(int i) const {
  const Pane& p = m_arrPanes[static_cast<size_t>(i)];
  return p.style & kPaneOwnerDraw ? p.text : ReadText(i);
}

std::wstring StatusBar::ReadText(int i) const {
  const Pane& p = m_arrPanes[static_cast<size_t>(i)];
  return IsOff(p.id, p.style) ? std::wstring() : p.text;
}

bool StatusBar::AnswerTextQuestion(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const {
  if (msg != SB_GETTEXTW && msg != SB_GETTEXTA && msg != SB_GETTEXTLENGTHW &&
      msg != SB_GETTEXTLENGTHA)
    return false;
  const int i = static_cast<int>(LOWORD(wp));
  if (i < 0 || i >= PaneCount() || !(m_arrPanes[static_cast<size_t>(i)].style & kPaneOwnerDraw))
    return false;
  // Asked as the control answers for a pane of text: the length and how the pane is drawn,
  // never the owner-drawn flag, which would tell the asker there is no text to read.
  const WORD drawn =
      (m_arrPanes[static_cast<size_t>(i)].style & kPaneNoBorders) ? SBT_NOBORDERS : 0;
  const std::wstring text = ReadText(i);
  if (msg == SB_GETTEXTW || msg == SB_GETTEXTLENGTHW) {
    if (msg == SB_GETTEXTW && lp)
      std::char_traits<wchar_t>::copy(reinterpret_cast<wchar_t*>(lp), text.c_str(),
                                      text.size() + 1);
    *result = MAKELONG(static_cast<WORD>(text.size()), drawn);
    return true;
  }
  const int bytes = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
  if (msg == SB_GETTEXTA && lp) {
    char* out = reinterpret_cast<char*>(lp);
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out, bytes,
                          nullptr, nullptr);
    out[bytes] = '\0';
  }
  *result = MAKELONG(static_cast<WORD>(bytes), drawn);
  return true;
}

long StatusBar::Role() { return access_role::kStatusBar; }

int StatusBar::ChildCount() { return PaneCount(); }

std::wstring StatusBar::ChildName(int child) { return ShownText(child - 1); }

long StatusBar::ChildRole(int) { return access_role::kStaticText; }

long StatusBar::ChildState(int child) {
  const Pane& p = m_arrPanes[static_cast<size_t>(child - 1)];
  long state = access_state::kReadOnly;
  if (IsOff(p.id, p.style)) state |= access_state::kUnavailable;
  return state;
}

std::optional<RECT> StatusBar::ChildRect(int child) {
  RECT r{};
  if (!::SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(child - 1),
                      reinterpret_cast<LPARAM>(&r)))
    return std::nullopt;
  return r;
}

}  // namespace tarvo::win
