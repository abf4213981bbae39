// Only in the test build of the program, never in the one shipped: lets an end-to-end test read a
// chat pane through its automation element's text pattern from inside the program, where the
// system's own automation client cannot go (it carries an element's properties across processes
// but no text pattern). A hidden window of the program's thread takes requests as WM_COPYDATA
// (UTF-16 text; dwData the window the report goes to, as WM_COPYDATA of UTF-16 lines
// "what<TAB>value", CR and LF in a value written \r and \n, sent once the request is carried
// out after the sender was let go):
//   read PANE [OTHER]  reads the pane's text through the pattern, as a reader walks it: the whole
//                      text, line by line, the last line word by word and by character, the
//                      selection, the rows in view, the last line's rectangles, the answers at
//                      the ends of the text; OTHER, a second pane, for a range of another pane
//   hold PANE          keeps the pane's element, its pattern and a range of it
//   held               calls each of them now (after the pane is gone, say) and lets them go
// The element is asked of the pane as a window message with the pane's own object id, from the
// pane's thread (not while a message another thread sent is handled, which it refuses); the
// interfaces are declared here from their documented method orders.
#include <windows.h>

#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>

#include <cstdio>
#include <string>
#include <vector>

#include "win/platform/test_window.h"

// The interfaces, declared where other translation units could implement them: declared in an
// unnamed namespace, the compiler knows every class of them and, seeing none implement them here,
// takes every call through them as one that never happens.
namespace tarvo::win::test_uia {

struct Range;

struct Element : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(int* options) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(Element** out) = 0;
};

struct Text : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromChild(Element* child, Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(double x, double y, Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) = 0;
};

struct Range : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compare(Range* range, BOOL* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, Range* target,
                                                     int targetEndpoint, int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                  Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                             Range** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(Element** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(int unit, int count, int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count,
                                                       int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, Range* target,
                                                        int targetEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) = 0;
};

}  // namespace tarvo::win::test_uia

namespace {

using tarvo::win::test_uia::Element;
using tarvo::win::test_uia::Range;
using tarvo::win::test_uia::Text;

constexpr wchar_t kClassName[] = L"Tarvo95TestAutomation";
constexpr LONG kOwnElementObjectId = 0x55494145;

// {D6DD68D1-86FD-4332-8666-9ABEDEA2D24C}
constexpr IID kIidElement = {
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
// {3589C92C-63F3-4367-99BB-ADA653B77CF2}
constexpr IID kIidText = {
    0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
// {5347AD7B-C355-46F8-AFF5-909033582F63}
constexpr IID kIidRange = {
    0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};

constexpr int kTextPattern = 10014, kNameProperty = 30005, kControlTypeProperty = 30003;
constexpr int kIsReadOnlyAttribute = 40015, kFontNameAttribute = 40005;
constexpr int kCharacter = 0, kWord = 2, kLine = 3, kDocument = 6;
constexpr int kStart = 0, kEnd = 1;

// One reference, let go at the end.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Reset(); }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }
  T** Out() {
    Reset();
    return &m_p;
  }
  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

// Asks `from` for an interface into `to`. The answer is taken as the void* it is written as and
// then converted: written through a void** laid over `to`'s own pointer, the compiler may take
// the store as one that cannot touch a pointer of another type, and go on with the null it saw.
template <class T, class U>
HRESULT Query(U* from, const IID& iid, Ref<T>& to) {
  void* raw = nullptr;
  const HRESULT hr = from->QueryInterface(iid, &raw);
  *to.Out() = SUCCEEDED(hr) ? static_cast<T*>(raw) : nullptr;
  return hr;
}

class Report {
 public:
  void Add(const wchar_t* what, const std::wstring& value) {
    m_text += what;
    m_text += L'\t';
    for (wchar_t c : value) {
      if (c == L'\r')
        m_text += L"\\r";
      else if (c == L'\n')
        m_text += L"\\n";
      else
        m_text += c;
    }
    m_text += L'\n';
  }
  void Add(const wchar_t* what, HRESULT hr) { Add(what, Hex(hr)); }
  static std::wstring Hex(HRESULT hr) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%08lx", static_cast<unsigned long>(hr));
    return buffer;
  }
  void SendTo(HWND window) const {
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(m_text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(m_text.data());
    // Bounded: a test that gave up waiting must not hold the program's thread.
    DWORD_PTR answered = 0;
    ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                          5000, &answered);
  }

 private:
  std::wstring m_text;
};

std::wstring TextOf(Range* range, int maxLength = -1) {
  BSTR text = nullptr;
  const HRESULT hr = range->GetText(maxLength, &text);
  if (FAILED(hr)) return L"<" + Report::Hex(hr) + L">";
  std::wstring out(text ? text : L"", text ? ::SysStringLen(text) : 0);
  ::SysFreeString(text);
  return out;
}

bool ElementOf(HWND pane, Ref<Element>& element, Ref<Text>& text) {
  // The pane's own pointer, a reference ours, given only to its own thread.
  Ref<IUnknown> object;
  *object.Out() =
      reinterpret_cast<IUnknown*>(::SendMessageW(pane, WM_GETOBJECT, 0, kOwnElementObjectId));
  if (!object) return false;
  Ref<IUnknown> pattern;
  return SUCCEEDED(Query(object.Get(), kIidElement, element)) &&
         SUCCEEDED(element->GetPatternProvider(kTextPattern, pattern.Out())) && pattern &&
         SUCCEEDED(Query(pattern.Get(), kIidText, text));
}

// The ranges of an array a method gave, each with its text, the array let go.
void AddRanges(Report& report, const wchar_t* what, HRESULT hr, SAFEARRAY* array) {
  if (FAILED(hr)) return report.Add(what, hr);
  if (!array) return report.Add(what, L"none");
  VARTYPE type = VT_EMPTY;
  ::SafeArrayGetVartype(array, &type);
  LONG low = 0, high = -1;
  ::SafeArrayGetLBound(array, 1, &low);
  ::SafeArrayGetUBound(array, 1, &high);
  std::wstring value = L"dims " + std::to_wstring(::SafeArrayGetDim(array)) + L" type " +
                       std::to_wstring(type) + L" count " + std::to_wstring(high - low + 1);
  for (LONG i = low; type == VT_UNKNOWN && i <= high; ++i) {
    Ref<IUnknown> item;
    Ref<Range> range;
    if (SUCCEEDED(::SafeArrayGetElement(array, &i, item.Out())) && item &&
        SUCCEEDED(Query(item.Get(), kIidRange, range)))
      value += L"|" + TextOf(range.Get());
  }
  ::SafeArrayDestroy(array);
  report.Add(what, value);
}

void AddRectangles(Report& report, Range* range) {
  SAFEARRAY* array = nullptr;
  const HRESULT hr = range->GetBoundingRectangles(&array);
  if (FAILED(hr) || !array) return report.Add(L"rects", FAILED(hr) ? Report::Hex(hr) : L"none");
  VARTYPE type = VT_EMPTY;
  ::SafeArrayGetVartype(array, &type);
  LONG low = 0, high = -1;
  ::SafeArrayGetLBound(array, 1, &low);
  ::SafeArrayGetUBound(array, 1, &high);
  std::wstring value = L"type " + std::to_wstring(type);
  for (LONG i = low; type == VT_R8 && i <= high; ++i) {
    double d = 0;
    ::SafeArrayGetElement(array, &i, &d);
    value += L" " + std::to_wstring(static_cast<long>(d));
  }
  ::SafeArrayDestroy(array);
  report.Add(L"rects", value);
}

// The `unit` (a line, a word, a character) that `within` starts in, as a new range: an empty
// range at its start grown to the unit around it, as a reader starts walking.
void UnitAtStart(Range* within, int unit, Ref<Range>& out) {
  within->Clone(out.Out());
  out->MoveEndpointByRange(kEnd, out.Get(), kStart);
  out->ExpandToEnclosingUnit(unit);
}

void Read(HWND pane, HWND other, Report& report) {
  Ref<Element> element;
  Ref<Text> text;
  if (!ElementOf(pane, element, text)) return report.Add(L"element", L"none");
  VARIANT v;
  ::VariantInit(&v);
  element->GetPropertyValue(kControlTypeProperty, &v);
  report.Add(L"type", std::to_wstring(v.vt == VT_I4 ? v.lVal : -1));
  ::VariantClear(&v);

  Ref<Range> document;
  report.Add(L"document hr", text->get_DocumentRange(document.Out()));
  if (!document) return;
  report.Add(L"document", TextOf(document.Get()));
  report.Add(L"first 3", TextOf(document.Get(), 3));

  // Line by line from the start.
  Ref<Range> line;
  UnitAtStart(document.Get(), kLine, line);
  for (int k = 0; k < 200; ++k) {
    report.Add(L"line", TextOf(line.Get()));
    int moved = 0;
    if (FAILED(line->Move(kLine, 1, &moved)) || moved != 1) break;
  }
  // The range stays on the last line; back to it from far past the end.
  int moved = 0;
  line->Move(kLine, 1000000, &moved);
  report.Add(L"past the end", std::to_wstring(moved) + L" " + TextOf(line.Get()));

  // The last line word by word, and its first characters.
  Ref<Range> word;
  UnitAtStart(line.Get(), kWord, word);
  for (int k = 0; k < 50; ++k) {
    report.Add(L"word", TextOf(word.Get()));
    int after = 0;
    if (FAILED(word->Move(kWord, 1, &moved)) || moved != 1 ||
        FAILED(word->CompareEndpoints(kStart, line.Get(), kEnd, &after)) || after >= 0)
      break;
  }
  Ref<Range> character;
  UnitAtStart(line.Get(), kCharacter, character);
  std::wstring characters;
  for (int k = 0; k < 3; ++k) {
    characters += TextOf(character.Get()) + L"|";
    character->Move(kCharacter, 1, &moved);
  }
  report.Add(L"characters", characters);

  // The ends: moved far before the start, grown to the whole text, a unit past the last.
  Ref<Range> ends;
  line->Clone(ends.Out());
  ends->Move(kLine, -1000000, &moved);
  report.Add(L"before the start", std::to_wstring(-moved) + L" " + TextOf(ends.Get()));
  report.Add(L"unit 99", ends->ExpandToEnclosingUnit(99));
  BOOL same = FALSE;
  ends->Compare(document.Get(), &same);
  report.Add(L"unit 99 is the document", std::to_wstring(same));
  int order = 0;
  document->CompareEndpoints(kStart, document.Get(), kEnd, &order);
  report.Add(L"start before end", std::to_wstring(order));

  int selection = -1;
  text->get_SupportedTextSelection(&selection);
  report.Add(L"supported selection", std::to_wstring(selection));
  SAFEARRAY* array = nullptr;
  HRESULT hr = text->GetSelection(&array);
  AddRanges(report, L"selection", hr, array);
  array = nullptr;
  hr = text->GetVisibleRanges(&array);
  AddRanges(report, L"visible", hr, array);
  AddRectangles(report, line.Get());

  ::VariantInit(&v);
  line->GetAttributeValue(kIsReadOnlyAttribute, &v);
  report.Add(L"read-only", v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE ? L"yes" : L"no");
  ::VariantClear(&v);
  line->GetAttributeValue(kFontNameAttribute, &v);
  report.Add(L"font name", v.vt == VT_UNKNOWN && v.punkVal ? L"not supported" : L"other");
  ::VariantClear(&v);
  Ref<Element> enclosing;
  line->GetEnclosingElement(enclosing.Out());
  report.Add(L"enclosing is the element", std::to_wstring(enclosing.Get() == element.Get()));

  if (other) {
    Ref<Element> otherElement;
    Ref<Text> otherText;
    Ref<Range> otherRange;
    if (ElementOf(other, otherElement, otherText) &&
        SUCCEEDED(otherText->get_DocumentRange(otherRange.Out()))) {
      report.Add(L"compare other", document->Compare(otherRange.Get(), &same));
      report.Add(L"endpoints other",
                 document->CompareEndpoints(kStart, otherRange.Get(), kStart, &order));
      report.Add(L"move to other", document->MoveEndpointByRange(kEnd, otherRange.Get(), kEnd));
    }
  }
}

struct Held {
  Ref<Element> element;
  Ref<Text> text;
  Ref<Range> range;
} g_held;

void Hold(HWND pane, Report& report) {
  const bool got = ElementOf(pane, g_held.element, g_held.text) &&
                   SUCCEEDED(g_held.text->get_DocumentRange(g_held.range.Out()));
  report.Add(L"held", got ? TextOf(g_held.range.Get()) : L"none");
}

void CallHeld(Report& report) {
  if (!g_held.range) return report.Add(L"held", L"none");
  Ref<IUnknown> pattern;
  report.Add(L"GetPatternProvider",
             g_held.element->GetPatternProvider(kTextPattern, pattern.Out()));
  VARIANT v;
  ::VariantInit(&v);
  report.Add(L"GetPropertyValue", g_held.element->GetPropertyValue(kNameProperty, &v));
  report.Add(L"property type", std::to_wstring(v.vt));
  ::VariantClear(&v);
  Ref<Range> range;
  report.Add(L"get_DocumentRange", g_held.text->get_DocumentRange(range.Out()));
  SAFEARRAY* array = nullptr;
  report.Add(L"GetSelection", g_held.text->GetSelection(&array));
  if (array) ::SafeArrayDestroy(array);
  array = nullptr;
  report.Add(L"GetVisibleRanges", g_held.text->GetVisibleRanges(&array));
  if (array) ::SafeArrayDestroy(array);
  BSTR text = nullptr;
  report.Add(L"GetText", g_held.range->GetText(-1, &text));
  ::SysFreeString(text);
  int moved = 0;
  report.Add(L"Move", g_held.range->Move(kLine, 1, &moved));
  report.Add(L"ExpandToEnclosingUnit", g_held.range->ExpandToEnclosingUnit(kDocument));
  array = nullptr;
  report.Add(L"GetBoundingRectangles", g_held.range->GetBoundingRectangles(&array));
  if (array) ::SafeArrayDestroy(array);
  report.Add(L"Clone", g_held.range->Clone(range.Out()));
  report.Add(L"Select", g_held.range->Select());
  g_held.range.Reset();
  g_held.text.Reset();
  g_held.element.Reset();
}

HWND WindowFrom(const std::wstring& word) {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(word.c_str(), nullptr, 16)));
}

// The request waiting for its turn, with the window its report goes to.
struct Request {
  std::wstring text;
  HWND reply = nullptr;
} g_request;

void Carry(const Request& request) {
  std::vector<std::wstring> words;
  for (std::size_t at = 0; at < request.text.size();) {
    const std::size_t space = request.text.find(L' ', at);
    words.push_back(request.text.substr(at, space - at));
    at = space == std::wstring::npos ? request.text.size() : space + 1;
  }
  Report report;
  if (words.size() >= 2 && words[0] == L"read")
    Read(WindowFrom(words[1]), words.size() >= 3 ? WindowFrom(words[2]) : nullptr, report);
  else if (words.size() >= 2 && words[0] == L"hold")
    Hold(WindowFrom(words[1]), report);
  else if (!words.empty() && words[0] == L"held")
    CallHeld(report);
  else
    report.Add(L"request", L"unknown");
  report.SendTo(request.reply);
}

LRESULT CALLBACK AutomationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: {
      // Carried out once the sender is let go: the pane answers for its element only to its
      // own thread, not while a message from another is being handled.
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      g_request.text.assign(static_cast<const wchar_t*>(data->lpData),
                            data->cbData / sizeof(wchar_t));
      g_request.reply = reinterpret_cast<HWND>(data->dwData);
      ::PostMessageW(hwnd, WM_APP, 0, 0);
      return 1;
    }
    case WM_APP:
      Carry(g_request);
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

const HWND g_automationWindow = tarvo::win::test_window::Make(kClassName, AutomationProc);

}  // namespace
