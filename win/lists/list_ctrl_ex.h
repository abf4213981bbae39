// The list controls of the list windows. Every one drops the characters of the letters that are
// its window's commands. The user, PAGE and SEND lists are a report-view list that draws every
// row itself. It keeps no texts: for each paint it asks its parent for every cell's text and the
// row's image (the get-display-info notification), and a text too long for its cell ends in an
// ellipsis, cut between characters.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <string>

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

class CListCtrlEx : public CCommandLetterList {
 public:
  // Takes over a list control of a dialog template (report view with owner drawing).
  bool Attach(HWND list);
  // Makes a list control of its own; the report view and owner drawing are forced into style.
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

  int ItemCount() const;
  int SelectedItem() const;  // -1 for none
  int FocusedItem() const;   // -1 for none
  // Gives the row the focus and the selection and scrolls it into view.
  void SelectItem(int item);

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
};
