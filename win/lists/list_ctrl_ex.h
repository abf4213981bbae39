// The list controls of the list windows. Every one drops the characters of the letters that are
// its window's commands. The user, PAGE and SEND lists are a report-view list that draws every
// row itself. It keeps no texts: for each paint it asks its parent for every cell's text and the
// row's image (the get-display-info notification), and a text too long for its cell ends in an
// ellipsis, cut between characters. Since the control holds no text of its own, it answers a
// screen reader itself: a child for each row, named by the row's texts as they read across.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <functional>
#include <string>
#include <utility>

#include "win/framework/accessible_base.h"
#include "win/framework/window.h"

// The list of a list window (a list box or a list view), subclassed.
class CCommandLetterList : public tarvo::win::Window {
 public:
  // Letters whose characters the control drops: the window takes their keys as its commands,
  // and the control's search by first letter would move the selection before the command acts.
  void SetCommandLetters(std::string letters) { m_strCommandLetters = std::move(letters); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  std::string m_strCommandLetters;
};

class CListCtrlEx : public CCommandLetterList, private tarvo::win::AccessibleItems {
 public:
  CListCtrlEx() : m_access(*this) {}

  // Takes over a list control of a dialog template (report view with owner drawing).
  bool Attach(HWND list);
  // Makes a list control of its own; the report view and owner drawing are forced into style.
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

  int ItemCount() const;
  int SelectedItem() const;  // -1 for none
  int FocusedItem() const;   // -1 for none
  // Gives the row the focus and the selection and scrolls it into view.
  void SelectItem(int item);
  // What a screen reader is told of a row beside its texts (its marks in words).
  void SetRowDescription(std::function<std::wstring(int item)> describe) {
    m_describe = std::move(describe);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnReflectedMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  void DrawItem(const DRAWITEMSTRUCT& dis);
  // Asks the parent for one cell's text, or the row's image.
  std::wstring CellText(int item, int column, LPARAM param);
  int ItemImage(int item, LPARAM param);
  // Sends the get-display-info notification for the row to the parent.
  void AskParent(NMLVDISPINFOW& info, int item, LPARAM param);
  // The row with the focus state, at or below the top row, repainted without erasing.
  void InvalidateFocusRow();
  // Tells readers listening for it of the row that took the focus or the selection.
  void TellReaders(const NMLISTVIEW& change) const;
  // The texts of the row's cells in the columns that have room, as the row is drawn.
  std::wstring RowText(int item);

  // What a screen reader is told: a child for each row (the row's index + 1, as the control
  // numbers them in its own notices to readers).
  long Role() override;
  int ChildCount() override;
  std::wstring ChildName(int child) override;
  std::wstring ChildDescription(int child) override;
  long ChildRole(int child) override;
  long ChildState(int child) override;
  std::optional<RECT> ChildRect(int child) override;
  int FocusedChild() override;
  int SelectedChild() override;
  bool SelectChild(int child, long flags) override;

  tarvo::win::AccessibleAnswer m_access;
  std::function<std::wstring(int item)> m_describe;
};
