/*
 * Answers a screen reader's WM_GETOBJECT for a window that draws its own items. At the first
 * question for the client area, OnMessage makes one Object. The Object wraps the system's standard
 * object for the window and the window's AccessibleItems, and OnMessage hands it out through the
 * accessibility library. Most IAccessible calls first check, through Check or Alive, that the
 * object still stands for a live window. A child's answers come from the items, while most answers
 * for the window itself come from the standard object. At WM_NCDESTROY, or when the answer is
 * destroyed, CutOff severs the object from both, so readers still holding it get
 * CO_E_OBJNOTCONNECTED.
 */
#include "win/framework/accessible_base.h"

// clang-format off
#include <windows.h>
#include <objbase.h>  // after the platform's types
#include <oleauto.h>
// clang-format on

namespace tarvo::win {

namespace {

// The accessibility library's entry points, looked up once.
struct AccessLibrary {
  using ResultFn = LRESULT(WINAPI*)(REFIID, WPARAM, IUnknown*);
  using FromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  using StandardFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  ResultFn result = nullptr;
  FromWindowFn fromWindow = nullptr;
  StandardFn standard = nullptr;

  // A function-local static loads the library and looks up its three entry points once, and later
  // calls on any thread see that result. A missing DLL or entry point leaves a null pointer, which
  // the wrappers below turn into 0 or E_NOTIMPL.
  static const AccessLibrary& Get() {
    static const AccessLibrary library = [] {
      AccessLibrary l;
      if (HMODULE dll = ::LoadLibraryW(L"oleacc.dll")) {
        l.result = reinterpret_cast<ResultFn>(
            reinterpret_cast<void*>(::GetProcAddress(dll, "LresultFromObject")));
        l.fromWindow = reinterpret_cast<FromWindowFn>(
            reinterpret_cast<void*>(::GetProcAddress(dll, "AccessibleObjectFromWindow")));
        l.standard = reinterpret_cast<StandardFn>(
            reinterpret_cast<void*>(::GetProcAddress(dll, "CreateStdAccessibleObject")));
      }
      return l;
    }();
    return library;
  }
};

// The child a VARIANT names, or -1 when it names none.
long ChildOf(const VARIANT& v) {
  // A VT_I4 child number is returned as it is, even out of range, and Check rejects it later. Any
  // type other than VT_I4 or VT_EMPTY gives -1, which Valid refuses, so Check answers
  // E_INVALIDARG.
  if (v.vt == VT_I4) return v.lVal;
  if (v.vt == VT_EMPTY) return kChildSelf;
  return -1;
}

// An empty text gives a null BSTR and S_FALSE, so a child with no description or shortcut reports
// none rather than an empty string. The BSTR allocated on success belongs to the caller.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Carries child ids, and also the role and state numbers, which go to the reader as VT_I4 too.
void SetChild(VARIANT* v, long child) {
  ::VariantInit(v);
  v->vt = VT_I4;
  v->lVal = child;
}

}  // namespace

void EnsureComOnThisThread() {
  // The flag is per thread because COM is started per thread. A failure other than
  // RPC_E_CHANGED_MODE leaves it false, so the next call tries again.
  thread_local bool started = false;
  if (started) return;
  // Kept for the thread's life: the objects handed out may be called until the program ends.
  // Already started by someone else in another mode still lets objects be marshalled.
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  started = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

LRESULT AccessibleResult(IUnknown* object, WPARAM wp) {
  const auto& l = AccessLibrary::Get();
  // `wp` is the WM_GETOBJECT wParam, passed on unchanged. A missing library gives 0, which
  // OnMessage treats as no answer.
  return l.result ? l.result(kIidAccessible, wp, object) : 0;
}

HRESULT AccessibleFromWindow(HWND window, DWORD objectId, void** object) {
  const auto& l = AccessLibrary::Get();
  return l.fromWindow ? l.fromWindow(window, objectId, kIidAccessible, object) : E_NOTIMPL;
}

HRESULT StandardAccessible(HWND window, LONG objectId, void** object) {
  const auto& l = AccessLibrary::Get();
  return l.standard ? l.standard(window, objectId, kIidAccessible, object) : E_NOTIMPL;
}

// The object a reader holds. What concerns the window itself (its parent, place, state and the
// like) is the system's standard object's answer; the children are the window's items.
class AccessibleAnswer::Object final : public IAccessible {
 public:
  // Starts with one reference, which AccessibleAnswer holds, and takes over the standard object's
  // reference from StandardAccessible. The items are borrowed and are used only until CutOff nulls
  // the pointer.
  Object(HWND window, AccessibleItems& items, IAccessible* standard)
      : m_hWnd(window), m_pItems(&items), m_pStandard(standard) {}

  // After this, Alive is false, so the checked calls fail; the object itself lives until its last
  // reference is released.
  void CutOff() {
    m_pItems = nullptr;
    if (m_pStandard) m_pStandard->Release();
    m_pStandard = nullptr;
    // Readers' proxies let go of it now rather than when they next call.
    ::CoDisconnectObject(static_cast<IUnknown*>(this), 0);
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IAccessible derives from IDispatch, so one pointer serves IUnknown, IDispatch and
    // IAccessible alike.
    if (::IsEqualGUID(iid, IID_IUnknown) || ::IsEqualGUID(iid, IID_IDispatch) ||
        ::IsEqualGUID(iid, kIidAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_nRefs); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&m_nRefs);
    // The destructor is private, so Release is the only way the object is deleted.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers call the methods directly; nothing is described for scripts.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return m_pStandard->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    *count = m_pItems->ChildCount();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // For a valid child the answer is S_FALSE with a null object, the sign of a simple element.
    // Child 0 asks for the object itself, which is not its own child.
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    // The children are simple elements, answered through this object.
    return ChildOf(child) == kChildSelf ? E_INVALIDARG : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    // The name is found in order: a child's name comes from the items. The window's own name comes
    // from the items when not empty. Otherwise the standard object gives it, from the window's
    // label or text.
    if (c != kChildSelf) return Text(m_pItems->ChildName(c), name);
    if (std::wstring own = m_pItems->Name(); !own.empty()) return Text(own, name);
    return m_pStandard->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    // Only the window itself may have a value; children have none.
    if (ChildOf(child) != kChildSelf) return DISP_E_MEMBERNOTFOUND;
    return m_pStandard->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c != kChildSelf) return Text(m_pItems->ChildDescription(c), description);
    return m_pStandard->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    // The role of the window itself comes from the items, not the standard object, unlike its
    // state below.
    SetChild(role, c == kChildSelf ? m_pItems->Role() : m_pItems->ChildRole(c));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c == kChildSelf) return m_pStandard->get_accState(child, state);
    SetChild(state, m_pItems->ChildState(c));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    if (!help) return E_POINTER;
    *help = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    // Children have no help text, so S_FALSE with a null string.
    if (ChildOf(child) != kChildSelf) return S_FALSE;
    return m_pStandard->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    // Once the child is checked, help topics are never supported.
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    if (!shortcut) return E_POINTER;
    *shortcut = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c != kChildSelf) return Text(m_pItems->ChildShortcut(c), shortcut);
    return m_pStandard->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // No focus is reported while another window has it. Otherwise an out-of-range FocusedChild,
    // such as its default 0, reports the window itself.
    if (::GetFocus() != m_hWnd) return S_FALSE;
    SetChild(child, Valid(m_pItems->FocusedChild()) ? m_pItems->FocusedChild() : kChildSelf);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    if (!children) return E_POINTER;
    ::VariantInit(children);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const int selected = m_pItems->SelectedChild();
    // At most one child is reported as selected; 0 or an out-of-range number means none.
    if (selected <= 0 || !Valid(selected)) return S_FALSE;
    SetChild(children, selected);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    *action = nullptr;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c != kChildSelf) return Text(m_pItems->ChildAction(c), action);
    return m_pStandard->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c == kChildSelf) return m_pStandard->accSelect(flags, child);
    // A child the items could not select is reported as DISP_E_MEMBERNOTFOUND.
    return m_pItems->SelectChild(c, flags) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c == kChildSelf) return m_pStandard->accLocation(left, top, width, height, child);
    // The items give client coordinates, and only the top-left corner is moved to the screen. For
    // example, a child at (10,20)-(110,40) with the client origin at screen (300,200) gives left
    // 310, top 220, width 100 and height 20. A child out of view gives S_FALSE with zeros.
    const std::optional<RECT> r = m_pItems->ChildRect(c);
    if (!r) return S_FALSE;
    POINT corner{r->left, r->top};
    ::ClientToScreen(m_hWnd, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = r->right - r->left;
    *height = r->bottom - r->top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    const HRESULT hr = Check(start);
    if (hr != S_OK) return hr;
    constexpr long kUp = 1, kDown = 2, kNext = 5, kPrevious = 6, kFirstChild = 7, kLastChild = 8;
    const long c = ChildOf(start);
    const long count = m_pItems->ChildCount();
    long to = 0;
    // From the window itself, only first and last child are answered here; other directions go to
    // the standard object. With no children, both give `to` 0 and end as S_FALSE.
    if (c == kChildSelf) {
      if (direction != kFirstChild && direction != kLastChild)
        return m_pStandard->accNavigate(direction, start, end);
      to = direction == kFirstChild ? 1 : count;
    } else if (direction == kNext || direction == kDown) {
      // Next or down from the last child goes past `count`; for example, child 3 of 3 gives 4 and
      // S_FALSE.
      to = c + 1;
    } else if (direction == kPrevious || direction == kUp) {
      to = c - 1;
    } else if (direction == kFirstChild || direction == kLastChild) {
      // A simple element has no children of its own.
      return E_INVALIDARG;
    } else {
      return S_FALSE;
    }
    // Directions not handled above reach here only from a child, as S_FALSE.
    if (to < 1 || to > count) return S_FALSE;
    SetChild(end, to);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    ::ScreenToClient(m_hWnd, &p);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, p)) return S_FALSE;
    long found = kChildSelf;
    const int count = m_pItems->ChildCount();
    for (int i = 1; i <= count && found == kChildSelf; ++i) {
      const std::optional<RECT> r = m_pItems->ChildRect(i);
      if (r && ::PtInRect(&*r, p)) found = i;
    }
    SetChild(child, found);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const HRESULT hr = Check(child);
    if (hr != S_OK) return hr;
    const long c = ChildOf(child);
    if (c == kChildSelf) return m_pStandard->accDoDefaultAction(child);
    // A child action the items could not carry out is reported as DISP_E_MEMBERNOTFOUND.
    return m_pItems->DoChildAction(c) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  // Names and values cannot be set by a reader.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Object() = default;
  // IsWindow also catches a window already gone before CutOff ran.
  bool Alive() const { return m_pItems && m_pStandard && ::IsWindow(m_hWnd); }
  // ChildCount is asked at every call, so a change in the items is seen at once.
  bool Valid(long child) const { return child >= 1 && child <= m_pItems->ChildCount(); }
  // S_OK when the object still stands for its window and `child` is itself or one of its
  // children.
  HRESULT Check(const VARIANT& child) const {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const long c = ChildOf(child);
    return c == kChildSelf || Valid(c) ? S_OK : E_INVALIDARG;
  }

  LONG m_nRefs = 1;
  HWND m_hWnd;
  AccessibleItems* m_pItems;
  IAccessible* m_pStandard;
};

// Cuts the object off before the items it points to can go away with this answer.
AccessibleAnswer::~AccessibleAnswer() { CutOff(); }

void AccessibleAnswer::CutOff() {
  if (!m_pObject) return;
  m_pObject->CutOff();
  // Drops only this answer's reference, so readers' references may keep the severed object alive.
  m_pObject->Release();
  m_pObject = nullptr;
}

bool AccessibleAnswer::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // Returns false so the window's own procedure still handles WM_NCDESTROY.
  if (msg == WM_NCDESTROY) {
    CutOff();
    return false;
  }
  // OBJID_CLIENT is a negative LONG, so lParam is read as a signed 32-bit id. Questions for any
  // other object id go to the window's procedure.
  if (msg != WM_GETOBJECT || static_cast<LONG>(static_cast<DWORD>(lp)) != OBJID_CLIENT)
    return false;
  if (!m_pObject) {
    EnsureComOnThisThread();
    void* standard = nullptr;
    // If the standard object cannot be had, m_pObject stays null, so the next question tries
    // again.
    if (FAILED(StandardAccessible(window, OBJID_CLIENT, &standard)) || !standard) return false;
    m_pObject = new Object(window, m_items, static_cast<IAccessible*>(standard));
  }
  // Every later question is answered with the same object.
  const LRESULT answer = AccessibleResult(static_cast<IAccessible*>(m_pObject), wp);
  // A failure (a negative code) leaves the question to the window's own procedure.
  if (answer <= 0) return false;
  *result = answer;
  return true;
}

}  // namespace tarvo::win
