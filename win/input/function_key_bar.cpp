/*
 * A bar docked at the bottom of the frame that draws the function keys of a FunctionKeyModel and
 * passes keyboard, mouse and accessibility presses to that model. The model decides which keys are
 * visible, pressed and where they lie; each answer comes back as an Effect that Apply turns into
 * repaints of key rectangles and WM_KEYTEXT messages to the frame. Every size, font or DPI change
 * runs Layout again so the model's rectangles match the client area. The held modifiers are read
 * from the keyboard at creation, at idle and with each F key, and a change repaints the bar.
 */
#include "win/input/function_key_bar.h"

#include <windowsx.h>

#include <memory>
#include <string>
#include <vector>

#include "core/input/function_key_access.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/frame.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/input/function_key_pages.h"

namespace {
constexpr int kBorderTopPixels = 2;

// Only the four key messages map to events; anything else is kOther, which PreTranslateKey
// ignores.
tarvo::KeyEvent EventOf(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
      return tarvo::KeyEvent::kDown;
    case WM_KEYUP:
      return tarvo::KeyEvent::kUp;
    case WM_SYSKEYDOWN:
      return tarvo::KeyEvent::kSysDown;
    case WM_SYSKEYUP:
      return tarvo::KeyEvent::kSysUp;
    default:
      return tarvo::KeyEvent::kOther;
  }
}

// Counted from zero: VK_F1 gives 0 and VK_F12 gives 11; any other key gives kNoFunctionKey.
int FunctionKeyOf(WPARAM vk) {
  return vk >= VK_F1 && vk <= VK_F12 ? static_cast<int>(vk - VK_F1) : tarvo::kNoFunctionKey;
}

// The high bit of GetKeyState is set while the key is down, as of the message the thread last
// took, not the hardware this instant.
bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

// m_commands pairs the settings command ID_SETTINGS_FUNCTION_KEYS with OnSettings.
CFunctionKeyBar::CFunctionKeyBar(tarvo::FunctionKeyModel& model, tarvo::IInputMethod& inputMethod,
                                 const tarvo::IStringTable& strings)
    : m_model(model),
      m_ime(inputMethod),
      m_strings(strings),
      m_commands{{ID_SETTINGS_FUNCTION_KEYS, [this] { OnSettings(); }}} {}

// Builds a modal sheet of one key page per bank and a view page; each page gets refresh so its
// edits show on the bar at once. The pages are owned here and live until DoModal has returned.
void CFunctionKeyBar::OnSettings() {
  auto refresh = [this] { Refresh(); };
  std::vector<std::unique_ptr<CPropertyFuncKey>> keyPages;
  tarvo::win::PropertySheetDlg sheet(tarvo::win::ToWide(m_strings.Load(IDS_FKEY_SHEET_CAPTION)),
                                     m_pFrame ? m_pFrame->Hwnd() : nullptr);
  for (int bank = 0; bank < tarvo::kBankCount; ++bank) {
    keyPages.push_back(
        std::make_unique<CPropertyFuncKey>(static_cast<tarvo::KeyBank>(bank), m_model, refresh));
    // Page titles are consecutive string ids from IDS_FKEY_PAGE_TITLE_F, one per bank.
    keyPages.back()->SetTitle(tarvo::win::ToWide(m_strings.Load(IDS_FKEY_PAGE_TITLE_F + bank)));
    sheet.AddPage(keyPages.back().get());
  }
  CPropertyFuncKeyView viewPage(m_model, refresh);
  sheet.AddPage(&viewPage);
  sheet.DoModal();
}

bool CFunctionKeyBar::Create(tarvo::win::FrameWindow* frame, UINT id) {
  m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // The modifiers are read before the bar exists, so the first paint already shows the bank of the
  // keys held.
  m_model.UpdateModifiers(KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
  if (!DialogBar::Create(frame, IDD_FUNCTION_KEY_BAR, tarvo::DockSide::kBottom, kBorderTop, id))
    return false;
  // Layout needs the client size, so it runs only once the window is made; the frame then lays out
  // again to make room for the bar.
  Layout();
  frame->RecalcLayout();
  return true;
}

// Measures the bar's font on a window DC, putting the old font back before the DC is released.
int CFunctionKeyBar::FontHeight() const {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, m_hFont);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return tm.tmHeight;
}

// The thickness comes from font height, border and DPI only; both arguments are ignored.
int CFunctionKeyBar::CalcThickness(bool, int) {
  return tarvo::BarHeight(FontHeight(), BorderThickness(), 0, m_nDpi);
}

void CFunctionKeyBar::Layout() {
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  // The key height comes from the font and the DPI; the model places the keys across the client
  // width.
  m_model.LayoutKeys(tarvo::win::Width(rc), tarvo::KeyHeight(FontHeight(), m_nDpi), m_nDpi);
}

void CFunctionKeyBar::OnDpiChanged(int dpi) {
  DialogBar::OnDpiChanged(dpi);
  Refresh();
}

// The DPI is unused here: WM_SETFONT reaches WindowProc, which stores the font and lays out again.
void CFunctionKeyBar::SetChatFont(HFONT font, int /*dpi*/) {
  if (m_hWnd) Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CFunctionKeyBar::Refresh() {
  Layout();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Runs with the idle work: only a change of modifiers repaints, so an unchanged keyboard costs no
// paint.
void CFunctionKeyBar::UpdateCommandStates(const std::vector<tarvo::win::CommandTarget*>&) {
  if (m_model.UpdateModifiers(KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL)))
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// True only when the model used the key; messages that are not key events and keys that are not F
// keys leave early, before the input method is asked.
bool CFunctionKeyBar::PreTranslateKey(const MSG& msg) {
  const tarvo::KeyEvent event = EventOf(msg.message);
  if (event == tarvo::KeyEvent::kOther) return false;
  const int key = FunctionKeyOf(msg.wParam);
  if (key == tarvo::kNoFunctionKey) return false;
  // The bank is that of the modifiers held with this key, also when Shift went down so shortly
  // before it that no idle time came between.
  if (m_model.UpdateModifiers(KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL)))
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  // Asked only for F keys: the input method is not disturbed for every key.
  const bool composing = m_ime.IsComposing();
  bool consumed = false;
  // The model is told whether the bar has a window and whether a composition is under way.
  Apply(m_model.PreTranslateKey(event, key, m_hWnd != nullptr, composing, &consumed));
  return consumed;
}

void CFunctionKeyBar::Apply(const tarvo::FunctionKeyModel::Effect& effect) {
  for (int key : effect.repaint) RepaintKey(key);
  // An empty text sends nothing, and without a frame the text is dropped.
  if (effect.send && !effect.send->empty() && m_pFrame) {
    // SendMessageW is synchronous, so the pointer in wParam only has to stay valid until it
    // returns.
    const std::string text = *effect.send;
    ::SendMessageW(m_pFrame->Hwnd(), tarvo::win::WM_KEYTEXT, reinterpret_cast<WPARAM>(text.c_str()),
                   0);
  }
}

void CFunctionKeyBar::RepaintKey(int key) {
  const tarvo::Rect& r = m_model.KeyRect(key);
  RECT rc{r.left, r.top, r.right, r.bottom};
  ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CFunctionKeyBar::DrawKey(HDC dc, int key) {
  const tarvo::Rect& k = m_model.KeyRect(key);
  RECT r{k.left, k.top, k.right, k.bottom};
  // Lines a pixel wide at 96 DPI, in whole pixels at any scaling.
  const int line = tarvo::LineWidthForDpi(m_nDpi);
  auto band = [dc](LONG left, LONG top, LONG right, LONG bottom, HBRUSH brush) {
    RECT b{left, top, right, bottom};
    ::FillRect(dc, &b, brush);
  };
  auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  band(r.left, r.top, r.right, r.top + line, black);
  band(r.left, r.bottom - line, r.right, r.bottom, black);
  band(r.left, r.top, r.left + line, r.bottom, black);
  band(r.right - line, r.top, r.right, r.bottom, black);
  const bool pressed = m_model.IsPressed(key);
  // A sunken or raised edge inside the frame, over the frame's top and left (or, pressed, its
  // bottom and right), so that the key stands out or is pushed in.
  RECT e = r;
  // With a line of 1 and a key from 0 to 40: unpressed, the bevel box is 0 to 39, so its light top
  // and left overwrite the black at 0 and its dark edges lie at 38, just inside the black at 39;
  // pressed, the box is 1 to 40, so the dark edges overwrite the black at 39.
  if (pressed) {
    e.left += line;
    e.top += line;
  } else {
    e.right -= line;
    e.bottom -= line;
  }
  HBRUSH light = ::GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  HBRUSH dark = ::GetSysColorBrush(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  band(e.left, e.top, e.right, e.top + line, light);
  band(e.left, e.top, e.left + line, e.bottom, light);
  band(e.left, e.bottom - line, e.right, e.bottom, dark);
  band(e.right - line, e.top, e.right, e.bottom, dark);

  ::InflateRect(&e, -line, -line);
  ::FillRect(dc, &e, ::GetSysColorBrush(COLOR_BTNFACE));
  ::InflateRect(&e, -line, -line);
  // The face is filled one line inside the bevel and the caption gets one more line of inset, so
  // the text never touches an edge.
  const std::wstring caption = tarvo::win::ToWide(m_model.GetKeyString(key, true));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &e,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Fills the whole client area with the face colour, since WM_ERASEBKGND erases nothing, then the
// borders, then each visible key with the bar's font selected.
void CFunctionKeyBar::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  PaintBorders(dc);
  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  for (int key = 0; key < tarvo::kFunctionKeyCount; ++key)
    if (m_model.IsVisible(key)) DrawKey(dc, key);
  ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &ps);
}

// A press from accessibility: down and then up at once, each effect applied in turn, so repaints
// and any text come as for a real press and release.
void CFunctionKeyBar::PressKey(int key) {
  Apply(m_model.KeyDown(key));
  Apply(m_model.KeyUp(key));
}

// Accessibility child numbers map to keys through the model's shown keys; ChildRect checks for
// kNoFunctionKey and returns no rectangle for it.
int CFunctionKeyBar::KeyOfChild(int child) const { return tarvo::KeyOfShownChild(m_model, child); }

long CFunctionKeyBar::Role() { return tarvo::win::access_role::kToolBar; }

std::wstring CFunctionKeyBar::Name() {
  return tarvo::win::ToWide(m_strings.Load(IDS_FKEY_SHEET_CAPTION));
}

int CFunctionKeyBar::ChildCount() { return tarvo::ShownKeyCount(m_model); }

std::wstring CFunctionKeyBar::ChildName(int child) {
  return tarvo::win::ToWide(m_model.GetKeyString(KeyOfChild(child), true));
}

long CFunctionKeyBar::ChildRole(int) { return tarvo::win::access_role::kPushButton; }

long CFunctionKeyBar::ChildState(int child) {
  return m_model.IsPressed(KeyOfChild(child)) ? tarvo::win::access_state::kPressed : 0;
}

std::optional<RECT> CFunctionKeyBar::ChildRect(int child) {
  const int key = KeyOfChild(child);
  if (key == tarvo::kNoFunctionKey) return std::nullopt;
  const tarvo::Rect& r = m_model.KeyRect(key);
  return RECT{r.left, r.top, r.right, r.bottom};
}

// The shortcut depends on the bank of the modifiers currently held.
std::wstring CFunctionKeyBar::ChildShortcut(int child) {
  return tarvo::win::ToWide(tarvo::KeyShortcut(m_model.CurrentBank(), KeyOfChild(child)));
}

std::wstring CFunctionKeyBar::ChildAction(int) {
  return tarvo::win::ToWide(m_strings.Load(IDS_ACCESS_PRESS_KEY));
}

bool CFunctionKeyBar::DoChildAction(int child) {
  PressKey(KeyOfChild(child));
  return true;
}

LRESULT CFunctionKeyBar::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The accessibility helper answers first; a message it handles never reaches the cases below.
  if (LRESULT answer = 0; m_access.OnMessage(m_hWnd, msg, wp, lp, &answer)) return answer;
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // painted whole in WM_PAINT
    case WM_SIZE:
      Layout();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      // After the layout, WM_SIZE still goes on to DialogBar.
      break;
    case WM_SETFONT:
      m_hFont = reinterpret_cast<HFONT>(wp);
      // A null font, which asks for the default one, falls back to the stock GUI font, so
      // FontHeight always has a font to measure.
      if (!m_hFont) m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
      Refresh();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_hFont);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {  // a quick second click is a second press (the class has double
                              // clicks, as every dialog's has)
      tarvo::FunctionKeyModel::Effect effect;
      // Capture is taken only when the model starts a press, so moves and the release off the key
      // still come here.
      if (m_model.MouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &effect)) ::SetCapture(m_hWnd);
      Apply(effect);
      return 0;
    }
    case WM_MOUSEMOVE:
      Apply(m_model.MouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      return 0;
    case WM_LBUTTONUP: {
      // The press ends where the button goes up, whatever moves came before; the model ends
      // it first, so losing the capture below changes nothing more.
      Apply(m_model.MouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      tarvo::FunctionKeyModel::Effect effect = m_model.MouseUp();
      // Releasing the capture sends WM_CAPTURECHANGED, whose CaptureLost comes after MouseUp has
      // already ended the press.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      Apply(effect);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Capture taken away during a press, by another window or by the release above, lets the
      // model settle the press.
      Apply(m_model.CaptureLost());
      return 0;
    default:
      break;
  }
  return DialogBar::WindowProc(msg, wp, lp);
}
