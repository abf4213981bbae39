/*
 * Manages a frame window's control bars, lays them out and routes its commands. Docked bars are
 * handed to LayoutBars in the order they were added, the client window gets the rectangle left
 * over, and floating bars live in FloatFrame popups owned by the frame. Commands from menus,
 * accelerators and buttons go through CommandRoute, and idle updates and opening popups ask the
 * same route for states. A floating popup posts WM_DOCKBAR to dock its bar, which DockControlBar
 * handles by moving the bar between parent windows. Every change to the bars ends in RecalcLayout.
 */
#include "win/framework/frame.h"

#include <commctrl.h>

#include <algorithm>

#include "core/frame/bar_state.h"
#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/framework_ids.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"

namespace tarvo::win {

namespace {
constexpr int kDockZone = 24;  // how near an edge a dragged bar must come to dock there (96 DPI)

// The text before the first line break of a command's string, shown in the message pane;
// CommandTip takes the text after it. For example, "Open a file\nOpen" gives "Open a file", and a
// string with no break is returned whole.
std::wstring PromptPart(const std::wstring& text) {
  size_t nl = text.find(L'\n');
  return nl == std::wstring::npos ? text : text.substr(0, nl);
}
}  // namespace

// The small window a floating bar lives in.
class FrameWindow::FloatFrame : public Window {
 public:
  FloatFrame(FrameWindow* frame, ControlBar* bar) : m_pFrame(frame), m_pBar(bar) {}
  ControlBar* Bar() const { return m_pBar; }

  // Sizes the popup so that its client area is exactly the bar's floating size at the frame's DPI,
  // plus the caption and borders. It is created with the frame's window as its owner.
  bool Create(const std::wstring& title, POINT pos) {
    SIZE s = m_pBar->CalcFloatingSize();
    RECT r{0, 0, s.cx, s.cy};
    AdjustRectForDpi(r, kStyle, false, kExStyle, m_pFrame->Dpi());
    RECT at{pos.x, pos.y, pos.x + Width(r), pos.y + Height(r)};
    return CreateEx(kExStyle, ControlBarClass(), title.c_str(), kStyle, at, m_pFrame->Hwnd(), 0);
  }

  // Resizes the popup and the bar together after the bar's size has changed, for example on a new
  // orientation or DPI. The popup keeps its position, and the bar is moved to the client origin at
  // its full floating size.
  void FitBar() {
    SIZE s = m_pBar->CalcFloatingSize();
    RECT r{0, 0, s.cx, s.cy};
    AdjustRectForDpi(r, kStyle, false, kExStyle, m_pFrame->Dpi());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, Width(r), Height(r),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(m_pBar->Hwnd(), nullptr, 0, 0, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      // Closing only hides the bar through the frame, so its shown flag and the layout stay in
      // step. Returning without Default leaves the popup window in place.
      case WM_CLOSE:
        m_pFrame->ShowControlBar(m_pBar, false);
        return 0;
      // Keeps the popup's screen position as the bar's floating point, which SaveBarState writes
      // and a later float reuses.
      case WM_MOVE: {
        RECT r = WindowRectIn(m_hWnd, nullptr);
        m_pBar->m_ptFloat = POINT{r.left, r.top};
        break;
      }
      case WM_EXITSIZEMOVE: {
        // Moved by its caption near an edge of the frame: dock there.
        POINT pt{};
        ::GetCursorPos(&pt);
        // The dock is posted rather than done here: DockControlBar erases this FloatFrame from the
        // frame's list, which must not happen while this object's window procedure is still
        // running.
        const DockSide side = m_pFrame->DropSide(*m_pBar, pt);
        if (side != DockSide::kFloat)
          ::PostMessageW(m_pFrame->Hwnd(), WM_DOCKBAR, reinterpret_cast<WPARAM>(m_pBar),
                         static_cast<LPARAM>(side));
        break;
      }
      case WM_NCLBUTTONDBLCLK:
        // Double-clicking the caption docks the bar back on the side it was last docked on. It is
        // posted for the same reason as above.
        if (wp == HTCAPTION) {
          ::PostMessageW(m_pFrame->Hwnd(), WM_DOCKBAR, reinterpret_cast<WPARAM>(m_pBar),
                         static_cast<LPARAM>(m_pBar->m_lastDocked));
          return 0;
        }
        break;
      case WM_MOUSEACTIVATE:
        // Clicking a button must not take the activation away from the main window.
        if (LOWORD(lp) == HTCLIENT) return MA_NOACTIVATE;
        break;
      default:
        break;
    }
    return Default(msg, wp, lp);
  }

 private:
  static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
  FrameWindow* m_pFrame;
  ControlBar* m_pBar;
};

FrameWindow::FrameWindow(const IStringTable& strings) : m_strings(strings) {}
FrameWindow::~FrameWindow() = default;

// The menu and the accelerators come from the same resource id. `this` is passed as the creation
// parameter.
bool FrameWindow::LoadFrame(UINT resourceId, const wchar_t* className, const std::wstring& title,
                            DWORD style) {
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HMENU menu = ::LoadMenuW(inst, MAKEINTRESOURCEW(resourceId));
  m_hAccel = ::LoadAcceleratorsW(inst, MAKEINTRESOURCEW(resourceId));
  HWND hwnd = ::CreateWindowExW(0, className, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, inst, this);
  if (!hwnd) {
    // When creation fails, the menu is not attached to any window, so it is destroyed here.
    if (menu) ::DestroyMenu(menu);
    return false;
  }
  return true;
}

void FrameWindow::ActivateFrame(int showCmd) {
  ::ShowWindow(m_hWnd, showCmd);
  ::UpdateWindow(m_hWnd);
}

void FrameWindow::PlaceWindow(WINDOWPLACEMENT placement) {
  // SetWindowPlacement expects `length` to be the structure's size, so it is set whatever the
  // stored copy held.
  placement.length = sizeof(placement);
  // The flag is true only during the call, so a WM_DPICHANGED sent synchronously from inside it
  // sees true.
  m_bPlacing = true;
  ::SetWindowPlacement(m_hWnd, &placement);
  m_bPlacing = false;
}

// The order matters: parts, then bars, then floating popups refit to their bars' new sizes, then
// the frame's own rectangle. The layout comes last because it reads the bars' new thicknesses.
void FrameWindow::OnDpiChanged(int dpi, const RECT* suggested) {
  m_nDpi = dpi;
  for (FramePart* p : m_arrParts) p->SetDpi(dpi);
  for (ControlBar* b : m_arrBars) b->OnDpiChanged(dpi);
  for (auto& f : m_arrFloats) f->FitBar();
  // Skipped while placing, so that a stored placement keeps its pixel size.
  if (suggested && !m_bPlacing)
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, Width(*suggested),
                   Height(*suggested), SWP_NOZORDER | SWP_NOACTIVATE);
  RecalcLayout();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// At 144 DPI the 24-pixel zone becomes 36, so a point within 36 pixels of an edge of the client
// area names that edge. That edge is returned only when both the bar's mask and the frame's mask
// allow it.
DockSide FrameWindow::DropSide(const ControlBar& bar, POINT screenPt) const {
  const RECT c = ClientOnScreen();
  const DockSide side = DockSideAt(Rect{c.left, c.top, c.right, c.bottom}, screenPt.x, screenPt.y,
                                   Scaled(kDockZone, m_nDpi));
  if (side == DockSide::kFloat) return side;
  const unsigned allowed = bar.DockSides() & m_nDockSides;
  // Bit n of each mask stands for the DockSide whose value is n.
  return (allowed & (1u << static_cast<unsigned>(side))) ? side : DockSide::kFloat;
}

// The client rectangle in screen coordinates: MapWindowPoints converts the RECT's two corners as
// two POINTs.
RECT FrameWindow::ClientOnScreen() const {
  RECT r = ClientRect(m_hWnd);
  ::MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void FrameWindow::RecalcLayout() {
  // Nothing is laid out before the window exists or while it is minimized.
  if (!m_hWnd || ::IsIconic(m_hWnd)) return;
  RECT rc = ClientRect(m_hWnd);
  Rect client{rc.left, rc.top, rc.right, rc.bottom};
  std::vector<BarRequest> req;
  for (ControlBar* b : m_arrBars) {
    BarRequest r;
    r.side = b->Side();
    r.visible = b->IsShown();
    bool horizontal = r.side == DockSide::kTop || r.side == DockSide::kBottom;
    // Hidden and floating bars still get a request, with no thickness, so the returned rectangles
    // match m_arrBars index for index.
    if (r.visible && r.side != DockSide::kFloat)
      r.thickness = b->CalcThickness(horizontal, horizontal ? client.Width() : client.Height());
    req.push_back(r);
  }
  Rect rest;
  std::vector<Rect> rects = LayoutBars(client, req, &rest);
  for (size_t i = 0; i < m_arrBars.size(); ++i) {
    ControlBar* b = m_arrBars[i];
    if (b->Side() == DockSide::kFloat || !b->IsShown()) continue;
    const Rect& r = rects[i];
    ::SetWindowPos(b->Hwnd(), nullptr, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The client window takes the rectangle left over by the bars.
  if (m_hClient)
    ::SetWindowPos(m_hClient, nullptr, rest.left, rest.top, rest.Width(), rest.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrameWindow::AddBar(ControlBar* bar) {
  // Adding the same bar twice keeps one entry, but still lays out again.
  if (std::find(m_arrBars.begin(), m_arrBars.end(), bar) == m_arrBars.end())
    m_arrBars.push_back(bar);
  RecalcLayout();
}

ControlBar* FrameWindow::BarById(UINT id) const {
  // The first bar with the id wins. Bar ids are also the commands that toggle the bars, as
  // OnCommand shows.
  for (ControlBar* b : m_arrBars)
    if (b->BarId() == id) return b;
  return nullptr;
}

FrameWindow::FloatFrame* FrameWindow::FloatFrameOf(ControlBar* bar) {
  for (auto& f : m_arrFloats)
    if (f->Bar() == bar) return f.get();
  return nullptr;
}

void FrameWindow::ShowControlBar(ControlBar* bar, bool show) {
  // The flag is set first because RecalcLayout reads it. A floating bar is shown or hidden through
  // its popup, and SW_SHOWNA leaves the activation where it is.
  bar->m_bShown = show;
  if (FloatFrame* f = FloatFrameOf(bar))
    ::ShowWindow(f->Hwnd(), show ? SW_SHOWNA : SW_HIDE);
  else
    ::ShowWindow(bar->Hwnd(), show ? SW_SHOWNA : SW_HIDE);
  RecalcLayout();
}

void FrameWindow::DockControlBar(ControlBar* bar, DockSide side, POINT floatPos) {
  if (side == DockSide::kFloat) {
    // With no position given (x is CW_USEDEFAULT), the bar's last floating point is used. If that
    // is unset too, the position is 40 pixels in from the top left of the frame's client area on
    // screen.
    if (floatPos.x == CW_USEDEFAULT) floatPos = bar->m_ptFloat;
    if (floatPos.x == CW_USEDEFAULT) {
      RECT c = ClientOnScreen();
      floatPos = POINT{c.left + 40, c.top + 40};
    }
    FloatFrame* f = FloatFrameOf(bar);
    if (!f) {
      auto made = std::make_unique<FloatFrame>(this, bar);
      // The popup is kept only once its window exists. On failure the bar stays where it was and
      // nothing is laid out.
      if (!made->Create(MenuItemLabel(bar->BarId()), floatPos)) return;
      f = made.get();
      m_arrFloats.push_back(std::move(made));
    }
    ::SetParent(bar->Hwnd(), f->Hwnd());
    bar->m_side = DockSide::kFloat;
    // A floating bar is laid out horizontally, and FitBar then measures it in that orientation.
    bar->OnOrientation(true);
    f->FitBar();
    ::SetWindowPos(f->Hwnd(), nullptr, floatPos.x, floatPos.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->m_ptFloat = floatPos;
    ::ShowWindow(bar->Hwnd(), SW_SHOWNA);
    ::ShowWindow(f->Hwnd(), bar->IsShown() ? SW_SHOWNA : SW_HIDE);
  } else {
    // Docking reparents the bar into the frame and drops its popup entry.
    if (FloatFrame* f = FloatFrameOf(bar)) {
      ::SetParent(bar->Hwnd(), m_hWnd);
      m_arrFloats.erase(std::remove_if(m_arrFloats.begin(), m_arrFloats.end(),
                                       [f](const auto& p) { return p.get() == f; }),
                        m_arrFloats.end());
    }
    bar->m_side = side;
    // This is the side a caption double-click on the floating popup returns the bar to.
    bar->m_lastDocked = side;
    bar->OnOrientation(side == DockSide::kTop || side == DockSide::kBottom);
    ::ShowWindow(bar->Hwnd(), bar->IsShown() ? SW_SHOWNA : SW_HIDE);
  }
  RecalcLayout();
}

void FrameWindow::SaveBarState(IProfile& profile, const std::string& name) const {
  BarState state;
  for (ControlBar* b : m_arrBars) {
    // Only bars that remember their state are written, and a floating point still at CW_USEDEFAULT
    // is left out of the entry.
    if (!b->RemembersState()) continue;
    BarEntry e;
    e.barId = static_cast<int>(b->BarId());
    e.visible = b->IsShown();
    e.docking = static_cast<int>(b->Side());
    e.lastDocked = static_cast<int>(b->m_lastDocked);
    if (b->m_ptFloat.x != CW_USEDEFAULT) e.floatPos = Point{b->m_ptFloat.x, b->m_ptFloat.y};
    state.bars.push_back(e);
  }
  state.Save(profile, name);
}

void FrameWindow::LoadBarState(const IProfile& profile, const std::string& name) {
  const BarState state = BarState::Load(profile, name);
  // The rectangle of the virtual screen, spanning all monitors, is passed to DecideBar with each
  // stored entry and the bar's current sides.
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const Rect screen{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  for (const BarEntry& stored : state.bars) {
    ControlBar* b = BarById(static_cast<UINT>(stored.barId));
    if (!b || !b->RemembersState()) continue;
    const BarDecision d =
        DecideBar(stored, BarNow{b->Side(), b->m_lastDocked, b->DockSides()}, screen);
    b->m_lastDocked = d.lastDocked;
    b->m_ptFloat =
        d.floatPos ? POINT{d.floatPos->x, d.floatPos->y} : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    b->m_bShown = d.visible;
    // DockControlBar reads m_ptFloat when it floats the bar, so the floating point is set first.
    // ShowControlBar then applies the decided visibility to the bar or to its popup.
    if (d.dock) DockControlBar(b, d.side, b->m_ptFloat);
    ShowControlBar(b, b->m_bShown);
  }
  RecalcLayout();
}

void FrameWindow::SetMessageText(const std::wstring& text) {
  // The message pane is the status bar's first pane. With no status bar or no panes, the text is
  // dropped and an empty string is read back.
  auto* status = dynamic_cast<StatusBar*>(BarById(ID_VIEW_STATUS_BAR));
  if (status && status->PaneCount() > 0) status->SetPaneText(0, text);
}

std::wstring FrameWindow::MessageText() const {
  auto* status = dynamic_cast<StatusBar*>(BarById(ID_VIEW_STATUS_BAR));
  return status && status->PaneCount() > 0 ? status->GetPane(0).text : std::wstring();
}

void FrameWindow::SetMessageTextSjis(const std::string& sjis) { SetMessageText(ToWide(sjis)); }

void FrameWindow::SetMessageTextId(unsigned stringId) {
  SetMessageText(ToWide(m_strings.Load(stringId)));
}

void FrameWindow::ShowPrompt(UINT commandId) {
  SetMessageText(PromptPart(ToWide(m_strings.Load(commandId))));
}

void FrameWindow::SetIdleMessage() { SetMessageTextId(IDS_IDLE_MESSAGE); }

// Returns the text after the first line break. With no break, the whole string serves as both
// prompt and tip.
std::wstring FrameWindow::CommandTip(UINT commandId) const {
  std::wstring text = ToWide(m_strings.Load(commandId));
  size_t nl = text.find(L'\n');
  return nl == std::wstring::npos ? text : text.substr(nl + 1);
}

// For example, "&Tool Bar\tCtrl+T" becomes "Tool Bar", and "Tool Bar(&T)" loses "(&T)" and
// everything after it. Any remaining ampersands are removed. The result is empty when there is no
// menu or no such item, and at most 255 characters are read.
std::wstring FrameWindow::MenuItemLabel(UINT commandId) const {
  wchar_t buf[256] = {};
  HMENU menu = m_hWnd ? ::GetMenu(m_hWnd) : nullptr;
  if (!menu || ::GetMenuStringW(menu, commandId, buf, 255, MF_BYCOMMAND) <= 0) return L"";
  std::wstring s = buf;
  size_t tab = s.find(L'\t');
  if (tab != std::wstring::npos) s.erase(tab);
  size_t paren = s.find(L"(&");
  if (paren != std::wstring::npos) s.erase(paren);
  s.erase(std::remove(s.begin(), s.end(), L'&'), s.end());
  return s;
}

std::vector<CommandTarget*> FrameWindow::CommandRoute() {
  // The route is built again on each call because it depends on where the focus is at that moment.
  const HWND focus = ::GetFocus();
  auto focused = [focus](const Window& w) {
    // A part's window counts as focused when it holds the focus itself or is an ancestor of the
    // focus window. A window without a handle, or no focus at all, counts as not focused.
    return w.Hwnd() && focus && (focus == w.Hwnd() || ::IsChild(w.Hwnd(), focus));
  };
  std::vector<CommandTarget*> route;
  for (FramePart* p : m_arrParts)
    if (p->CommandFocus() && focused(*p->CommandFocus())) route.push_back(p->Commands());
  route.push_back(this);
  for (FramePart* p : m_arrParts)
    if (!p->CommandFocus()) route.push_back(p->Commands());
  for (FramePart* p : m_arrParts)
    if (p->CommandFocus() && !focused(*p->CommandFocus())) route.push_back(p->Commands());
  // A part without commands leaves a gap, which the route does without.
  route.erase(std::remove(route.begin(), route.end(), nullptr), route.end());
  return route;
}

bool FrameWindow::ExecuteCommand(UINT id) { return RouteCommand(CommandRoute(), id); }

bool FrameWindow::OnCommand(UINT id) {
  // Exit is posted as WM_CLOSE, so the normal close path runs after this command returns.
  if (id == ID_APP_EXIT) {
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return true;
  }
  if (ControlBar* b = BarById(id)) {
    // A bar's id toggles that bar.
    ShowControlBar(b, !b->IsShown());
    return true;
  }
  return m_commands.OnCommand(id);
}

bool FrameWindow::OnUpdateCommand(UINT id, CommandState& st) {
  switch (id) {
    // Exit is answered with the state left as given.
    case ID_APP_EXIT:
      return true;
    case ID_INDICATOR_CAPS:
      // The low bit of GetKeyState is the key's toggle state, so each lock indicator is enabled
      // while its lock is on.
      st.enabled = (::GetKeyState(VK_CAPITAL) & 1) != 0;
      return true;
    case ID_INDICATOR_NUM:
      st.enabled = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
      return true;
    case ID_INDICATOR_SCRL:
      st.enabled = (::GetKeyState(VK_SCROLL) & 1) != 0;
      return true;
    case ID_INDICATOR_KANA:
      st.enabled = (::GetKeyState(VK_KANA) & 1) != 0;
      return true;
    default:
      break;
  }
  if (ControlBar* b = BarById(id)) {
    st.checked = b->IsShown();
    return true;
  }
  return m_commands.OnUpdateCommand(id, st);
}

bool FrameWindow::OwnsMessage(const MSG& msg) const {
  // GA_ROOT gives the top-level window. A dialog the frame owns is its own root, so its messages
  // are not the frame's.
  return msg.hwnd && ::GetAncestor(msg.hwnd, GA_ROOT) == m_hWnd;
}

bool FrameWindow::PreTranslateMessage(MSG& msg) {
  // The keys of a dialog the frame owns are the dialog's.
  if (!OwnsMessage(msg)) return false;
  // Only keyboard messages are tried as accelerators, and one that translates is consumed.
  if (m_hAccel && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
    return ::TranslateAcceleratorW(m_hWnd, m_hAccel, &msg) != 0;
  return false;
}

void FrameWindow::OnIdleUpdate() {
  // The route is built once and shared by every shown bar in this pass.
  std::vector<CommandTarget*> route = CommandRoute();
  for (ControlBar* b : m_arrBars) {
    // A state may ask the system something that handles messages sent meanwhile (the clipboard
    // does), among them the end of the session: once the window is gone, nothing is left to
    // update, and the loop must get to its end.
    if (!m_hWnd) return;
    if (b->IsShown()) b->UpdateCommandStates(route);
  }
}

LRESULT FrameWindow::OnCommandMessage(WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  // A control's WM_COMMAND, whose lParam is its window, is reflected to the control first. When
  // the control handles it, its result is returned.
  if (lp != 0 && Window::ReflectToChild(WM_COMMAND, wp, lp, &r)) return r;
  UINT code = HIWORD(wp);
  // Menus, accelerators and buttons (a click is code 0) carry commands; other notifications of
  // controls do not.
  if (code == 0 || code == 1) ExecuteCommand(LOWORD(wp));
  return 0;
}

void FrameWindow::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  // A flags value of 0xFFFF with no menu means the menu has closed.
  if (flags == 0xFFFF && !menu) {
    m_bMenuOpen = false;
    SetIdleMessage();
    return;
  }
  m_bMenuOpen = true;
  // Popups and separators have no prompt, so the pane is cleared.
  if (flags & (MF_POPUP | MF_SEPARATOR)) {
    SetMessageText(L"");
    return;
  }
  if (flags & MF_SYSMENU) {
    // SC_ values step by 16 from SC_SIZE and the low four bits are masked off, so SC_SIZE gives
    // IDS_SC_FIRST and SC_MOVE (SC_SIZE + 16) gives IDS_SC_FIRST + 1. Items below SC_SIZE leave
    // the pane as it is.
    if (item >= SC_SIZE) ShowPrompt(IDS_SC_FIRST + ((item & 0xFFF0) - SC_SIZE) / 16);
    return;
  }
  ShowPrompt(item);
}

void FrameWindow::OnInitMenuPopup(HMENU menu, bool systemMenu) {
  // Each popup gets its states from the current route as it opens; the system menu's items are not
  // updated.
  if (!systemMenu) UpdateMenuStates(menu, CommandRoute());
}

void FrameWindow::OnSetFocus() {
  // The focus passes to the active view when it exists and is visible, else to the client window.
  // With neither, the frame keeps it.
  if (m_pActiveView && m_pActiveView->Hwnd() && ::IsWindowVisible(m_pActiveView->Hwnd()))
    ::SetFocus(m_pActiveView->Hwnd());
  else if (m_hClient)
    ::SetFocus(m_hClient);
}

// The floating popups are released with the frame's last message.
void FrameWindow::OnFinalMessage() { m_arrFloats.clear(); }

LRESULT FrameWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      // The DPI is read as the window is created, so bars and parts made afterwards start at its
      // scale.
      m_nDpi = DpiOf(m_hWnd);
      break;
    case WM_DPICHANGED:
      OnDpiChanged(DpiOfDpiChanged(wp), &SuggestedRectOf(lp));
      return 0;
    case WM_SIZE:
      // A minimized frame is not laid out.
      if (wp != SIZE_MINIMIZED) RecalcLayout();
      return 0;
    case WM_COMMAND:
      return OnCommandMessage(wp, lp);
    case WM_NOTIFY:
    // Notifications and owner drawing are reflected to the child control first, and go to Default
    // when it does not handle them.
    case WM_DRAWITEM: {
      LRESULT r = 0;
      if (Window::ReflectToChild(msg, wp, lp, &r)) return r;
      break;
    }
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wp), HIWORD(lp) != 0);
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wp), HIWORD(wp), reinterpret_cast<HMENU>(lp));
      return 0;
    case WM_EXITMENULOOP:
      // Closing a menu restores the idle text, and Default still runs.
      SetIdleMessage();
      break;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_DOCKBAR: {
      auto* bar = reinterpret_cast<ControlBar*>(wp);
      // A posted bar pointer is acted on only if it is still one of the frame's bars when the
      // message arrives.
      if (std::find(m_arrBars.begin(), m_arrBars.end(), bar) != m_arrBars.end())
        DockControlBar(bar, static_cast<DockSide>(lp));
      return 0;
    }
    case WM_DESTROY:
      if (m_bQuitOnDestroy) ::PostQuitMessage(0);
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}

}  // namespace tarvo::win
