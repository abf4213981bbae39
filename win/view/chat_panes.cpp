#include "win/view/chat_panes.h"

#include "core/chat/tarvo_doc.h"
#include "core/frame/frame_keys.h"
#include "core/frame/text_output.h"
#include "core/platform/dpi_scale.h"
#include "core/text/line_end.h"
#include "res/resource.h"
#include "win/framework/frame.h"
#include "win/framework/frame_timer_ids.h"
#include "win/framework/window.h"
#include "win/platform/resource_string_table.h"

namespace {
// How long the window stays active with the newest line in sight before the marker goes: long
// enough to be seen by a user coming back to a window that never left the bottom.
constexpr UINT kMarkerStayMs = 2000;
}  // namespace

CChatPanes::CChatPanes(const Services& services)
    : m_services(services),
      m_commands{
          {ID_VIEW_BACKSCROLL, [this] { ToggleBackScroll(true); }, nullptr,
           [this] { return IsBackScrollOpen(); }},
          // Copy where the input line or the find bar has nothing selected (they come first in
          // the route when they have the focus): the back-scroll pane's selection, a match found
          // in it as often as not, as long as the pane is open to show what is copied. Before
          // the active pane, which is the live one as often as not and has nothing to copy.
          tarvo::win::CommandRow(ID_EDIT_COPY, [this] { m_back.OnCommand(ID_EDIT_COPY); })
              .While([this] { return IsBackScrollOpen() && m_back.HasSelection(); }),
          {ID_VIEW_MARK_READ, [this] { MarkRead(); }, [this] { return HasUnreadMarker(); }},
          {ID_VIEW_GOTO_UNREAD, [this] { GoToMarker(); }, [this] { return HasUnreadMarker(); }},
      } {}

bool CChatPanes::Create(tarvo::win::FrameWindow& frame, UINT id, int backScrollHeight,
                        int heightDpi) {
  m_pFrame = &frame;
  m_nDpi = frame.Dpi();
  // The height was kept in pixels of the scaling of its time.
  m_nRememberedHeight =
      backScrollHeight > 0 ? tarvo::Rescale(backScrollHeight, heightDpi, m_nDpi) : backScrollHeight;
  if (!m_splitter.Create(frame.Hwnd(), id)) return false;
  if (!m_back.Create(m_splitter.Hwnd(), IDW_BACK_SCROLL_PANE, &m_services.doc, &frame))
    return false;
  if (!m_live.Create(m_splitter.Hwnd(), IDW_LIVE_PANE, &m_services.doc, &frame)) return false;
  m_back.SetUnreadMarker(&m_marker);
  m_live.SetUnreadMarker(&m_marker);
  m_back.SetOutput(&m_services.output);
  m_live.SetOutput(&m_services.output);
  m_back.SetLinkHost(m_services.links);
  m_live.SetLinkHost(m_services.links);
  m_live.SetAnnounceSettings(m_services.announce);
  const tarvo::win::ResourceStringTable strings(::GetModuleHandleW(nullptr));
  m_back.SetAccessibleName(strings.Load(IDS_PANE_BACK_SCROLL_NAME));
  m_live.SetAccessibleName(strings.Load(IDS_PANE_LIVE_NAME));
  m_splitter.SetPane(0, m_back.Hwnd());
  m_splitter.SetPane(1, m_live.Hwnd());
  m_splitter.SetUpperHeight(0);
  m_splitter.SetDpi(m_nDpi);
  m_back.SetDpi(m_nDpi);
  m_live.SetDpi(m_nDpi);
  frame.SetClient(m_splitter.Hwnd());
  frame.SetActiveView(&m_live);
  return true;
}

void CChatPanes::ToggleBackScroll(bool moveFocus) {
  const RECT live = tarvo::win::ClientRect(m_live.Hwnd());
  const tarvo::BackScrollToggle t = tarvo::ToggleBackScroll(
      BackScrollOpenHeight(), m_nRememberedHeight, tarvo::win::Height(live));
  m_nRememberedHeight = t.storedHeight;
  // The focus moves first, so that whoever sees the pane open or closed also sees the focus
  // where it belongs. The pane keeps the focus it takes here once it has its height.
  if (moveFocus) {
    if (t.opened)
      FocusBackScroll();
    else
      m_services.output.InputLine().FocusInputLine();
  }
  m_splitter.SetUpperHeight(t.newHeight);
  m_splitter.RecalcLayout();
  if (t.opened) m_back.ScrollToEnd();
}

void CChatPanes::ShowRange(tarvo::TextPos begin, tarvo::TextPos end, bool focused) {
  // The live pane goes on following the chat; the range is shown in the back-scroll pane.
  if (!IsBackScrollOpen())
    ToggleBackScroll(focused);
  else if (focused)
    FocusBackScroll();
  m_back.SelectRange(begin, end);
}

void CChatPanes::ShowRows(int first, int last) {
  const int end = static_cast<int>(tarvo::WithoutLineEnd(m_services.doc.GetRow(last)).size());
  ShowRange({0, first}, {end, last}, true);
}

bool CChatPanes::Contains(HWND window) const {
  auto within = [window](HWND pane) {
    return pane && window && (window == pane || ::IsChild(pane, window));
  };
  return within(m_live.Hwnd()) || within(m_back.Hwnd());
}

void CChatPanes::SetChatFont(HFONT font, int /*dpi*/) {
  m_live.SetChatFont(font, true);
  m_back.SetChatFont(font, true);
}

void CChatPanes::SetDpi(int dpi) {
  // The remembered height stays as large against the rows of text as it was.
  if (m_nRememberedHeight > 0)
    m_nRememberedHeight = tarvo::Rescale(m_nRememberedHeight, m_nDpi, dpi);
  m_nDpi = dpi;
  m_splitter.SetDpi(dpi);
  m_back.SetDpi(dpi);
  m_live.SetDpi(dpi);
}

CTarvoView* CChatPanes::ActivePane() {
  const tarvo::win::Window* active = m_pFrame ? m_pFrame->ActiveView() : nullptr;
  if (active == &m_live) return &m_live;
  if (active == &m_back) return &m_back;
  return nullptr;
}

bool CChatPanes::OnCommand(UINT id) {
  if (m_commands.OnCommand(id)) return true;
  CTarvoView* active = ActivePane();
  return active && active->OnCommand(id);
}

bool CChatPanes::OnUpdateCommand(UINT id, tarvo::win::CommandState& state) {
  if (m_commands.OnUpdateCommand(id, state)) return true;
  CTarvoView* active = ActivePane();
  return active && active->OnUpdateCommand(id, state);
}

std::optional<int> CChatPanes::MarkerRow() const {
  const tarvo::CTarvoDoc& doc = m_services.doc;
  return m_marker.Row(doc.RowId(0), doc.GetRowCount());
}

bool CChatPanes::HasUnreadMarker() const { return MarkerRow().has_value(); }

void CChatPanes::AfterMarker(std::optional<int> before) {
  if (MarkerRow() != before) {
    m_live.RedrawRows();
    m_back.RedrawRows();
  }
  const bool wait = m_marker.WaitsToGo() && MarkerRow().has_value();
  if (!m_pFrame || !m_pFrame->Hwnd() || wait == m_bTimerRunning) return;
  // The moment is timed from when the user came to see the bottom, not from the last line.
  if (wait)
    m_bTimerRunning =
        ::SetTimer(m_pFrame->Hwnd(), tarvo::win::TIMER_READMARKER, kMarkerStayMs, nullptr) != 0;
  else
    ::KillTimer(m_pFrame->Hwnd(), tarvo::win::TIMER_READMARKER);
  if (!wait) m_bTimerRunning = false;
}

void CChatPanes::OnFrameActivated(bool active) {
  const std::optional<int> before = MarkerRow();
  m_bActive = active;
  m_marker.OnSightChanged(Sight());
  AfterMarker(before);
}

void CChatPanes::OnUserActed() {
  if (!m_marker.WaitsToGo()) return;
  const std::optional<int> before = MarkerRow();
  m_marker.OnUserActed();
  AfterMarker(before);
}

bool CChatPanes::OnTimer(UINT_PTR id) {
  if (id != tarvo::win::TIMER_READMARKER) return false;
  if (m_pFrame) ::KillTimer(m_pFrame->Hwnd(), tarvo::win::TIMER_READMARKER);
  m_bTimerRunning = false;
  const std::optional<int> before = MarkerRow();
  m_marker.OnReadAWhile();
  AfterMarker(before);
  return true;
}

void CChatPanes::OnLineReceived(std::int64_t lineId) {
  const std::optional<int> before = MarkerRow();
  // The live pane followed the new rows already; whether it still shows the bottom is asked now.
  m_marker.OnSightChanged(Sight());
  m_marker.OnLineArrived(lineId);
  AfterMarker(before);
}

void CChatPanes::MarkRead() {
  const std::optional<int> before = MarkerRow();
  m_marker.MarkRead();
  AfterMarker(before);
}

void CChatPanes::GoToMarker() {
  const std::optional<int> row = MarkerRow();
  if (row) ShowRange({0, *row}, {0, *row}, true);
}
