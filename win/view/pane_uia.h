// A chat pane for the readers that use automation: an element with the text pattern over the
// pane's lines, so that a reader moves through the chat by character, word and line (the moves
// are LineText's, core/view/text_range.h), and the notification of new lines. The automation
// core is loaded when first needed and never required: where it is missing the pane answers
// through its accessible object alone. Its interfaces are declared here from their documented
// method orders.
#pragma once

// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

#include <string>

#include "win/view/pane_accessible.h"

namespace tarvo::win::uia {

// The object id with which the system asks a window for its automation element.
constexpr LONG kRootObjectId = -25;
// The pane's own object id (a positive one, which is the window's to define) for the element
// itself, asked by code on the pane's own thread: the automation core's answer to the system's
// request wraps the element, so it alone cannot hand the element to a caller in this process.
constexpr LONG kOwnElementObjectId = 0x55494145;

struct Point {
  double x;
  double y;
};

// The three provider interfaces, in their documented method orders.
struct IElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProviderOptions(int* options) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPatternProvider(int pattern, IUnknown** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPropertyValue(int property, VARIANT* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IElement** out) = 0;
};

struct ITextRange;

struct IText : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IElement* child, ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(Point point, ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* out) = 0;
};

struct ITextRange : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compare(ITextRange* range, BOOL* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, ITextRange* target,
                                                     int targetEndpoint, int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                  ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                             ITextRange** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IElement** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(int unit, int count, int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count,
                                                       int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, ITextRange* target,
                                                        int targetEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** out) = 0;
};

// The pane's element. Made once by the pane, which cuts it off when its window goes.
class PaneElement;

// True where the system has the automation core.
bool Available();
// A new element for the pane, one reference held by the caller.
PaneElement* MakeElement(IAccessiblePane& pane);
void Disconnect(PaneElement* element);
void Release(PaneElement* element);
// The answer to the system's request for the pane's element.
LRESULT ReturnElement(HWND pane, WPARAM wp, LPARAM lp, PaneElement* element);
// The answer to a request for the element itself from the pane's own thread: its IUnknown, a
// reference the caller lets go; 0 to a request sent from any other thread.
LRESULT ReturnOwnElement(WPARAM wp, PaneElement* element);
// The pane's window is going: the automation core lets go of what it holds of it.
void ForgetWindow(HWND pane);
// Tells the clients listening of new lines.
void Notify(PaneElement* element, const std::wstring& text);

}  // namespace tarvo::win::uia
