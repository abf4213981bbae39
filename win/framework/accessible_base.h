// What a window that draws its own items gives a screen reader. A reader asks a window for its
// accessible object (WM_GETOBJECT); a window of ours whose items the system cannot see answers
// with an object whose children are those items, each a simple element named by its texts.
//
// The object's interface is declared here from its documented methods and id. The window tells
// the object what it shows through AccessibleItems, asked at every call, so the object never
// holds a stale item; when the window goes, the object is cut off from it and answers every call
// with an error, however long a reader keeps it.
#pragma once

// clang-format off
#include <windows.h>
#include <oaidl.h>  // after the platform's types
// clang-format on

#include <optional>
#include <string>

namespace tarvo::win {

// The accessible object's interface, its methods in their documented order after IDispatch's.
// A child id of 0 (kChildSelf) is the object itself; 1 and up are its simple children.
struct IAccessible : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) = 0;
  virtual HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                                VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) = 0;

 protected:
  ~IAccessible() = default;
};

// {618736E0-3C3D-11CF-810C-00AA00389B71}
inline constexpr GUID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

inline constexpr long kChildSelf = 0;

// The roles and states a reader is told, as the accessibility interfaces number them.
namespace access_role {
inline constexpr long kStatusBar = 0x17;
inline constexpr long kToolBar = 0x16;
inline constexpr long kList = 0x21;
inline constexpr long kListItem = 0x22;
inline constexpr long kPushButton = 0x2b;
inline constexpr long kStaticText = 0x29;
}  // namespace access_role
namespace access_state {
inline constexpr long kUnavailable = 0x1;
inline constexpr long kSelected = 0x2;
inline constexpr long kFocused = 0x4;
inline constexpr long kPressed = 0x8;
inline constexpr long kReadOnly = 0x40;
inline constexpr long kInvisible = 0x8000;
inline constexpr long kOffscreen = 0x10000;
inline constexpr long kFocusable = 0x100000;
inline constexpr long kSelectable = 0x200000;
}  // namespace access_state
// accSelect's flags.
inline constexpr long kSelectTakeFocus = 0x1;
inline constexpr long kSelectTakeSelection = 0x2;

// The accessibility library's calls, found in it when first needed: a system without it leaves
// the windows as they were.
LRESULT AccessibleResult(IUnknown* object, WPARAM wp);
HRESULT AccessibleFromWindow(HWND window, DWORD objectId, void** object);
HRESULT StandardAccessible(HWND window, LONG objectId, void** object);

// A reader's calls come to the window's thread through COM, which must be started there before
// an object is handed out (the marshalling for another process needs it); started once and left
// to the end of the process.
void EnsureComOnThisThread();

// What the window shows, as its accessible object tells it. Children are numbered from 1 up to
// ChildCount(); the window itself is kChildSelf.
class AccessibleItems {
 public:
  virtual long Role() = 0;
  // The window's own name; empty leaves it to the system (the window's label or text).
  virtual std::wstring Name() { return {}; }
  virtual int ChildCount() = 0;
  virtual std::wstring ChildName(int child) = 0;
  virtual std::wstring ChildDescription(int child) {
    (void)child;
    return {};
  }
  virtual long ChildRole(int child) = 0;
  virtual long ChildState(int child) {
    (void)child;
    return 0;
  }
  // In the window's client coordinates; none for a child out of view.
  virtual std::optional<RECT> ChildRect(int child) = 0;
  virtual std::wstring ChildShortcut(int child) {
    (void)child;
    return {};
  }
  // The words of the child's default action (empty for none) and carrying it out.
  virtual std::wstring ChildAction(int child) {
    (void)child;
    return {};
  }
  virtual bool DoChildAction(int child) {
    (void)child;
    return false;
  }
  // The child with the keyboard focus while the window has it; 0 for none.
  virtual int FocusedChild() { return 0; }
  // The selected child, 0 for none.
  virtual int SelectedChild() { return 0; }
  // accSelect on a child: true when done.
  virtual bool SelectChild(int child, long flags) {
    (void)child;
    (void)flags;
    return false;
  }

 protected:
  ~AccessibleItems() = default;
};

// A window's answer to WM_GETOBJECT, a building block it calls first from its procedure. The
// object is made at the first question and kept while the window lives; at WM_NCDESTROY it is
// cut off from the window and from the readers that hold it.
class AccessibleAnswer {
 public:
  explicit AccessibleAnswer(AccessibleItems& items) : m_items(items) {}
  ~AccessibleAnswer();
  AccessibleAnswer(const AccessibleAnswer&) = delete;
  AccessibleAnswer& operator=(const AccessibleAnswer&) = delete;

  // True with *result set when the message was a reader's question to this window.
  bool OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

 private:
  void CutOff();

  AccessibleItems& m_items;
  class Object;
  Object* m_pObject = nullptr;
};

}  // namespace tarvo::win
