/*
 * Gives the pane a UI Automation provider without linking to the automation core. The core's
 * functions are looked up once at run time in TheCore, and each use checks that its pointer was
 * found. PaneElement is both the element and its text pattern, and it hands out PaneRange objects.
 * Each range holds a reference to the element and a span of LineText points. Text answers are
 * computed anew from the pane's rows at every call; methods that measure or compare a span first
 * clamp it to the current text, since rows may have changed since the range was made. The free
 * functions at the end are how the pane makes, returns, notifies and disconnects its element.
 */
#include "win/view/pane_uia.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/view/chat_view_model.h"
#include "core/view/text_range.h"
#include "win/framework/text_convert.h"
#include "win/framework/window.h"

namespace tarvo::win::uia {
namespace {

// {D6DD68D1-86FD-4332-8666-9ABEDEA2D24C}
constexpr GUID kIidElement = {
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
// {3589C92C-63F3-4367-99BB-ADA653B77CF2}
constexpr GUID kIidText = {
    0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
// {5347AD7B-C355-46F8-AFF5-909033582F63}
constexpr GUID kIidTextRange = {
    0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};
// Our own, by which a range passed back to us is known as one of ours.
// {8B6E2F14-3C1A-4E57-9D0B-6A41C2E7F953}
constexpr GUID kIidOwnRange = {
    0x8b6e2f14, 0x3c1a, 0x4e57, {0x9d, 0x0b, 0x6a, 0x41, 0xc2, 0xe7, 0xf9, 0x53}};

// The core passes property, pattern, control type and attribute ids as plain ints; these are the
// ones this provider answers, and any other id falls to the default answers below.
constexpr int kTextPattern = 10014;
constexpr int kControlTypeProperty = 30003;
constexpr int kNameProperty = 30005;
constexpr int kHasKeyboardFocusProperty = 30008;
constexpr int kIsKeyboardFocusableProperty = 30009;
constexpr int kDocumentControl = 50030;
constexpr int kIsReadOnlyAttribute = 40015;
constexpr int kServerSideProvider = 0x1, kUseComThreading = 0x20;
constexpr HRESULT kElementGone = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);
constexpr int kItemAdded = 0, kProcessAll = 2;

// Entry points of the automation core; each stays null when the library or the export is absent.
struct Core {
  HMODULE module = nullptr;
  LRESULT(WINAPI* returnElement)(HWND, WPARAM, LPARAM, IElement*) = nullptr;
  HRESULT(WINAPI* hostFromHwnd)(HWND, IElement**) = nullptr;
  HRESULT(WINAPI* notify)(IElement*, int, int, BSTR, BSTR) = nullptr;
  HRESULT(WINAPI* notSupported)(IUnknown**) = nullptr;
  BOOL(WINAPI* clientsListening)() = nullptr;
  HRESULT(WINAPI* disconnect)(IElement*) = nullptr;
};

// The cast goes through void* to turn the FARPROC into the field's own function type; a missing
// export leaves the field null.
template <class F>
void Find(HMODULE m, const char* name, F& f) {
  f = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, name)));
}

// A function-local static is initialised once, even with several threads calling; every later call
// reuses the same table.
const Core& TheCore() {
  static const Core core = [] {
    Core c;
    c.module = ::LoadLibraryW(L"UIAutomationCore.dll");
    if (!c.module) return c;
    Find(c.module, "UiaReturnRawElementProvider", c.returnElement);
    Find(c.module, "UiaHostProviderFromHwnd", c.hostFromHwnd);
    Find(c.module, "UiaRaiseNotificationEvent", c.notify);
    Find(c.module, "UiaGetReservedNotSupportedValue", c.notSupported);
    Find(c.module, "UiaClientsAreListening", c.clientsListening);
    Find(c.module, "UiaDisconnectProvider", c.disconnect);
    return c;
  }();
  return core;
}

// The IUnknown answer shared by the provider classes: IUnknown and the class's own interface
// return self with one more reference; any other interface gives null and E_NOINTERFACE.
template <class T>
HRESULT Query(T* self, REFIID riid, const GUID& own, void** out) {
  if (!out) return E_POINTER;
  if (riid == IID_IUnknown || riid == own) {
    *out = self;
    self->AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Takes over the callers' references. SafeArrayPutElement adds a reference for each VT_UNKNOWN, so
// the loop after it drops the creation reference and leaves the array as the only owner. When no
// array can be made, the ranges are still released and null is returned.
SAFEARRAY* ArrayOfRanges(const std::vector<ITextRange*>& ranges) {
  SAFEARRAY* array = ::SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(ranges.size()));
  for (LONG i = 0; array && i < static_cast<LONG>(ranges.size()); ++i)
    ::SafeArrayPutElement(array, &i, ranges[static_cast<std::size_t>(i)]);  // adds a reference
  for (ITextRange* r : ranges) r->Release();
  return array;
}

// Out-of-range unit ints are clamped into TextUnit; for example, -1 becomes unit 0 and 99 becomes
// Document.
TextUnit UnitOf(int unit) {
  return static_cast<TextUnit>(std::clamp(unit, 0, static_cast<int>(TextUnit::Document)));
}

}  // namespace

// A single object serves as the element and as its text pattern. m_bHandedOut records whether the
// core was ever given the element, so Disconnect only asks the core to drop it in that case.
class PaneElement final : public IElement, public IText {
 public:
  explicit PaneElement(IAccessiblePane& pane) : m_pPane(&pane) {}
  // The pane is going: every call answers that the element is gone from now on, and the
  // automation core lets go of the element, if it was ever handed to it.
  void Disconnect() {
    m_pPane = nullptr;
    const Core& core = TheCore();
    if (m_bHandedOut && core.disconnect) core.disconnect(static_cast<IElement*>(this));
  }
  void HandedOut() { m_bHandedOut = true; }
  IAccessiblePane* Pane() const { return m_pPane; }
  ITextRange* NewRange(TextSpan span);

  // The text pattern interface is checked here, since Query knows only one interface of its own.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out && riid == kIidText) {
      *out = static_cast<IText*>(this);
      AddRef();
      return S_OK;
    }
    return Query(static_cast<IElement*>(this), riid, kIidElement, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_nRefs); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = ::InterlockedDecrement(&m_nRefs);
    if (left == 0) delete this;
    return left;
  }

  // The element declares itself a server-side provider that follows COM threading rules.
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(int* options) override {
    if (!options) return E_POINTER;
    *options = kServerSideProvider | kUseComThreading;
    return S_OK;
  }
  // For any pattern other than text, S_OK with a null pointer tells the core that the pattern is
  // not supported.
  HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    if (pattern == kTextPattern) {
      *out = static_cast<IText*>(this);
      AddRef();
    }
    return S_OK;
  }
  // Properties not handled here stay VT_EMPTY with S_OK, and the core then takes the host window's
  // values.
  HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT* out) override {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    if (!m_pPane) return kElementGone;
    const HWND pane = m_pPane->PaneWindow();
    switch (property) {
      case kControlTypeProperty:
        out->vt = VT_I4;
        out->lVal = kDocumentControl;
        break;
      case kNameProperty:
        // Left empty (the window's own name is the host's) when it cannot be made.
        if (!m_pPane->PaneName().empty() && (out->bstrVal = SjisBstr(m_pPane->PaneName())))
          out->vt = VT_BSTR;
        break;
      case kIsKeyboardFocusableProperty:
        out->vt = VT_BOOL;
        out->boolVal = m_pPane->Model().Selectable() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case kHasKeyboardFocusProperty:
        out->vt = VT_BOOL;
        out->boolVal = ::GetFocus() == pane ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      default:
        break;
    }
    return S_OK;
  }
  // The host provider lets the core merge in the window's own properties; without the core, this
  // answers S_OK with none.
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IElement** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    const Core& core = TheCore();
    return core.hostFromHwnd ? core.hostFromHwnd(m_pPane->PaneWindow(), out) : S_OK;
  }

  // Anchor and moving end are put in order. For example, a selection dragged up from row 3 to row
  // 1 still yields a span starting on row 1. The array owns the single range.
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    // A pane that takes no selection has neither a selection nor a caret to give: none.
    if (!m_pPane->Model().Selectable()) return S_OK;
    const LineText text(m_pPane->PaneRows());
    const auto [anchor, end] = m_pPane->PaneSelection();
    TextSpan span{text.PointOf(anchor), text.PointOf(end)};
    if (span.end < span.start) std::swap(span.start, span.end);
    *out = ArrayOfRanges({NewRange(span)});
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // Covers column 0 of the top row through the last visible row, with 1 << 30 as a column past
  // that row's end. With no visible rows, bottom equals top.
  HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    const tarvo::ChatViewModel& model = m_pPane->Model();
    const LineText text(m_pPane->PaneRows());
    const int top = model.Top();
    const int bottom = top + std::max(0, model.VisibleRowCount() - 1);
    TextSpan span{text.PointOf({0, top}), text.PointOf({1 << 30, bottom})};
    *out = ArrayOfRanges({NewRange(span)});
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // The element exposes no child elements, so any child is invalid.
  HRESULT STDMETHODCALLTYPE RangeFromChild(IElement*, ITextRange** out) override {
    if (out) *out = nullptr;
    return m_pPane ? E_INVALIDARG : kElementGone;
  }
  // The point arrives in screen coordinates. It is hit-tested in client pixels and answered as an
  // empty range at the position found.
  HRESULT STDMETHODCALLTYPE RangeFromPoint(Point point, ITextRange** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    POINT p{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
    ::ScreenToClient(m_pPane->PaneWindow(), &p);
    const LineText text(m_pPane->PaneRows());
    const TextPoint at = text.PointOf(m_pPane->Model().HitTest({p.x, p.y}));
    *out = NewRange({at, at});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRange** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!m_pPane) return kElementGone;
    const LineText text(m_pPane->PaneRows());
    *out = NewRange({text.Start(), text.End()});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) override {
    if (!out) return E_POINTER;
    if (!m_pPane) return kElementGone;
    *out = m_pPane->Model().Selectable() ? 1 : 0;  // one selection, or none
    return S_OK;
  }

 private:
  ~PaneElement() = default;
  LONG m_nRefs = 1;
  IAccessiblePane* m_pPane;
  bool m_bHandedOut = false;
};

namespace {

// The range holds a reference to its element for its whole life: it takes it in the constructor
// and drops it in the destructor. Pane() can therefore always be asked; after Disconnect it gives
// null, and calls answer kElementGone.
class PaneRange final : public ITextRange {
 public:
  PaneRange(PaneElement* element, TextSpan span) : m_pElement(element), m_span(span) {
    m_pElement->AddRef();
  }
  TextSpan Span() const { return m_span; }

  // The private id returns this object itself, so SpanOf can recognise ranges of this provider
  // behind a plain ITextRange pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out && riid == kIidOwnRange) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return Query(static_cast<ITextRange*>(this), riid, kIidTextRange, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_nRefs); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = ::InterlockedDecrement(&m_nRefs);
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Clone(ITextRange** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Pane()) return kElementGone;
    *out = new PaneRange(m_pElement, m_span);
    return S_OK;
  }
  // Two ranges are equal when both clamped spans match; a range from another element or provider
  // is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE Compare(ITextRange* range, BOOL* out) override {
    if (!out) return E_POINTER;
    const std::optional<TextSpan> other = SpanOf(range);
    if (!Pane()) return kElementGone;
    if (!other) return E_INVALIDARG;
    const LineText text(Pane()->PaneRows());
    *out = Clamped(text, m_span) == Clamped(text, *other);
    return S_OK;
  }
  // Endpoint 0 means start and any other value means end; the result is -1, 0 or 1 after clamping
  // both points.
  HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, ITextRange* target, int targetEndpoint,
                                             int* out) override {
    if (!out) return E_POINTER;
    const std::optional<TextSpan> other = SpanOf(target);
    if (!Pane()) return kElementGone;
    if (!other) return E_INVALIDARG;
    const LineText text(Pane()->PaneRows());
    const TextPoint a = text.Clamp(endpoint == 0 ? m_span.start : m_span.end);
    const TextPoint b = text.Clamp(targetEndpoint == 0 ? other->start : other->end);
    *out = a < b ? -1 : (b < a ? 1 : 0);
    return S_OK;
  }
  // The range is clamped first, then widened to the unit that encloses it; the range keeps the new
  // span.
  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) override {
    if (!Pane()) return kElementGone;
    const LineText text(Pane()->PaneRows());
    m_span = text.Enclosing(Clamped(text, m_span), UnitOf(unit));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FindAttribute(int, VARIANT, BOOL, ITextRange** out) override {
    if (out) *out = nullptr;
    return Pane() ? E_NOTIMPL : kElementGone;
  }
  HRESULT STDMETHODCALLTYPE FindText(BSTR, BOOL, BOOL, ITextRange** out) override {
    if (out) *out = nullptr;
    return Pane() ? E_NOTIMPL : kElementGone;
  }
  // Every text is read-only. Any other attribute answers the core's reserved not-supported value,
  // or VT_EMPTY when that value cannot be had.
  HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* out) override {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    if (!Pane()) return kElementGone;
    if (attribute == kIsReadOnlyAttribute) {
      out->vt = VT_BOOL;
      out->boolVal = VARIANT_TRUE;
      return S_OK;
    }
    const Core& core = TheCore();
    if (core.notSupported && SUCCEEDED(core.notSupported(&out->punkVal))) out->vt = VT_UNKNOWN;
    return S_OK;
  }
  // Produces four doubles for each visible row the span covers: screen left, screen top, width and
  // line height. For example, a span from (3, row 10) to (7, row 12) with Top 11 and 5 rows
  // visible gives rows 11 and 12; row 11 starts at column 0 and row 12 ends at column 7.
  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Pane()) return kElementGone;
    const LineText text(Pane()->PaneRows());
    const TextSpan span = Clamped(text, m_span);
    const tarvo::TextPos from = text.PosOf(span.start), to = text.PosOf(span.end);
    const tarvo::ChatViewModel& model = Pane()->Model();
    std::vector<double> rects;
    const bool empty = span.start == span.end;
    // The rows in view, of those the pane has: an empty text still maps to row 0.
    const int top = model.Top();
    const int bottom =
        std::min(top + model.VisibleRowCount(), Pane()->PaneRows().GetRowCount()) - 1;
    for (int row = std::max(from.row, top); row <= std::min(to.row, bottom); ++row) {
      const tarvo::ViewPoint a = model.PosToPoint({row == from.row ? from.column : 0, row});
      const tarvo::ViewPoint b =
          model.PosToPoint({row == to.row ? to.column : 1 << 30, row});  // the row's end
      // A row the range only touches (the next line's start after a line end) has no part of
      // it; an empty range is still shown where it stands, as a caret is.
      if (b.x <= a.x && !empty) continue;
      POINT corner{a.x, a.y};
      ::ClientToScreen(Pane()->PaneWindow(), &corner);
      rects.insert(rects.end(), {double(corner.x), double(corner.y), double(b.x - a.x),
                                 double(model.LineHeight())});
    }
    *out = ::SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(rects.size()));
    if (!*out) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(rects.size()); ++i)
      ::SafeArrayPutElement(*out, &i, &rects[static_cast<std::size_t>(i)]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IElement** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Pane()) return kElementGone;
    *out = m_pElement;
    m_pElement->AddRef();
    return S_OK;
  }
  // A negative maxLength means no limit; the cut counts UTF-16 units after the Shift-JIS text is
  // converted.
  HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Pane()) return kElementGone;
    const LineText text(Pane()->PaneRows());
    std::wstring wide = ToWide(text.Text(m_span));
    if (maxLength >= 0 && wide.size() > static_cast<std::size_t>(maxLength))
      wide.resize(static_cast<std::size_t>(maxLength));
    *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // The span is clamped before moving, and the count actually moved is returned.
  HRESULT STDMETHODCALLTYPE Move(int unit, int count, int* out) override {
    if (!out) return E_POINTER;
    *out = 0;
    if (!Pane()) return kElementGone;
    const LineText text(Pane()->PaneRows());
    m_span = Clamped(text, m_span);
    *out = text.Move(m_span, UnitOf(unit), count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count,
                                               int* out) override {
    if (!out) return E_POINTER;
    *out = 0;
    if (!Pane()) return kElementGone;
    const LineText text(Pane()->PaneRows());
    m_span = Clamped(text, m_span);
    // The reference lets MoveEndpoint move the chosen endpoint in place inside m_span.
    TextPoint& p = endpoint == 0 ? m_span.start : m_span.end;
    *out = text.MoveEndpoint(p, UnitOf(unit), count);
    KeepOrder(endpoint);
    return S_OK;
  }
  // The other range's point is copied as is; KeepOrder then stops this range from being reversed.
  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, ITextRange* target,
                                                int targetEndpoint) override {
    const std::optional<TextSpan> other = SpanOf(target);
    if (!Pane()) return kElementGone;
    if (!other) return E_INVALIDARG;
    (endpoint == 0 ? m_span.start : m_span.end) = targetEndpoint == 0 ? other->start : other->end;
    KeepOrder(endpoint);
    return S_OK;
  }
  // A pane that takes no selection refuses; otherwise the clamped span becomes the pane's
  // selection.
  HRESULT STDMETHODCALLTYPE Select() override {
    if (!Pane()) return kElementGone;
    if (!Pane()->Model().Selectable()) return kInvalidOperation;
    const LineText text(Pane()->PaneRows());
    const TextSpan span = Clamped(text, m_span);
    Pane()->SelectText(text.PosOf(span.start), text.PosOf(span.end));
    return S_OK;
  }
  // The pane has a single selection, so it cannot be added to or taken from.
  HRESULT STDMETHODCALLTYPE AddToSelection() override {
    return Pane() ? kInvalidOperation : kElementGone;
  }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override {
    return Pane() ? kInvalidOperation : kElementGone;
  }
  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL) override {
    return Pane() ? E_NOTIMPL : kElementGone;
  }
  // Ranges here hold no embedded elements, so the answer is an empty array.
  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = Pane() ? ::SafeArrayCreateVector(VT_UNKNOWN, 0, 0) : nullptr;
    return Pane() ? S_OK : kElementGone;
  }

 private:
  ~PaneRange() { m_pElement->Release(); }
  IAccessiblePane* Pane() const { return m_pElement->Pane(); }
  static TextSpan Clamped(const LineText& text, TextSpan span) {
    return {text.Clamp(span.start), text.Clamp(span.end)};
  }
  // An endpoint moved past the other takes the other along.
  void KeepOrder(int moved) {
    // For example, moving start to (5, row 2) past an end of (3, row 2) also sets the end to (5,
    // row 2), leaving an empty range at the moved point.
    if (m_span.end < m_span.start)
      (moved == 0 ? m_span.end : m_span.start) = moved == 0 ? m_span.start : m_span.end;
  }
  // The span of a range of the same pane; none for any other range, whose places are of
  // another text.
  std::optional<TextSpan> SpanOf(ITextRange* range) const {
    // The answer is taken as the void* it is written as: written through a void** laid over a
    // pointer of another type, the compiler may take the store as one that cannot touch it.
    void* answer = nullptr;
    // The reference that QueryInterface added is released once the span has been copied.
    if (!range || FAILED(range->QueryInterface(kIidOwnRange, &answer)) || !answer)
      return std::nullopt;
    PaneRange* own = static_cast<PaneRange*>(answer);
    const std::optional<TextSpan> span =
        own->m_pElement == m_pElement ? std::optional(own->m_span) : std::nullopt;
    own->Release();
    return span;
  }

  LONG m_nRefs = 1;
  PaneElement* m_pElement;
  TextSpan m_span;
};

}  // namespace

// Each new range starts with one reference, owned by the caller.
ITextRange* PaneElement::NewRange(TextSpan span) { return new PaneRange(this, span); }

// Automation is offered only when the core can take an element from the window procedure.
bool Available() { return TheCore().returnElement != nullptr; }

PaneElement* MakeElement(IAccessiblePane& pane) { return new PaneElement(pane); }
void Disconnect(PaneElement* element) { element->Disconnect(); }
void Release(PaneElement* element) { element->Release(); }

// The element is marked as handed out before the core gets it, so a later Disconnect will ask the
// core to let it go.
LRESULT ReturnElement(HWND pane, WPARAM wp, LPARAM lp, PaneElement* element) {
  const Core& core = TheCore();
  if (!core.returnElement) return 0;
  element->HandedOut();
  return core.returnElement(pane, wp, lp, element);
}

LRESULT ReturnOwnElement(WPARAM wp, PaneElement* element) {
  // The element's own pointer, one reference the caller's: meaningful only in this process, so
  // never to a message sent from another thread, perhaps of another process.
  (void)wp;
  if (::InSendMessage()) return 0;
  IUnknown* unknown = static_cast<IElement*>(element);
  unknown->AddRef();
  return reinterpret_cast<LRESULT>(unknown);
}

// A null element tells the core that the window no longer has a provider.
void ForgetWindow(HWND pane) {
  const Core& core = TheCore();
  if (core.returnElement) core.returnElement(pane, 0, 0, nullptr);
}

// Both BSTRs belong to this function and are freed after the call.
void Notify(PaneElement* element, const std::wstring& text) {
  const Core& core = TheCore();
  // Nobody listening: nothing is made or sent, every few new lines.
  if (!core.notify || !element || (core.clientsListening && !core.clientsListening())) return;
  // Raising an event gives the element to the core, so it must be disconnected later like a
  // returned one.
  element->HandedOut();
  BSTR display = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  BSTR activity = ::SysAllocString(L"Tarvo95.NewLines");
  core.notify(element, kItemAdded, kProcessAll, display, activity);
  ::SysFreeString(display);
  ::SysFreeString(activity);
}

}  // namespace tarvo::win::uia
