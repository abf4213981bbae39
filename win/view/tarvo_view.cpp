#include "win/view/tarvo_view.h"

#include <algorithm>
#include <optional>

#include "core/chat/tarvo_doc.h"
#include "core/view/accessible_chat.h"
#include "res/resource.h"
#include "win/framework/frame.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/view/pane_announcer.h"
#include "win/view/pane_uia.h"

using tarvo::ScrollRequest;
using tarvo::ViewActions;
using tarvo::ViewKey;

namespace {
const wchar_t kViewClass[] = L"TarvoChatView";
constexpr UINT kShiftJis = 932;
// Brings about a paint that waited for its turn.
constexpr UINT_PTR kPaintTimer = 1;

RECT ToRect(const tarvo::ViewRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

POINT PointOf(LPARAM lp) {
  return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  COLORREF old = ::SetDCBrushColor(dc, color);
  ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
  ::SetDCBrushColor(dc, old);
}

// Draws part of a row at x, tabs expanding from the row's own origin so that the drawing agrees
// with the widths the model measured from the row's first byte.
void DrawPiece(HDC dc, int x, int y, const std::string& text, size_t from, size_t to,
               int tabOrigin) {
  if (to <= from) return;
  std::wstring w = tarvo::win::ToWide(std::string_view(text).substr(from, to - from));
  ::TabbedTextOutW(dc, x, y, w.c_str(), static_cast<int>(w.size()), 0, nullptr, tabOrigin);
}
}  // namespace

CTarvoView::CTarvoView() : CTarvoView(Options{}) {}

CTarvoView::CTarvoView(const Options& options)
    : m_options(options), m_hFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))) {}

CTarvoView::~CTarvoView() {
  if (m_pDoc) m_pDoc->RemoveObserver(this);
  DisconnectAccessible();
  if (m_hLinkFont) ::DeleteObject(m_hLinkFont);
}

bool CTarvoView::Create(HWND parent, UINT id, tarvo::CTarvoDoc* doc,
                        tarvo::win::FrameWindow* frame) {
  if (!doc) return false;
  m_pFrame = frame;
  m_pSource = std::make_unique<tarvo::DocChatSource>(*doc);
  if (!CreateWindowOver(parent, id, *m_pSource, *m_pSource)) return false;
  m_pDoc = doc;
  m_pDoc->AddObserver(this);
  OnInitialUpdate();
  return true;
}

bool CTarvoView::CreateOver(HWND parent, UINT id, const tarvo::IChatRows& rows,
                            const tarvo::ILineKinds& kinds) {
  if (!CreateWindowOver(parent, id, rows, kinds)) return false;
  OnInitialUpdate();
  return true;
}

bool CTarvoView::CreateWindowOver(HWND parent, UINT id, const tarvo::IChatRows& rows,
                                  const tarvo::ILineKinds& kinds) {
  m_measure.SetFont(m_hFont);
  m_pRows = &rows;
  m_pModel = std::make_unique<tarvo::ChatViewModel>(rows, kinds, m_measure);
  m_pModel->SetSelectable(m_options.selectable);
  m_pModel->SetScrollBar(m_options.scrollBar);
  m_pModel->SetAutoFollow(m_options.autoFollow);
  m_painter.SetScrollBar(m_options.scrollBar);
  if (m_pLinkHost) m_pModel->SetLineTimes(m_pLinkHost->LineTimeMode());
  m_pChat = std::make_unique<tarvo::AccessibleChat>(*m_pModel, rows, kinds);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
  wc.hbrBackground = nullptr;  // the rows and the erase handler paint everything
  wc.lpszClassName = kViewClass;
  RegisterWindowClass(wc);
  DWORD style = WS_CHILD | WS_VISIBLE | (m_options.scrollBar ? WS_VSCROLL : 0);
  RECT zero{0, 0, 0, 0};
  if (!CreateEx(WS_EX_CLIENTEDGE, kViewClass, L"", style, zero, parent, id)) return false;
  if (m_options.announces) {
    m_pAnnouncer = std::make_unique<tarvo::win::PaneAnnouncer>(m_hWnd, rows, kinds, *m_pModel);
    m_pAnnouncer->SetSettings(m_pAnnounceSettings);
    m_pAnnouncer->SetNotifier([this](const std::wstring& text) {
      if (tarvo::win::uia::PaneElement* element = Element()) tarvo::win::uia::Notify(element, text);
    });
  }
  return true;
}

void CTarvoView::SetAnnounceSettings(const tarvo::AnnounceSettings* settings) {
  m_pAnnounceSettings = settings;
  if (m_pAnnouncer) m_pAnnouncer->SetSettings(settings);
}

void CTarvoView::Apply(const ViewActions& a) {
  if (!m_hWnd) return;
  const tarvo::PaintSteps steps = m_painter.OnActions(
      a, m_bDocUpdate, ::GetTickCount(), m_pModel->LineHeight(), m_pModel->MarginStrip());
  if (steps.scrollBar) SetScrollBar(*steps.scrollBar);
  if (a.hideCaret) ::HideCaret(m_hWnd);
  if (a.destroyCaret) ::DestroyCaret();
  if (a.createCaret) ::CreateCaret(m_hWnd, nullptr, a.createCaret->x, a.createCaret->y);
  if (a.moveCaret) m_ptCaret = POINT{a.moveCaret->x, a.moveCaret->y};
  if (a.moveCaret && m_pModel->HasCaret()) ::SetCaretPos(a.moveCaret->x, a.moveCaret->y);
  if (a.showCaret) ::ShowCaret(m_hWnd);
  CarryOut(steps, false);
  if (a.captureMouse) ::SetCapture(m_hWnd);
  if (a.releaseMouse && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (a.focusToInputLine) FocusInputLine();
  if (a.toggleBackScroll && m_pFrame)
    ::PostMessageW(m_pFrame->Hwnd(), WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
  NotifyLineMoves();
}

// The painter's steps; the scroll bar only when withBar (Apply sets it before the caret moves).
void CTarvoView::CarryOut(const tarvo::PaintSteps& steps, bool withBar) {
  if (withBar && steps.scrollBar) SetScrollBar(*steps.scrollBar);
  if (steps.invalidateAll) ::InvalidateRect(m_hWnd, nullptr, steps.erase ? TRUE : FALSE);
  for (const tarvo::ViewRect& r : steps.invalidate) {
    RECT rc = ToRect(r);
    ::InvalidateRect(m_hWnd, &rc, FALSE);
  }
  if (steps.startTimer && ::SetTimer(m_hWnd, kPaintTimer, *steps.startTimer, nullptr) == 0)
    CarryOut(m_painter.OnTimerFailed(m_pModel->MarginStrip()), true);
}

void CTarvoView::SetChatFont(HFONT font, bool redraw) {
  if (m_hWnd)
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw ? TRUE : FALSE, 0));
  else
    m_hFont = font;
}

void CTarvoView::SetDpi(int dpi) {
  m_nDpi = dpi;
  if (m_pModel) Apply(m_pModel->OnDpiChanged(dpi, true));
}

void CTarvoView::OnSetFont(HFONT font, bool redraw) {
  m_hFont = font;
  m_measure.SetFont(font);
  MakeLinkFont();
  Apply(m_pModel->OnFontChanged(redraw));
}

void CTarvoView::ScrollToEnd() {
  if (m_pModel) Apply(m_pModel->ScrollToEnd());
}

void CTarvoView::OnInitialUpdate() {
  if (m_pModel) Apply(m_pModel->OnInitialUpdate());
}

std::pair<tarvo::TextPos, tarvo::TextPos> CTarvoView::Selection() const {
  if (!m_pModel) return {};
  return {m_pModel->Anchor(), m_pModel->End()};
}

void CTarvoView::SelectRange(tarvo::TextPos begin, tarvo::TextPos end) {
  if (m_pModel) Apply(m_pModel->SelectRange(begin, end));
}

void CTarvoView::FollowLineTimes() {
  if (!m_pModel || !m_pLinkHost) return;
  const tarvo::LineTimeShow show = m_pLinkHost->LineTimeMode();
  if (show == m_pModel->LineTimes()) return;
  if (m_hWnd)
    Apply(m_pModel->SetLineTimes(show));
  else
    m_pModel->SetLineTimes(show);
  // What the pointer showed may belong to the other way of showing the times.
  ShowPointerText({});
}

void CTarvoView::OnDocUpdate(int hint) {
  if (!m_pModel) return;
  // Every row is drawn anew: how the times are shown may have changed with the colours.
  if (hint == tarvo::kHintColorsChanged) FollowLineTimes();
  m_bDocUpdate = true;
  Apply(m_pModel->OnUpdate(hint));
  m_bDocUpdate = false;
  if (m_pAnnouncer) m_pAnnouncer->OnDocUpdate(hint);
}

void CTarvoView::DrawTime(HDC dc, const tarvo::RowPaint& row) {
  const RECT band = ToRect(row.band);
  // The column lies between the band's left and the text; scrolled sideways, it goes with the
  // text out of sight.
  RECT column{band.left, band.top, std::min<LONG>(row.textX, band.right), band.bottom};
  if (column.right <= column.left) return;
  const std::wstring w = tarvo::win::ToWide(row.time);
  ::SetTextColor(dc, row.timeColor);
  ::SetBkColor(dc, m_pModel->DefaultBack());
  ::ExtTextOutW(dc, row.timeX, band.top, ETO_CLIPPED | ETO_OPAQUE, &column, w.c_str(),
                static_cast<UINT>(w.size()), nullptr);
}

void CTarvoView::DrawRow(HDC dc, const tarvo::RowPaint& row) {
  const RECT band = ToRect(row.band);
  if (m_pModel->TimeColumnWidth() > 0) DrawTime(dc, row);
  if (row.text.find('\t') == std::string::npos) {
    // Without tabs each piece is drawn clipped to its own cells and fills their background
    // itself, so the context's clipping need not be changed and restored for every row.
    ::SetTextColor(dc, row.colors.text);
    ::SetBkColor(dc, row.colors.back);
    DrawCells(dc, band, row.textX, row.selBeginX, row.text, 0, row.selBegin);
    if (row.selEnd > row.selBegin) {
      ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
      DrawCells(dc, band, row.selBeginX, row.selEndX, row.text, row.selBegin, row.selEnd);
      ::SetTextColor(dc, row.colors.text);
      ::SetBkColor(dc, row.colors.back);
    }
    DrawCells(dc, band, row.selEndX, row.endX, row.text, row.selEnd, row.text.size());
  } else {
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
    ::SetBkMode(dc, OPAQUE);
    ::SetTextColor(dc, row.colors.text);
    ::SetBkColor(dc, row.colors.back);
    DrawPiece(dc, row.textX, band.top, row.text, 0, row.selBegin, row.textX);
    if (row.selEnd > row.selBegin) {
      ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
      DrawPiece(dc, row.selBeginX, band.top, row.text, row.selBegin, row.selEnd, row.textX);
      ::SetTextColor(dc, row.colors.text);
      ::SetBkColor(dc, row.colors.back);
    }
    DrawPiece(dc, row.selEndX, band.top, row.text, row.selEnd, row.text.size(), row.textX);
    ::RestoreDC(dc, saved);
  }
  DrawLinks(dc, row);
  // A line's own background lies only under its characters.
  RECT rest{std::max<LONG>(row.endX, band.left), band.top, band.right, band.bottom};
  FillSolid(dc, rest, m_pModel->DefaultBack());
  if (row.ruleAbove) {
    // Thin, over the top of the row's own pixels, so that no row moves for it.
    const int thick = std::max(1, ::MulDiv(2, m_nDpi, 96));
    RECT rule{band.left, band.top, band.right, std::min<LONG>(band.top + thick, band.bottom)};
    FillSolid(dc, rule, *row.ruleAbove);
  }
}

// Draws bytes from .. to - 1 of a row without tabs into the cells x0 .. x1 the model measured
// for them, within the band.
void CTarvoView::DrawCells(HDC dc, const RECT& band, int x0, int x1, const std::string& text,
                           size_t from, size_t to) {
  RECT cells{std::max<LONG>(x0, band.left), band.top, std::min<LONG>(x1, band.right), band.bottom};
  if (to <= from || cells.right <= cells.left) return;  // none, or scrolled out of sight
  const int n = static_cast<int>(to - from);
  m_wide.resize(static_cast<size_t>(n));
  const int len = ::MultiByteToWideChar(kShiftJis, 0, text.data() + from, n, m_wide.data(), n);
  if (len <= 0) return;
  ::ExtTextOutW(dc, x0, band.top, ETO_CLIPPED | ETO_OPAQUE, &cells, m_wide.data(),
                static_cast<UINT>(len), nullptr);
}

void CTarvoView::SetScrollBar(const tarvo::ScrollState& bar) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = bar.min;
  si.nMax = bar.max;
  si.nPage = static_cast<UINT>(bar.page);
  si.nPos = bar.pos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CTarvoView::OnPaintTimer() {
  ::KillTimer(m_hWnd, kPaintTimer);
  CarryOut(m_painter.OnTimer(m_pModel->MarginStrip()), true);
}

// Carries out the gathered pixel moves, just before the paint that repaints what they uncover.
void CTarvoView::FlushScroll() {
  const std::optional<tarvo::ScrollBatch::Step> taken = m_painter.TakeScroll();
  if (!taken) return;
  const tarvo::ScrollBatch::Step& step = *taken;
  if (step.all) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return;
  }
  if (step.dy > 0) {
    RECT area = ToRect(step.area);
    // What already waits for repainting inside the area must follow its pixels. Whether the
    // system moves the waiting region along is not relied on: both places are repainted.
    RECT waiting{};
    const bool anyWaiting =
        ::GetUpdateRect(m_hWnd, &waiting, FALSE) && ::IntersectRect(&waiting, &waiting, &area);
    ::ScrollWindowEx(m_hWnd, 0, -step.dy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    if (anyWaiting) {
      ::InvalidateRect(m_hWnd, &waiting, FALSE);
      ::OffsetRect(&waiting, 0, -step.dy);
      if (::IntersectRect(&waiting, &waiting, &area)) ::InvalidateRect(m_hWnd, &waiting, FALSE);
    }
    // Scrolling may carry the caret along with the pixels; it belongs where the model put it.
    if (m_pModel->HasCaret()) ::SetCaretPos(m_ptCaret.x, m_ptCaret.y);
  }
  if (step.band) {
    RECT band = ToRect(*step.band);
    ::InvalidateRect(m_hWnd, &band, FALSE);
  }
}

void CTarvoView::OnPaint() {
  FlushScroll();
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  HGDIOBJ oldFont = m_hFont ? ::SelectObject(dc, m_hFont) : nullptr;
  // Only the rows meeting the part to repaint are described and drawn: after a scroll that is
  // the few rows moved in, not the whole pane.
  const auto [first, end] = m_pModel->ScreenRowsBetween(ps.rcPaint.top, ps.rcPaint.bottom);
  for (int r = first; r < end; ++r) DrawRow(dc, m_pModel->DescribeRow(r));
  if (oldFont) ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &ps);
  m_painter.Painted(::GetTickCount());
  // While a drag rests above or below the view, each repaint asks for the next scroll step.
  if (m_pModel->HasCapture() && ::GetCapture() == m_hWnd) {
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    ::PostMessageW(m_hWnd, WM_MOUSEMOVE, 0,
                   MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
  }
}

void CTarvoView::OnEraseBackground(HDC dc) {
  const COLORREF back = m_pModel->DefaultBack();
  FillSolid(dc, ToRect(m_pModel->MarginStrip()), back);
  FillSolid(dc, ToRect(m_pModel->TopStrip()), back);
}

void CTarvoView::OnSetFocus() {
  if (m_pFrame) m_pFrame->SetActiveView(this);
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  if (m_options.selectable && tarvo::win::Height(rc) <= 0) {
    // A pane being opened may take the focus just before it is given its height; whether it
    // keeps the focus is decided after that.
    ::PostMessageW(m_hWnd, tarvo::win::WM_VIEW_CHECKFOCUS, 0, 0);
    return;
  }
  Apply(m_pModel->OnSetFocus());
}

void CTarvoView::OnCheckFocus() {
  // Still without room, the pane hands the focus on to the input line.
  if (::GetFocus() == m_hWnd && !m_pModel->HasCaret()) Apply(m_pModel->OnSetFocus());
}

void CTarvoView::OnKeyDown(WPARAM vk) {
  ViewKey key;
  switch (vk) {
    case VK_PRIOR:
      key = ViewKey::PageUp;
      break;
    case VK_NEXT:
      key = ViewKey::PageDown;
      break;
    case VK_END:
      key = ViewKey::End;
      break;
    case VK_HOME:
      key = ViewKey::Home;
      break;
    case VK_LEFT:
      key = ViewKey::Left;
      break;
    case VK_UP:
      key = ViewKey::Up;
      break;
    case VK_RIGHT:
      key = ViewKey::Right;
      break;
    case VK_DOWN:
      key = ViewKey::Down;
      break;
    default:
      return;
  }
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  Apply(m_pModel->OnKeyDown(key, shift));
}

void CTarvoView::OnChar(WPARAM ch, LPARAM lp) {
  // Typing in a pane of the main window goes on in its input line, the first character with it.
  // A log window's pane has no input line in its window, and would pull the main window in
  // front of the one the user reads in. What an input method makes here comes as characters
  // too, so its text reaches the input line the same way.
  if (!m_pFrame || !m_pOutput || !tarvo::IsTypedText(static_cast<std::uint32_t>(ch))) return;
  FocusInputLine();
  // As typed there, so that the input line takes it as any key (its undo, its length limit).
  HWND input = ::GetFocus();
  if (input && input != m_hWnd) ::SendMessageW(input, WM_CHAR, ch, lp);
}

void CTarvoView::OnVScroll(int code) {
  switch (code) {
    case SB_LINEUP:
      Apply(m_pModel->OnVScroll(ScrollRequest::LineUp));
      break;
    case SB_LINEDOWN:
      Apply(m_pModel->OnVScroll(ScrollRequest::LineDown));
      break;
    case SB_PAGEUP:
      Apply(m_pModel->OnVScroll(ScrollRequest::PageUp));
      break;
    case SB_PAGEDOWN:
      Apply(m_pModel->OnVScroll(ScrollRequest::PageDown));
      break;
    case SB_THUMBTRACK: {
      // The message carries only 16 bits of the position; the scroll bar knows all of it.
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      if (::GetScrollInfo(m_hWnd, SB_VERT, &si))
        Apply(m_pModel->OnVScroll(ScrollRequest::ThumbTrack, si.nTrackPos));
      break;
    }
    default:
      break;
  }
}

void CTarvoView::OnContextMenu(POINT screen) {
  HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_VIEW_CONTEXT));
  if (!menu) return;
  const bool fromKeyboard = screen.x == -1 && screen.y == -1;
  if (fromKeyboard) {
    // From the keyboard: at the caret, or at the top left of the pane.
    POINT caret{0, 0};
    if (m_pModel->HasCaret()) ::GetCaretPos(&caret);
    ::ClientToScreen(m_hWnd, &caret);
    screen = caret;
  }
  // What the link commands act on is decided now: the rows may move before the command comes.
  m_menuLink = LinkForMenu(screen, fromKeyboard);
  HWND owner = m_pFrame ? m_pFrame->Hwnd() : ::GetAncestor(m_hWnd, GA_ROOT);
  // The main window owns the menu, so its commands go the way of menu commands.
  ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_CENTERALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                   owner, nullptr);
  ::DestroyMenu(menu);
}

LRESULT CTarvoView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (!m_pModel) return Default(msg, wp, lp);
  if (OnLinkMessage(msg, wp, lp)) return 0;
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      OnEraseBackground(reinterpret_cast<HDC>(wp));
      return 1;
    case WM_SIZE: {
      RECT rc = tarvo::win::ClientRect(m_hWnd);
      Apply(m_pModel->OnSize(tarvo::win::Width(rc), tarvo::win::Height(rc)));
      CarryOut(m_painter.OnSize(tarvo::win::Width(rc), tarvo::win::Height(rc)), true);
      return 0;
    }
    case WM_SETFONT:
      OnSetFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case tarvo::win::WM_VIEW_CHECKFOCUS:
      OnCheckFocus();
      return 0;
    case WM_TIMER:
      if (m_pAnnouncer && m_pAnnouncer->OnTimer(wp)) return 0;
      if (wp != kPaintTimer) break;
      OnPaintTimer();
      return 0;
    case WM_GETOBJECT:
      return OnGetObject(wp, lp);
    case WM_KILLFOCUS:
      Apply(m_pModel->OnKillFocus());
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wp);
      return 0;
    case WM_CHAR:
      OnChar(wp, lp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A click puts the focus here first; the live pane hands it on to the input line.
      if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
      // A click that opens a link starts no selection.
      if (OpenLinkOnClick(PointOf(lp), msg == WM_LBUTTONDBLCLK)) return 0;
      Apply(m_pModel->OnLButtonDown(tarvo::ViewPoint{PointOf(lp).x, PointOf(lp).y}));
      return 0;
    case WM_RBUTTONDOWN:
      if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
      return 0;
    case WM_MOUSEMOVE:
      TrackPointer(PointOf(lp));
      Apply(m_pModel->OnMouseMove(tarvo::ViewPoint{PointOf(lp).x, PointOf(lp).y}));
      return 0;
    case WM_LBUTTONUP:
      Apply(m_pModel->OnLButtonUp(tarvo::ViewPoint{PointOf(lp).x, PointOf(lp).y}));
      return 0;
    case WM_MOUSELEAVE:
      m_bTrackingLeave = false;
      ShowPointerText({});
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wp) == m_hWnd && LOWORD(lp) == HTCLIENT && OnSetCursor())
        return TRUE;
      break;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != m_hWnd) Apply(m_pModel->OnCaptureLost());
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wp));
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(PointOf(lp));
      return 0;
    case WM_DESTROY:
      DisconnectAccessible();
      if (m_pDoc) m_pDoc->RemoveObserver(this);
      m_pDoc = nullptr;
      if (m_pFrame && m_pFrame->ActiveView() == this) m_pFrame->SetActiveView(nullptr);
      break;
    default:
      break;
  }
  return Default(msg, wp, lp);
}
