// Dialogs from resource templates, modal or modeless, with a small data exchange between the
// controls and members.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/framework/window.h"

namespace tarvo::win {

// Moves values between the controls of a dialog and variables. Saving reads the controls;
// loading fills them. A value that does not convert leaves Failed() set and the focus on its
// control, and the dialog stays open.
class DataExchange {
 public:
  // A control the exchange binds, and the notification with which it tells that the user changed
  // it (EN_CHANGE of an edit, BN_CLICKED of a check box or radio button, CBN_SELCHANGE of a
  // drop-down list).
  struct Bound {
    int id;
    UINT change;
  };

  // bound, when given, is told every control bound, whether or not its value converts.
  DataExchange(HWND dialog, bool saving, std::vector<Bound>* bound = nullptr)
      : m_hDlg(dialog), m_bSaving(saving), m_pBound(bound) {}
  bool Failed() const { return m_bFailed; }

  // Shift-JIS text. maxBytes > 0: the edit takes no more Shift-JIS bytes than that as the user
  // types or pastes (LimitEditBytes), so what is kept is what was typed, never cut.
  void Text(int id, std::string& value, size_t maxBytes = 0);
  void Int(int id, int& value);
  void IntRange(int id, int& value, int minValue, int maxValue);
  void Check(int id, int& value);
  // A group of radio buttons with consecutive ids: index of the checked one, -1 for none.
  void Radio(int firstId, int count, int& index);
  // A drop-down list already filled: the index of the entry chosen. Saving leaves the value as it
  // is while no entry is chosen.
  void Choice(int id, int& index);

 private:
  void Fail(int id);
  void Bind(int id, UINT change) {
    if (m_pBound) m_pBound->push_back({id, change});
  }
  HWND m_hDlg;
  bool m_bSaving;
  std::vector<Bound>* m_pBound;
  bool m_bFailed = false;
};

// An edit that holds at most maxBytes of Shift-JIS, as the record or setting it fills does: a
// typed or pasted text that would not fit is refused with a beep, whatever its mix of single-
// and double-byte characters. The edit's own limit counts characters and could not say this.
void LimitEditBytes(HWND edit, size_t maxBytes);

// The system's dialog for choosing an existing file: the path chosen (Shift-JIS), or nothing when
// the user cancelled. filter: pairs of a name and a pattern, each ended by a zero; initial: the
// path the dialog starts with, if any.
std::optional<std::string> AskOpenFile(HWND owner, const std::wstring& filter,
                                       const wchar_t* defaultExt, const std::wstring& title = {},
                                       const std::string& initial = {});

class Dialog : public Window {
 public:
  Dialog(UINT templateId, HWND parent) : m_nTemplate(templateId), m_hParent(parent) {}

  // Runs the dialog modally in the program's own message loop, so that its messages pass the
  // same pre-translation as the main window's (its owner sees its keys and clicks). -1 when it
  // could not be made.
  INT_PTR DoModal();
  bool CreateModeless();
  void EndDialog(INT_PTR result);

  // Controls to members (save) or members to controls.
  bool UpdateData(bool save);
  // Whether notification `code` from control `id` says that the user changed a control the data
  // exchange binds (as the last UpdateData found them).
  bool ChangesBoundControl(UINT id, UINT code) const;

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  std::string ItemText(int id) const;
  void SetItemText(int id, const std::string& sjis);

  bool PreTranslateMessage(MSG& msg) override;

  static INT_PTR CALLBACK DialogThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 protected:
  // The dialog's own message handling, as a dialog procedure answers: TRUE when the message was
  // used (a result other than TRUE goes in DWLP_MSGRESULT).
  virtual INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp);
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
  virtual void OnOK();
  virtual void OnCancel();
  // Commands of the dialog's controls other than OK and Cancel; true when handled.
  virtual bool OnCommand(UINT id, UINT code, HWND control) {
    (void)id, (void)code, (void)control;
    return false;
  }

  UINT m_nTemplate;
  HWND m_hParent;
  bool m_bModal = false;
  bool m_bEnded = false;
  INT_PTR m_nResult = IDCANCEL;

 private:
  std::vector<DataExchange::Bound> m_bound;
  friend class PropertyPage;
  static INT_PTR Dispatch(Dialog* d, UINT msg, WPARAM wp, LPARAM lp);
  static INT_PTR DispatchUnguarded(Dialog* d, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace tarvo::win
