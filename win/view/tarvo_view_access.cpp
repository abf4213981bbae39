// A chat pane and a screen reader: the pane's accessible object handed out on request, the
// reader told when the caret or the selection goes to another line, and the pane's answers to
// the object.
#include <optional>
#include <string>
#include <utility>

#include "core/text/line_end.h"
#include "core/view/accessible_chat.h"
#include "win/framework/accessible_base.h"
#include "win/view/pane_announcer.h"
#include "win/view/pane_uia.h"
#include "win/view/tarvo_view.h"

using tarvo::win::PaneAccessible;

// Answers WM_GETOBJECT: the client object id gets the pane's IAccessible object and the automation
// ids get the element from Element(); a pane without its accessible chat, or any other id, gets
// the default handling.
LRESULT CTarvoView::OnGetObject(WPARAM wp, LPARAM lp) {
  if (static_cast<LONG>(lp) == OBJID_CLIENT && m_pChat) {
    tarvo::win::EnsureComOnThisThread();
    // Made on the first request and kept with one reference, so every later request hands out the
    // same object.
    if (!m_pAccessible) m_pAccessible = new PaneAccessible(*this);
    return ::LresultFromObject(IID_IAccessible, wp, m_pAccessible);
  }
  if (static_cast<LONG>(lp) == tarvo::win::uia::kRootObjectId && m_pChat &&
      tarvo::win::uia::Available()) {
    if (tarvo::win::uia::PaneElement* element = Element())
      return tarvo::win::uia::ReturnElement(m_hWnd, wp, lp, element);
  }
  if (static_cast<LONG>(lp) == tarvo::win::uia::kOwnElementObjectId && m_pChat) {
    if (tarvo::win::uia::PaneElement* element = Element())
      return tarvo::win::uia::ReturnOwnElement(wp, element);
  }
  return Default(WM_GETOBJECT, wp, lp);
}

// Made only once there is a chat and automation is available; until then, or on failure, this
// returns null and the next call tries again.
tarvo::win::uia::PaneElement* CTarvoView::Element() {
  if (!m_pElement && m_pChat && tarvo::win::uia::Available()) {
    tarvo::win::EnsureComOnThisThread();
    m_pElement = tarvo::win::uia::MakeElement(*this);
  }
  return m_pElement;
}

// Each object is disconnected before its reference is released, and the pointer is cleared so that
// a later request makes a new one.
void CTarvoView::DisconnectAccessible() {
  if (m_pAccessible) {
    m_pAccessible->Disconnect();
    m_pAccessible->Release();
    m_pAccessible = nullptr;
  }
  if (m_pElement) {
    if (m_hWnd) tarvo::win::uia::ForgetWindow(m_hWnd);
    tarvo::win::uia::Disconnect(m_pElement);
    tarvo::win::uia::Release(m_pElement);
    m_pElement = nullptr;
  }
}

// A pane that selects answers with its chat's value; otherwise with the announcer's fresh text, or
// empty in a pane that does not announce.
std::string CTarvoView::PaneValue() const {
  if (m_pModel->Selectable()) return m_pChat->Value();
  return m_pAnnouncer ? m_pAnnouncer->FreshText() : std::string();
}

bool CTarvoView::SelectChild(int child, bool takeFocus) {
  if (!m_options.selectable) return false;
  const std::optional<tarvo::LineRows> rows = m_pChat->ChildRows(child);
  if (!rows) return false;
  if (takeFocus) ::SetFocus(m_hWnd);
  // The range runs from column 0 of the child's first row to the end of its last row, without the
  // line end: a last row "hi" plus its line end gives column 2.
  const int end = static_cast<int>(tarvo::WithoutLineEnd(Rows().GetRow(rows->last)).size());
  SelectRange({0, rows->first}, {end, rows->last});
  return true;
}

void CTarvoView::NotifyLineMoves() {
  if (!m_hWnd || !m_pChat || !m_options.selectable) return;
  // The watch reports only what changed since the reader was last told; focus news depends on the
  // pane holding the keyboard focus.
  const tarvo::LineMoveNews news = m_lineMoves.Next(*m_pChat, ::GetFocus() == m_hWnd);
  if (news.focusedChild)
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, *news.focusedChild + 1);
  if (!news.selectionChanged) return;
  // A single selected line is announced on its own child; any other selection is announced on the
  // pane itself.
  if (news.selectedChild)
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, *news.selectedChild + 1);
  else
    ::NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
  // The pane's value is the selection's text.
  ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}
