// The base of the list windows (handle, user, PAGE and SEND): a dialog that keeps its place, with
// a list and the window's buttons below it. Written here once, most of it from the framework's
// building blocks: the icon taken from the main window, the input method off while the window is
// open, Help, and the layout; and of its own, the chat font on the list and the keys of the list
// that stand for the buttons (from the window's table of them).
// A window gives its template, its layout, its keys and what its buttons do, and fills its list.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/lists/list_keys.h"
#include "core/shell/services.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/list_layout.h"
#include "win/framework/persistent_dialog.h"
#include "win/lists/list_ctrl_ex.h"

class CListDialog : public CPersistentDialog {
 public:
  struct Spec {
    UINT templateId;
    tarvo::win::ListLayout layout;  // layout.list is the list's id
    std::span<const tarvo::ListKey> keys;
    const char* helpSection = "";  // where Help opens the pages
  };

  // Set by the owner before each showing.
  void SetParentWindow(HWND parent) { m_hParent = parent; }
  // Also while the window is open (the main window made the font again for a new scaling or a
  // new choice): the list takes the new font before the main window deletes the old one.
  void SetChatFont(HFONT font);

  // The text chosen at the last OK.
  std::string m_strResult;

 protected:
  // `list` is the derived window's list control, subclassed at opening.
  CListDialog(const Spec& spec, CCommandLetterList& list, tarvo::IProfile& profile,
              tarvo::IInputMethod& ime);

  // Opening, after the base's part (placement, list, layout, icon, input method): the window
  // fills its list. As OnInitDialog: true to leave the focus to the dialog.
  virtual bool OnOpen() = 0;
  // Closing, before the list is let go.
  virtual void OnClose() {}
  // Whether the ID picker runs, for the keys and buttons that wait for it.
  virtual bool PickerRunning() const { return false; }
  // The chat font changed while the window is open, after the list took it: a window it opened
  // that shows the font takes it too.
  virtual void OnChatFontChanged(HFONT font) { (void)font; }

  // What the window's buttons do when clicked; Help is the base's.
  using Button = std::pair<UINT, std::function<void()>>;
  void AddButtons(std::initializer_list<Button> buttons) {
    m_buttons.insert(m_buttons.end(), buttons);
  }
  // A key of the list: true when it clicked one of the window's buttons (a check box is turned
  // over first). The click is posted, so that the key has done with the list before it acts.
  bool OnListKey(UINT key);
  // Enables the buttons that wait for the picker while it runs.
  void EnablePickerButtons();
  void SetListFont();
  void FocusList() { ::SetFocus(m_list.Hwnd()); }
  HFONT ChatFont() const { return m_hChatFont; }
  int ListId() const { return m_spec.layout.list; }
  bool Checked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

  bool OnInitDialog() final;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;

 private:
  void Close();

  Spec m_spec;
  CCommandLetterList& m_list;
  tarvo::win::InputMethodOff m_imeOff;
  tarvo::win::WindowHelp m_help;
  HFONT m_hChatFont = nullptr;
  std::vector<Button> m_buttons;
};
