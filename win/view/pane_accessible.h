// A chat pane as a screen reader reads it through the accessibility interface every reader knows:
// a read-only list with one item for each logical line in view, named by the line's text and
// described by its kind, the line with the caret focused and the selected lines selected. A list
// of items is what readers (and the system's proxies, which carry the calls across processes)
// walk and speak item by item; a document role would ask them for a text interface this object
// does not have. The text with its moves by character, word and line is the automation
// provider's (pane_uia.h).
//
// The object asks its pane at every call, so it never answers with a stale line. A reader may
// hold the object after the pane is gone: the pane cuts the link when its window is destroyed,
// and every call after that answers that the object is disconnected.
#pragma once

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <string>
#include <utility>

#include "core/view/chat_rows.h"
#include "core/view/chat_view_model.h"

namespace tarvo {
class AccessibleChat;
}  // namespace tarvo

namespace tarvo::win {

// What the accessible object asks of its pane while the pane lives.
class IAccessiblePane {
 public:
  virtual HWND PaneWindow() const = 0;
  virtual const tarvo::AccessibleChat& Chat() const = 0;
  // Row bands and the point hit, in client pixels.
  virtual const tarvo::ChatViewModel& Model() const = 0;
  // The pane's own name (Shift-JIS); empty for none.
  virtual std::string PaneName() const = 0;
  // The pane's value: its selection's text, or in a pane without one the last announcement of
  // new lines while it is fresh (Shift-JIS).
  virtual std::string PaneValue() const = 0;
  // Selects the line of the child whole (and moves the focus to the pane); false where the pane
  // takes no selection.
  virtual bool SelectChild(int child, bool takeFocus) = 0;
  // The rows the pane shows, its selection (anchor and moving end) and a new one.
  virtual const tarvo::IChatRows& PaneRows() const = 0;
  virtual std::pair<tarvo::TextPos, tarvo::TextPos> PaneSelection() const = 0;
  virtual void SelectText(tarvo::TextPos begin, tarvo::TextPos end) = 0;

 protected:
  ~IAccessiblePane() = default;
};

class PaneAccessible final : public IAccessible {
 public:
  // Held once by its maker; the pane stays linked until Disconnect.
  explicit PaneAccessible(IAccessiblePane& pane) : m_pPane(&pane) {}
  // The pane is going: every call from now on answers RPC_E_DISCONNECTED.
  void Disconnect() { m_pPane = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: readers call the interface's own methods, never through names.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~PaneAccessible() = default;
  // The child a VARIANT names: 0 for the pane itself, 1 .. count for a line; -1 for none.
  int ChildOf(const VARIANT& child) const;

  LONG m_nRefs = 1;
  IAccessiblePane* m_pPane;
};

// A BSTR of Shift-JIS text, converted to Unicode; null when it cannot be made.
BSTR SjisBstr(const std::string& sjis);

}  // namespace tarvo::win
