/*
 * Answers IAccessible calls for a chat pane by asking the pane through IAccessiblePane at each
 * call. Child id 0 (CHILDID_SELF) is the pane as a list; ids 1 to ChildCount are its lines, which
 * map to the chat's zero-based children by subtracting one. Each IAccessible method first checks
 * m_pPane, and once Disconnect has cleared it, the method answers kGone. Texts come from the pane
 * as Shift-JIS and reach the caller as BSTRs made by SjisBstr. A selection of several lines is
 * handed out as a ChildEnum whose single reference the caller owns.
 */
#include "win/view/pane_accessible.h"

#include <optional>
#include <vector>

#include "core/view/accessible_chat.h"
#include "core/view/chat_view_model.h"
#include "win/framework/text_convert.h"
#include "win/framework/window.h"

namespace tarvo::win {
namespace {

// A reader asks through a proxy that answers this when the object behind it is gone.
constexpr HRESULT kGone = RPC_E_DISCONNECTED;

// Only a VT_I4 variant names a child; any other type, such as VT_EMPTY or a dispatch pointer,
// makes ChildOf answer -1.
bool IsChildId(const VARIANT& v) { return v.vt == VT_I4; }

// A text answer: the Shift-JIS text as the caller's BSTR.
HRESULT SjisAnswer(const std::string& sjis, BSTR* out) {
  *out = SjisBstr(sjis);
  // SjisBstr gives null only when the string cannot be allocated, so null is reported as out of
  // memory; an empty text still yields an empty, non-null BSTR.
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Child ids, roles and state bits all travel in IAccessible as VT_I4, so this one helper fills
// each of them.
void SetChildVariant(VARIANT* out, long id) {
  ::VariantInit(out);
  out->vt = VT_I4;
  out->lVal = id;
}

// The selected children, when more than one, as the enumeration of child ids a reader walks.
class ChildEnum final : public IEnumVARIANT {
 public:
  // The object starts with one reference, owned by whoever receives it; m_at is the index of the
  // next id to hand out, so a clone resumes from the same place.
  explicit ChildEnum(std::vector<long> ids, ULONG at = 0) : m_ids(std::move(ids)), m_at(at) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumVARIANT) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_nRefs); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = ::InterlockedDecrement(&m_nRefs);
    if (left == 0) delete this;
    return left;
  }
  // Fills as many variants as remain. For example, with 3 ids, m_at 1 and count 5, it fills two,
  // sets fetched to 2 and returns S_FALSE.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG n = 0;
    for (; n < count && m_at < m_ids.size(); ++n) SetChildVariant(&out[n], m_ids[m_at++]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  // left is taken before moving, so the position never passes the end. For example, with 4 ids,
  // m_at 3 and count 2, left is 1, m_at becomes 4 and the result is S_FALSE.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    const ULONG left = static_cast<ULONG>(m_ids.size()) - m_at;
    m_at += std::min(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_at = 0;
    return S_OK;
  }
  // The copy takes the ids and the position, so the copy and the original advance independently of
  // each other.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = new ChildEnum(m_ids, m_at);
    return S_OK;
  }

 private:
  // The destructor is private, so the object can only be destroyed by the last Release.
  ~ChildEnum() = default;
  LONG m_nRefs = 1;
  std::vector<long> m_ids;
  ULONG m_at;
};

}  // namespace

BSTR SjisBstr(const std::string& sjis) {
  const std::wstring wide = ToWide(sjis);
  return ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// IUnknown, IDispatch and IAccessible all return the same IAccessible pointer, since IAccessible
// derives from IDispatch; this keeps one COM identity.
HRESULT PaneAccessible::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG PaneAccessible::AddRef() { return ::InterlockedIncrement(&m_nRefs); }

ULONG PaneAccessible::Release() {
  const ULONG left = ::InterlockedDecrement(&m_nRefs);
  if (left == 0) delete this;
  return left;
}

// A count of 0 tells callers that no type information exists, which matches GetTypeInfo's
// E_NOTIMPL.
HRESULT PaneAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT PaneAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT PaneAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT PaneAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
  return E_NOTIMPL;
}

// With 5 lines: lVal 3 gives 3, lVal 6 gives -1, and CHILDID_SELF gives 0. Any other id reads
// m_pPane, so callers check it first.
int PaneAccessible::ChildOf(const VARIANT& child) const {
  if (!IsChildId(child)) return -1;
  if (child.lVal == CHILDID_SELF) return 0;
  return child.lVal >= 1 && child.lVal <= m_pPane->Chat().ChildCount() ? child.lVal : -1;
}

// Readers climb from this client object to the standard object that the system makes for the
// pane's window.
HRESULT PaneAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!m_pPane) return kGone;
  // The pane's window, as the system presents it, holds this client area.
  return ::AccessibleObjectFromWindow(m_pPane->PaneWindow(), static_cast<DWORD>(OBJID_WINDOW),
                                      IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT PaneAccessible::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!m_pPane) return kGone;
  *count = m_pPane->Chat().ChildCount();
  return S_OK;
}

// S_FALSE for a valid line means it has no object of its own; the pane itself (0) is not a child
// of itself and is rejected.
HRESULT PaneAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!m_pPane) return kGone;
  // The lines are simple elements: the reader asks this object about them by their ids.
  return ChildOf(child) > 0 ? S_FALSE : E_INVALIDARG;
}

// For the pane, an empty name answers S_FALSE with a null BSTR. A line's name comes from
// ChildName(c - 1) and is sent even when empty.
HRESULT PaneAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  const std::string text = c == 0 ? m_pPane->PaneName() : m_pPane->Chat().ChildName(c - 1);
  if (c == 0 && text.empty()) return S_FALSE;
  return SjisAnswer(text, name);
}

HRESULT PaneAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  // A line's text is its name; only the pane has a value.
  if (c > 0) return DISP_E_MEMBERNOTFOUND;
  return SjisAnswer(m_pPane->PaneValue(), value);
}

// The pane has no description and answers S_FALSE; a line is described by its chat child's
// description.
HRESULT PaneAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  if (c == 0) return S_FALSE;
  return SjisAnswer(m_pPane->Chat().ChildDescription(c - 1), description);
}

// Matches the list model: the pane is a list and each line is a list item.
HRESULT PaneAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  ::VariantInit(role);
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  SetChildVariant(role, c == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

// Every object is read-only. The pane and its lines are focusable only when the model is
// selectable. A line is focused only while the pane's window has the keyboard focus and it is the
// chat's focused child. A line is selected when its index lies in the inclusive selection range;
// for example, a range of 2 to 4 marks ids 3, 4 and 5.
HRESULT PaneAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  ::VariantInit(state);
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  const tarvo::AccessibleChat& chat = m_pPane->Chat();
  const HWND pane = m_pPane->PaneWindow();
  const bool selectable = m_pPane->Model().Selectable();
  const bool focused = ::GetFocus() == pane;
  long bits = STATE_SYSTEM_READONLY;
  if (c == 0) {
    if (selectable) bits |= STATE_SYSTEM_FOCUSABLE;
    if (focused) bits |= STATE_SYSTEM_FOCUSED;
    if (!::IsWindowVisible(pane)) bits |= STATE_SYSTEM_INVISIBLE;
  } else {
    if (selectable) bits |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (const std::optional<tarvo::ChildRange> sel = chat.SelectedChildren();
        sel && c - 1 >= sel->first && c - 1 <= sel->last)
      bits |= STATE_SYSTEM_SELECTED;
    if (focused && chat.FocusedChild() == c - 1) bits |= STATE_SYSTEM_FOCUSED;
  }
  SetChildVariant(state, bits);
  return S_OK;
}

// Help, help topic, shortcut and default action have nothing to give: S_FALSE with the outputs
// cleared, or kGone once disconnected.
HRESULT PaneAccessible::get_accHelp(VARIANT, BSTR* help) {
  if (!help) return E_POINTER;
  *help = nullptr;
  return m_pPane ? S_FALSE : kGone;
}

HRESULT PaneAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = -1;
  return m_pPane ? S_FALSE : kGone;
}

HRESULT PaneAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  return m_pPane ? S_FALSE : kGone;
}

// When the focus is in another window, this answers S_FALSE with VT_EMPTY. Otherwise it answers
// the focused line's id, or CHILDID_SELF when no line holds the focus.
HRESULT PaneAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  ::VariantInit(focus);
  if (!m_pPane) return kGone;
  if (::GetFocus() != m_pPane->PaneWindow()) return S_FALSE;
  const std::optional<int> child = m_pPane->Chat().FocusedChild();
  SetChildVariant(focus, child ? *child + 1 : CHILDID_SELF);
  return S_OK;
}

// No selection gives S_FALSE. One line gives its id as VT_I4. A range gives an enumerator; for
// example, children 2 to 4 enumerate ids 3, 4 and 5. The caller owns the enumerator's initial
// reference.
HRESULT PaneAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  ::VariantInit(selection);
  if (!m_pPane) return kGone;
  const std::optional<tarvo::ChildRange> sel = m_pPane->Chat().SelectedChildren();
  if (!sel) return S_FALSE;
  if (sel->first == sel->last) {
    SetChildVariant(selection, sel->first + 1);
    return S_OK;
  }
  std::vector<long> ids;
  for (int i = sel->first; i <= sel->last; ++i) ids.push_back(i + 1);
  selection->vt = VT_UNKNOWN;
  selection->punkVal = new ChildEnum(std::move(ids));
  return S_OK;
}

HRESULT PaneAccessible::get_accDefaultAction(VARIANT, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  return m_pPane ? S_FALSE : kGone;
}

// The pane itself can only take the focus, and only when it is selectable. A line needs
// TAKESELECTION or TAKEFOCUS; other flags alone, such as extend or add, are rejected.
HRESULT PaneAccessible::accSelect(long flags, VARIANT child) {
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  const bool takeFocus = (flags & SELFLAG_TAKEFOCUS) != 0;
  if (c == 0) {
    if (!takeFocus || !m_pPane->Model().Selectable()) return DISP_E_MEMBERNOTFOUND;
    ::SetFocus(m_pPane->PaneWindow());
    return S_OK;
  }
  // One line at a time: taking the selection or the focus selects it.
  if (!(flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS))) return E_INVALIDARG;
  return m_pPane->SelectChild(c - 1, takeFocus) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT PaneAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  if (!m_pPane) return kGone;
  const int c = ChildOf(child);
  if (c < 0) return E_INVALIDARG;
  const HWND pane = m_pPane->PaneWindow();
  // The whole client area is the pane's own box. For a line, this is replaced by the band of its
  // shown rows; a line with no shown rows is invalid. The RECT is then mapped to the screen as its
  // two corner POINTs.
  RECT r = ClientRect(pane);
  if (c > 0) {
    const std::optional<tarvo::LineRows> rows = m_pPane->Chat().ChildRows(c - 1);
    if (!rows) return E_INVALIDARG;
    const tarvo::ViewRect band = m_pPane->Model().RowBand(rows->firstShown, rows->lastShown);
    r = RECT{band.left, band.top, band.right, band.bottom};
  }
  ::MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&r), 2);
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

// Only lines are siblings of each other here; the pane's first and last child are ids 1 and count.
HRESULT PaneAccessible::accNavigate(long dir, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  ::VariantInit(end);
  if (!m_pPane) return kGone;
  const int c = ChildOf(start);
  if (c < 0) return E_INVALIDARG;
  const int count = m_pPane->Chat().ChildCount();
  int to = 0;
  switch (dir) {
    case NAVDIR_FIRSTCHILD:
      if (c != 0) return E_INVALIDARG;
      to = 1;
      break;
    case NAVDIR_LASTCHILD:
      if (c != 0) return E_INVALIDARG;
      to = count;
      break;
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
      // The pane's own neighbours are its window's to tell.
      if (c == 0) return S_FALSE;
      to = c + 1;
      break;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
      if (c == 0) return S_FALSE;
      to = c - 1;
      break;
    case NAVDIR_LEFT:
    case NAVDIR_RIGHT:
      return S_FALSE;
    default:
      return E_INVALIDARG;
  }
  // The target is checked against the line count. For example, with 5 lines, NEXT from 5 gives 6,
  // which answers S_FALSE; FIRSTCHILD of an empty pane gives 1 > 0, which also answers S_FALSE.
  if (to < 1 || to > count) return S_FALSE;
  SetChildVariant(end, to);
  return S_OK;
}

// The screen point is turned into client coordinates. Outside the client area, the answer is
// S_FALSE. Inside, a point that falls below the last row, or on no line, answers the pane itself.
HRESULT PaneAccessible::accHitTest(long x, long y, VARIANT* child) {
  if (!child) return E_POINTER;
  ::VariantInit(child);
  if (!m_pPane) return kGone;
  const HWND pane = m_pPane->PaneWindow();
  POINT p{x, y};
  ::ScreenToClient(pane, &p);
  const RECT client = ClientRect(pane);
  if (!::PtInRect(&client, p)) return S_FALSE;
  const tarvo::ChatViewModel& model = m_pPane->Model();
  // The one-pixel span finds the screen row under y, if any; first < end only when a row covers
  // that pixel. Top() turns the screen row into a row of the whole text.
  const auto [first, end] = model.ScreenRowsBetween(p.y, p.y + 1);
  std::optional<int> hit;
  if (first < end) hit = m_pPane->Chat().ChildAtRow(model.Top() + first);
  SetChildVariant(child, hit ? *hit + 1 : CHILDID_SELF);
  return S_OK;
}

// Lines have no default action, and the pane's name and value cannot be set.
HRESULT PaneAccessible::accDoDefaultAction(VARIANT) {
  return m_pPane ? DISP_E_MEMBERNOTFOUND : kGone;
}
HRESULT PaneAccessible::put_accName(VARIANT, BSTR) { return m_pPane ? E_NOTIMPL : kGone; }
HRESULT PaneAccessible::put_accValue(VARIANT, BSTR) { return m_pPane ? E_NOTIMPL : kGone; }

}  // namespace tarvo::win
