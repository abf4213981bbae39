/*
 * Provides the bars that sit along the edges of a frame window. ControlBar is the shared base: it
 * draws etched top and bottom borders and passes WM_COMMAND on to the frame. ToolBar reads a tool
 * bar resource, puts a common toolbar control inside its own window, picks the image strip for its
 * DPI and lets the user drag it to another side or into a floating window, drawing an inverted
 * outline while the drag lasts. StatusBar and DialogBar wrap a status control with panes and a
 * dialog template. The frame lays each bar out with CalcThickness or CalcFloatingSize and
 * refreshes it with UpdateCommandStates.
 */
#include "win/framework/control_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "core/text/string_table.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"

namespace tarvo::win {

namespace {
// At 96 DPI; each scaled to the bar's DPI.
constexpr int kGrip = 9;       // gripper strip of a docked tool bar
constexpr int kPad = 2;        // blank around the buttons
constexpr int kDragFrame = 3;  // thickness of the outline shown while dragging
constexpr int kSeparator = 6;  // width of a separator between buttons

// A horizontal etched line `line` pixels per half: the shadow above, the light below.
void DrawEtchedLine(HDC dc, int left, int top, int right, int line) {
  // The shadow covers rows top to top+line and the light covers the next `line` rows, so each
  // border is 2*line tall, which is what BorderThickness counts for each side.
  RECT shadow{left, top, right, top + line};
  ::FillRect(dc, &shadow, ::GetSysColorBrush(COLOR_BTNSHADOW));
  RECT light{left, top + line, right, top + 2 * line};
  ::FillRect(dc, &light, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

// Drawn twice, the outline disappears again: inverting is its own undo.
void InvertOutline(const RECT& o, int thickness) {
  // The outline is drawn on the screen DC, so it can extend outside the frame, as it does for a
  // floating position. The top and bottom strips span the full width, and the side strips leave
  // out the corners those strips already cover. Inverting a corner pixel twice would undo it.
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(GRAY_BRUSH));
  ::PatBlt(dc, o.left, o.top, Width(o), thickness, PATINVERT);
  ::PatBlt(dc, o.left, o.bottom - thickness, Width(o), thickness, PATINVERT);
  ::PatBlt(dc, o.left, o.top + thickness, thickness, Height(o) - 2 * thickness, PATINVERT);
  ::PatBlt(dc, o.right - thickness, o.top + thickness, thickness, Height(o) - 2 * thickness,
           PATINVERT);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
}

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the initial focus. Every other
// message returns FALSE and gets the default dialog handling.
INT_PTR CALLBACK DialogBarProc(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}
}  // namespace

// The class is registered lazily, the first time it is asked for. If registration fails,
// `registered` stays false and the next call tries again. CS_DBLCLKS lets the bar receive double
// clicks.
const wchar_t* ControlBarClass() {
  static const wchar_t kName[] = L"TarvoControlBar";
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc = Window::PlainWindowClass(kName);
    wc.style = CS_DBLCLKS;
    registered = Window::RegisterWindowClass(wc);
  }
  return kName;
}

// ---------------------------------------------------------------------------------------------
// ControlBar

int ControlBar::BorderThickness() const {
  const int line = 2 * tarvo::LineWidthForDpi(m_nDpi);
  return ((m_nBorders & kBorderTop) ? line : 0) + ((m_nBorders & kBorderBottom) ? line : 0);
}

void ControlBar::PaintBorders(HDC dc) {
  RECT rc = ClientRect(m_hWnd);
  const int line = tarvo::LineWidthForDpi(m_nDpi);
  if (m_nBorders & kBorderTop) DrawEtchedLine(dc, rc.left, 0, rc.right, line);
  // The bottom line starts 2*line above the bottom so that both of its halves stay inside the
  // client area.
  if (m_nBorders & kBorderBottom) DrawEtchedLine(dc, rc.left, rc.bottom - 2 * line, rc.right, line);
}

LRESULT ControlBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Buttons and controls of a bar give commands to the frame, wherever the bar is.
      if (m_pFrame && m_pFrame->Hwnd()) return ::SendMessageW(m_pFrame->Hwnd(), msg, wp, lp);
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// ToolBar

namespace {
// The tool bar resource: version 1, image width, image height, item count, then the items, each
// a 16-bit word.
constexpr WORD kToolBarResourceType = 241;

struct ToolBarResource {
  SIZE image{};
  std::vector<UINT> buttons;
};

// SizeofResource gives bytes, so `size` counts 16-bit words. The resource is refused unless it has
// the four header words, version 1, and at least as many words after the header as the item count
// says. For example, a 10-word resource can hold up to 6 items, and a count of 7 fails.
bool LoadToolBarResource(UINT resourceId, ToolBarResource& out) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found =
      ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(kToolBarResourceType));
  if (!found) return false;
  HGLOBAL loaded = ::LoadResource(module, found);
  const auto* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
  const DWORD size = ::SizeofResource(module, found) / sizeof(WORD);
  if (!words || size < 4 || words[0] != 1 || size - 4 < words[3]) return false;
  // This is the image size at 100 percent; MakeButtons scales it to the chosen strip.
  out.image = SIZE{words[1], words[2]};
  out.buttons.assign(words + 4, words + 4 + words[3]);
  return true;
}
}  // namespace

// The resource and at least one strip must be present first, because MakeButtons reads
// strips.front(). The bar window must exist before MakeButtons because it is the toolbar control's
// parent. The bar is handed to the frame only after its buttons are laid out horizontally.
bool ToolBar::Create(FrameWindow* frame, UINT id, UINT resourceId, std::vector<ImageStrip> strips) {
  ToolBarResource res;
  if (!LoadToolBarResource(resourceId, res) || strips.empty()) return false;
  m_pFrame = frame;
  m_nId = id;
  m_nDpi = frame->Dpi();
  m_arrButtons = res.buttons;
  m_sizeImage100 = res.image;
  m_arrStrips = std::move(strips);
  RECT zero{0, 0, 0, 0};
  if (!CreateEx(0, ControlBarClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, zero,
                frame->Hwnd(), id))
    return false;
  if (!MakeButtons()) return false;
  m_nDockSides = kDockAny;
  OnOrientation(true);
  frame->AddBar(this);
  return true;
}

bool ToolBar::MakeButtons() {
  // Each call builds a new control, so a DPI change can rebuild it with a different strip and
  // image size.
  if (m_hToolbar) ::DestroyWindow(m_hToolbar);
  // CCS_NORESIZE and CCS_NOPARENTALIGN keep the control at the place and size it is given. The 100
  // by 30 size is temporary until OnOrientation sets the real extent.
  m_hToolbar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                 WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                     CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                                 Scaled(kGrip + kPad), Scaled(kPad), 100, 30, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(m_nId)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (!m_hToolbar) return false;
  // The strip drawn for this scaling, at its own size.
  std::vector<int> percents;
  for (const ImageStrip& strip : m_arrStrips) percents.push_back(strip.percent);
  // If more than one strip has the chosen percent, the last of them is used. If none has it, the
  // first strip is used.
  const int percent = tarvo::ImageScalePercent(m_nDpi, percents);
  UINT bitmapId = m_arrStrips.front().bitmapId;
  for (const ImageStrip& strip : m_arrStrips)
    if (strip.percent == percent) bitmapId = strip.bitmapId;
  const SIZE image{tarvo::ScaleByPercent(m_sizeImage100.cx, percent),
                   tarvo::ScaleByPercent(m_sizeImage100.cy, percent)};
  const std::vector<UINT>& buttons = m_arrButtons;
  ::SendMessageW(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(m_hToolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
  // Separators (id 0) have no image, so the bitmap holds one image for each nonzero id.
  // `image_index` advances only for buttons, so the indexes match the images.
  int images = static_cast<int>(
      std::count_if(buttons.begin(), buttons.end(), [](UINT b) { return b != 0; }));
  TBADDBITMAP ab{::GetModuleHandleW(nullptr), bitmapId};
  if (::SendMessageW(m_hToolbar, TB_ADDBITMAP, static_cast<WPARAM>(images),
                     reinterpret_cast<LPARAM>(&ab)) < 0)
    return false;
  std::vector<TBBUTTON> tb;
  int image_index = 0;
  for (UINT cmd : buttons) {
    TBBUTTON b{};
    if (cmd == 0) {
      b.fsStyle = BTNS_SEP;
      // For a separator the toolbar control reads iBitmap as its width in pixels, not as an image
      // index.
      b.iBitmap = Scaled(kSeparator);
    } else {
      b.iBitmap = image_index++;
      b.idCommand = static_cast<int>(cmd);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = BTNS_BUTTON;
    }
    tb.push_back(b);
  }
  // TB_ADDBUTTONSW returns FALSE when the buttons could not be added.
  if (!::SendMessageW(m_hToolbar, TB_ADDBUTTONSW, tb.size(), reinterpret_cast<LPARAM>(tb.data())))
    return false;
  // Every button as enabled and not checked: the idle update sets each one as it is.
  m_arrShown.assign(buttons.size(), CommandState{});
  return true;
}

// The buttons are rebuilt at the new DPI and then laid out again. A floating bar is laid out in a
// row, the same as one docked at the top or bottom.
void ToolBar::OnDpiChanged(int dpi) {
  ControlBar::OnDpiChanged(dpi);
  if (!m_hWnd || !MakeButtons()) return;
  OnOrientation(Horizontal() || m_side == DockSide::kFloat);
}

// The extent is the largest right and bottom edge of all item rectangles in the control's
// coordinates, which is the size the buttons need. It is 0 by 0 when there are no buttons.
SIZE ToolBar::ButtonsExtent() const {
  SIZE s{0, 0};
  int n = static_cast<int>(::SendMessageW(m_hToolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    RECT r{};
    if (::SendMessageW(m_hToolbar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&r))) {
      s.cx = std::max<LONG>(s.cx, r.right);
      s.cy = std::max<LONG>(s.cy, r.bottom);
    }
  }
  return s;
}

void ToolBar::OnOrientation(bool horizontal) {
  // Lying along a side, every button starts a new row, so the bar runs top to bottom.
  int n = static_cast<int>(::SendMessageW(m_hToolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    if (!::SendMessageW(m_hToolbar, TB_GETBUTTON, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&b)))
      continue;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STATE | TBIF_BYINDEX;
    // Only TBSTATE_WRAP changes: it is cleared for a row and set for a column. Enable and check
    // bits stay as they are.
    info.fsState =
        static_cast<BYTE>(horizontal ? (b.fsState & ~TBSTATE_WRAP) : (b.fsState | TBSTATE_WRAP));
    ::SendMessageW(m_hToolbar, TB_SETBUTTONINFOW, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(&info));
  }
  SIZE ext = ButtonsExtent();
  bool docked = m_side != DockSide::kFloat;
  // When docked, the gripper room goes on the left of a horizontal bar and on top of a vertical
  // one. A floating bar has no gripper, so it gets only the pad.
  int x = Scaled(docked && horizontal ? kGrip + kPad : kPad);
  int y = Scaled(docked && !horizontal ? kGrip + kPad : kPad);
  ::SetWindowPos(m_hToolbar, nullptr, x, y, ext.cx, ext.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// This is the size across the docking edge: the button height for a horizontal bar and the button
// width for a vertical one, plus a pad on each side. It depends on the current button layout.
int ToolBar::CalcThickness(bool horizontal, int) {
  SIZE ext = ButtonsExtent();
  return (horizontal ? ext.cy : ext.cx) + 2 * Scaled(kPad);
}

SIZE ToolBar::CalcFloatingSize() {
  SIZE ext = ButtonsExtent();
  return SIZE{ext.cx + 2 * Scaled(kPad), ext.cy + 2 * Scaled(kPad)};
}

void ToolBar::UpdateCommandStates(const std::vector<CommandTarget*>& route) {
  for (size_t i = 0; i < m_arrButtons.size(); ++i) {
    // Gone while a state was asked for (see FrameWindow::OnIdleUpdate).
    if (!m_hWnd) return;
    UINT id = m_arrButtons[i];
    if (id == 0) continue;
    CommandState st = QueryCommandState(route, id);
    // m_arrShown runs parallel to m_arrButtons. Comparing against it means an unchanged button
    // costs no message to the control.
    CommandState& shown = m_arrShown[i];
    if (st.enabled != shown.enabled)
      ::SendMessageW(m_hToolbar, TB_ENABLEBUTTON, id, MAKELPARAM(st.enabled ? TRUE : FALSE, 0));
    if (st.checked != shown.checked)
      ::SendMessageW(m_hToolbar, TB_CHECKBUTTON, id, MAKELPARAM(st.checked ? TRUE : FALSE, 0));
    shown = st;
  }
}

LRESULT ToolBar::OnNotify(NMHDR* hdr) {
  switch (hdr->code) {
    case TTN_GETDISPINFOW: {
      auto* di = reinterpret_cast<NMTTDISPINFOW*>(hdr);
      static std::wstring tip;  // the tool tip reads the text after we return
      // For a toolbar button's tip, idFrom is the button's command id.
      tip = m_pFrame->CommandTip(static_cast<UINT>(hdr->idFrom));
      di->lpszText = tip.data();
      di->hinst = nullptr;
      return 0;
    }
    case TBN_HOTITEMCHANGE: {
      auto* hot = reinterpret_cast<NMTBHOTITEM*>(hdr);
      // Leaving the buttons brings back the idle message. Moving onto a button shows the prompt
      // for its command id.
      if (hot->dwFlags & HICF_LEAVING)
        m_pFrame->SetIdleMessage();
      else
        m_pFrame->ShowPrompt(static_cast<UINT>(hot->idNew));
      return 0;
    }
    default:
      return 0;
  }
}

void ToolBar::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (m_side != DockSide::kFloat) {
    RECT rc = ClientRect(m_hWnd);
    // Two raised ridges: the handle by which the bar is dragged.
    const int at = Scaled(2), step = Scaled(3), inset = Scaled(3);
    for (int k = 0; k < 2; ++k) {
      RECT g = Horizontal() ? RECT{at + step * k, inset, at + step * (k + 1), rc.bottom - inset}
                            : RECT{inset, at + step * k, rc.right - inset, at + step * (k + 1)};
      ::DrawEdge(dc, &g, BDR_RAISEDINNER, BF_RECT);
    }
  }
  ::EndPaint(m_hWnd, &ps);
}

void ToolBar::OnSize() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }

void ToolBar::OnLButtonDown(POINT pt) {
  // A floating bar starts no drag from its client area.
  if (m_side == DockSide::kFloat) return;
  m_bDragging = true;
  // The grab point in client coordinates keeps the pointer at the same offset from the bar's
  // corner, both in the outline and where the bar finally lands.
  m_ptGrab = pt;
  ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
}

void ToolBar::DrawDragFrame(POINT screenPt) {
  // The outline shows where the bar would go: along the edge it docks at, or floating.
  const RECT frameRc = m_pFrame->ClientOnScreen();
  const DockSide side = m_pFrame->DropSide(*this, screenPt);
  RECT r{};
  SIZE fl = CalcFloatingSize();
  // Only top and bottom docking use the horizontal thickness; left and right use the vertical
  // thickness.
  int thick = CalcThickness(side == DockSide::kTop || side == DockSide::kBottom, 0);
  int vthick = CalcThickness(false, 0);
  switch (side) {
    case DockSide::kTop:
      r = {frameRc.left, frameRc.top, frameRc.right, frameRc.top + thick};
      break;
    case DockSide::kBottom:
      r = {frameRc.left, frameRc.bottom - thick, frameRc.right, frameRc.bottom};
      break;
    case DockSide::kLeft:
      r = {frameRc.left, frameRc.top, frameRc.left + vthick, frameRc.bottom};
      break;
    case DockSide::kRight:
      r = {frameRc.right - vthick, frameRc.top, frameRc.right, frameRc.bottom};
      break;
    case DockSide::kFloat:
      // A floating outline has its top-left corner at the pointer minus the grab offset. It is as
      // tall as the buttons plus the pad plus a small caption height for the floating window.
      r = {screenPt.x - m_ptGrab.x, screenPt.y - m_ptGrab.y, screenPt.x - m_ptGrab.x + fl.cx,
           screenPt.y - m_ptGrab.y + fl.cy + MetricForDpi(SM_CYSMCAPTION, m_nDpi)};
      break;
  }
  // The previous outline is inverted again to erase it before the new one is drawn, so only one
  // outline is ever on screen.
  if (m_bDragFrameShown) InvertOutline(m_rcDragFrame, Scaled(kDragFrame));
  InvertOutline(r, Scaled(kDragFrame));
  m_rcDragFrame = r;
  m_bDragFrameShown = true;
}

void ToolBar::OnMouseMove(POINT pt) {
  if (!m_bDragging) return;
  POINT s = pt;
  ::ClientToScreen(m_hWnd, &s);
  DrawDragFrame(s);
}

void ToolBar::EndDrag(bool apply, POINT screenPt) {
  if (!m_bDragging) return;
  // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED. That re-enters
  // EndDrag, which then returns at the guard.
  m_bDragging = false;
  if (m_bDragFrameShown) {
    InvertOutline(m_rcDragFrame, Scaled(kDragFrame));
    m_bDragFrameShown = false;
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The pointer left the buttons without the tool bar noticing: take the prompt away.
  m_pFrame->SetIdleMessage();
  if (!apply) return;
  // A click without a drag leaves the bar where it is.
  POINT here = m_ptGrab;
  ::ClientToScreen(m_hWnd, &here);
  // A move of under 3 pixels on both axes counts as a click. For example, 2 right and 1 down
  // leaves the bar in place.
  if (std::abs(here.x - screenPt.x) < 3 && std::abs(here.y - screenPt.y) < 3) return;
  // This is the screen position the bar's top-left corner would have, keeping the grab offset.
  POINT pos{screenPt.x - m_ptGrab.x, screenPt.y - m_ptGrab.y};
  m_pFrame->DockControlBar(this, m_pFrame->DropSide(*this, screenPt), pos);
}

void ToolBar::OnLButtonUp(POINT pt) {
  POINT s = pt;
  ::ClientToScreen(m_hWnd, &s);
  EndDrag(true, s);
}

LRESULT ToolBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lp));
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      OnSize();
      break;
    case WM_SETCURSOR:
      // The move cursor appears only over the docked bar's own client area, such as the gripper.
      // The toolbar child window keeps its normal cursor.
      if (m_side != DockSide::kFloat && reinterpret_cast<HWND>(wp) == m_hWnd &&
          LOWORD(lp) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      // The casts to short keep coordinates negative while the captured pointer is left of or
      // above the window.
      OnLButtonDown(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window that gains the capture. Losing it to another window cancels the drag
      // without docking.
      if (reinterpret_cast<HWND>(lp) != m_hWnd) EndDrag(false, POINT{});
      return 0;
    default:
      break;
  }
  return ControlBar::WindowProc(msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// StatusBar

bool StatusBar::Create(FrameWindow* frame, UINT id) {
  // With no dock sides the status bar stays at the bottom and cannot be moved.
  m_pFrame = frame;
  m_nId = id;
  m_side = DockSide::kBottom;
  m_lastDocked = DockSide::kBottom;
  m_nDockSides = 0;
  m_nDpi = frame->Dpi();
  DWORD style = CreationStyle(WS_CHILD | WS_VISIBLE | CCS_BOTTOM | CCS_NOPARENTALIGN |
                              CCS_NORESIZE | CCS_NODIVIDER);
  RECT zero{0, 0, 0, 0};
  if (!CreateEx(0, STATUSCLASSNAMEW, nullptr, style, zero, frame->Hwnd(), id)) return false;
  UseFontForDpi();
  frame->AddBar(this);
  return true;
}

void StatusBar::UseFontForDpi() {
  // The control keeps the system's status bar font, made for its DPI rather than the screen's.
  HFONT font = CreateStatusFontForDpi(m_nDpi);
  if (!font) return;
  // The control is given the new font before m_font takes it over.
  Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  m_font.Reset(font);
}

void StatusBar::OnDpiChanged(int dpi) {
  ControlBar::OnDpiChanged(dpi);
  if (!m_hWnd) return;
  UseFontForDpi();
  // Every pane sized to its text is measured again in the new font.
  for (Pane& p : m_arrPanes)
    if (!(p.style & kPaneStretch)) p.width = TextWidth(p.text);
  ApplyParts();
  for (int i = 0; i < PaneCount(); ++i) ApplyText(i);
}

// The text is measured in the control's current font, or in DEFAULT_GUI_FONT when none has been
// set.
int StatusBar::TextWidth(const std::wstring& text) const {
  HDC dc = ::GetDC(nullptr);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &s);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return s.cx;
}

// A pane with id 0 loads no string and has width 0. If the first pane has id 0, it becomes the
// borderless pane that takes up the leftover width.
bool StatusBar::SetIndicators(const std::vector<UINT>& ids) {
  m_arrPanes.clear();
  for (UINT id : ids) {
    Pane p;
    p.id = id;
    if (id != 0) {
      p.text = ToWide(m_pFrame->Strings().Load(id));
      p.width = TextWidth(p.text);
    }
    m_arrPanes.push_back(p);
  }
  if (!m_arrPanes.empty() && m_arrPanes[0].id == 0) {
    m_arrPanes[0].style = kPaneNoBorders | kPaneStretch;
  }
  ApplyParts();
  for (int i = 0; i < PaneCount(); ++i) ApplyText(i);
  return true;
}

// `i` must be a valid pane index.
void StatusBar::SetPaneInfo(int i, UINT id, unsigned style, int width) {
  Pane& p = m_arrPanes[static_cast<size_t>(i)];
  p.id = id;
  p.style = style;
  p.width = width;
  ApplyParts();
  ApplyText(i);
}

void StatusBar::SetPaneStyle(int i, unsigned style) {
  Pane& p = m_arrPanes[static_cast<size_t>(i)];
  if (p.style == style) return;
  p.style = style;
  ApplyParts();
  ApplyText(i);
}

// An index out of range is ignored. `update` repaints the bar at once instead of waiting for the
// next paint.
void StatusBar::SetPaneText(int i, const std::wstring& text, bool update) {
  if (i < 0 || i >= PaneCount()) return;
  m_arrPanes[static_cast<size_t>(i)].text = text;
  ApplyText(i);
  if (update) ::UpdateWindow(m_hWnd);
}

void StatusBar::ApplyText(int i) {
  const Pane& p = m_arrPanes[static_cast<size_t>(i)];
  WPARAM how = static_cast<WPARAM>(i);
  if (p.style & kPaneNoBorders) how |= SBT_NOBORDERS;
  if (p.style & kPaneOwnerDraw) {
    // The pane paints itself from our copy of its text.
    ::SendMessageW(m_hWnd, SB_SETTEXTW, how | SBT_OWNERDRAW, static_cast<LPARAM>(i));
    return;
  }
  // A disabled indicator shows nothing; a pane set from code always shows its text.
  const wchar_t* text = (p.id != 0 && (p.style & kPaneDisabled)) ? L"" : p.text.c_str();
  ::SendMessageW(m_hWnd, SB_SETTEXTW, how, reinterpret_cast<LPARAM>(text));
}

StatusBar::Borders StatusBar::GetBorders() const {
  // SB_GETBORDERS fills the horizontal, vertical and between-parts widths in that order.
  int widths[3] = {0, 0, 0};
  ::SendMessageW(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(widths));
  return Borders{widths[0], widths[1], widths[2]};
}

void StatusBar::ApplyParts() {
  if (!m_hWnd || m_arrPanes.empty()) return;
  const Borders borders = GetBorders();
  RECT rc = ClientRect(m_hWnd);
  int total = Width(rc);
  int fixed = 0;
  // Blank beside a pane's text.
  const int blank = Scaled(10);
  // Example: client width 500, blank 10, between 2, and fixed panes 60 and 40 wide give fixed = 72
  // + 52 = 124. The stretching first pane is 500 - 124 - 2 = 374, and the edges become 374, 446,
  // -1.
  for (const Pane& p : m_arrPanes)
    if (!(p.style & kPaneStretch)) fixed += p.width + blank + borders.between;
  std::vector<int> edges;
  int x = 0;
  for (const Pane& p : m_arrPanes) {
    int w = (p.style & kPaneStretch) ? std::max(0, total - fixed - borders.between)
                                     : p.width + blank + borders.between;
    x += w;
    edges.push_back(x);
  }
  edges.back() = -1;  // the last pane reaches the right edge
  ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

// Example at 96 DPI: a font 15 pixels high and a vertical border of 2 give 15 + 4 + 6 = 25.
int StatusBar::CalcThickness(bool, int) {
  HDC dc = ::GetDC(nullptr);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  // The control's borders are given as at 96 DPI.
  return tm.tmHeight + 2 * Scaled(GetBorders().vertical) + Scaled(6);
}

void StatusBar::UpdateCommandStates(const std::vector<CommandTarget*>& route) {
  for (int i = 0; i < PaneCount(); ++i) {
    if (!m_hWnd) return;  // gone while a state was asked for
    const Pane& p = m_arrPanes[static_cast<size_t>(i)];
    if (p.id == 0) continue;
    CommandState st = QueryCommandState(route, p.id);
    // Being enabled maps onto the kPaneDisabled flag, and ApplyText then blanks the text of a
    // disabled indicator.
    unsigned style = st.enabled ? (p.style & ~kPaneDisabled) : (p.style | kPaneDisabled);
    if (style != p.style) {
      m_arrPanes[static_cast<size_t>(i)].style = style;
      ApplyText(i);
      // `p` refers to the updated pane, so this checks the new style. An owner-drawn pane has its
      // rectangle invalidated so that it is painted again with that style.
      if (p.style & kPaneOwnerDraw) {
        RECT r{};
        ::SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        ::InvalidateRect(m_hWnd, &r, TRUE);
      }
    }
  }
}

// The parent passes WM_DRAWITEM back to the bar, and TRUE reports that the item was drawn.
bool StatusBar::OnReflectedMessage(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg != WM_DRAWITEM) return false;
  DrawPane(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  *result = TRUE;
  return true;
}

LRESULT StatusBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // A message answered by m_access or by AnswerTextQuestion returns that answer and never reaches
  // the control.
  if (LRESULT answer = 0;
      m_access.OnMessage(m_hWnd, msg, wp, lp, &answer) || AnswerTextQuestion(msg, wp, lp, &answer))
    return answer;
  switch (msg) {
    case WM_SIZE: {
      // The control resizes itself first, so the parts are computed against the new client width.
      LRESULT r = Default(msg, wp, lp);
      ApplyParts();
      return r;
    }
    case WM_DESTROY:
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// DialogBar

bool DialogBar::Create(FrameWindow* frame, UINT templateId, DockSide side, unsigned borders,
                       UINT id) {
  // CreateChild leaves the bar hidden. Create shows it without activating it and then hands it to
  // the frame.
  if (!CreateChild(frame->Hwnd(), templateId, side, borders, id)) return false;
  m_pFrame = frame;
  m_bShown = true;
  ::ShowWindow(m_hWnd, SW_SHOWNA);
  frame->AddBar(this);
  return true;
}

bool DialogBar::CreateChild(HWND parent, UINT templateId, DockSide side, unsigned borders,
                            UINT id) {
  m_nId = id;
  m_nDpi = DpiOf(parent);
  m_side = side;
  m_lastDocked = side;
  m_nBorders = borders;
  HWND hwnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId),
                                   parent, &DialogBarProc, 0);
  if (!hwnd) return false;
  ::SetWindowLongPtrW(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  // The template's pixel size at the creation DPI is the bar's thickness, before borders are
  // added.
  m_sizeTemplate = SIZE{Width(r), Height(r)};
  // Subclassing routes the dialog's messages through WindowProc. If it fails, the dialog is
  // destroyed so no unmanaged window is left behind.
  if (!Subclass(hwnd)) {
    ::DestroyWindow(hwnd);
    return false;
  }
  m_bShown = false;
  return true;
}

void DialogBar::OnDpiChanged(int dpi) {
  // m_nDpi still holds the old DPI here, so this runs before ControlBar::OnDpiChanged. For
  // example, 400 pixels at 96 DPI becomes 600 at 144 DPI.
  m_sizeTemplate = SIZE{tarvo::Rescale(m_sizeTemplate.cx, m_nDpi, dpi),
                        tarvo::Rescale(m_sizeTemplate.cy, m_nDpi, dpi)};
  ControlBar::OnDpiChanged(dpi);
}

int DialogBar::CalcThickness(bool horizontal, int) {
  // The thickness is the template's size across the docking edge plus the etched borders.
  return (horizontal ? m_sizeTemplate.cy : m_sizeTemplate.cx) + BorderThickness();
}

LRESULT DialogBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      // The dialog paints itself first. The borders are then drawn on top through GetDC, because
      // BeginPaint was already used in Default.
      LRESULT r = Default(msg, wp, lp);
      HDC dc = ::GetDC(m_hWnd);
      PaintBorders(dc);
      ::ReleaseDC(m_hWnd, dc);
      return r;
    }
    default:
      break;
  }
  return ControlBar::WindowProc(msg, wp, lp);
}

}  // namespace tarvo::win
