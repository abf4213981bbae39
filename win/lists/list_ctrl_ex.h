// The list control of the user, PAGE and SEND list windows: a report-view list that draws every
// row itself. It keeps no texts: for each paint it asks its parent for every cell's text and the
// row's image (the get-display-info notification), and a text too long for its cell ends in an
// ellipsis, cut between characters.
#pragma once

#include <windows.h>

#include <string>

#include "win/framework/window.h"

class CListCtrlEx : public tarvo::win::Window {
 public:
  // Takes over a list control of a dialog template (report view with owner drawing).
  bool Attach(HWND list);
  // Makes a list control of its own; the report view and owner drawing are forced into style.
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

  // Letters whose characters the control drops: the window takes their keys as its commands,
  // and the control's search by first letter would move the selection before the command acts.
  void SetCommandLetters(std::string letters) { m_strCommandLetters = std::move(letters); }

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
  // Asks the parent for one cell's text, or the row's image (column -1).
  std::wstring CellText(int item, int column, LPARAM param);
  int ItemImage(int item, LPARAM param);
  // The row with the focus state, at or below the top row, repainted without erasing.
  void InvalidateFocusRow();

  std::string m_strCommandLetters;
};
