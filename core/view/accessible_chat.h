// A chat pane as a screen reader meets it: one child for each logical line in view (a line
// wrapped over several rows is one child, and a line only partly in view counts), named by its
// whole text and described by its kind, the line with the caret as the focused child, the
// selected lines as the selected children, and the selection's text as the pane's value. The
// window's accessible object asks this at every call, so it never holds a stale line; it only
// converts the texts to UTF-16 and the rows to rectangles.
//
// The pane's whole text as lines (every row held, not only those in view) is here too, for
// moving through it by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/view/chat_rows.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

// The words a listener hears for a line kind (Shift-JIS): its name in the table of line kinds,
// which the colour page lists it by too, so that what is heard and what is seen agree.
std::string_view LineKindText(LineKind kind);

// The document rows a logical line covers, and the part of them in view.
struct LineRows {
  int first = 0;
  int last = 0;
  int firstShown = 0;
  int lastShown = 0;
  bool operator==(const LineRows&) const = default;
};

// The children that hold part of the selection, first to last.
struct ChildRange {
  int first = 0;
  int last = 0;
  bool operator==(const ChildRange&) const = default;
};

class AccessibleChat {
 public:
  // The view model is the pane's own; the rows and kinds are those it was made over. The view
  // is not const only because deciding a line's kind is not.
  AccessibleChat(ChatViewModel& view, const IChatRows& rows, const ILineKinds& kinds)
      : m_view(view), m_rows(rows), m_kinds(kinds) {}

  // The lines in view, oldest first: child i is entry i. A pane with no height has none, and the
  // empty row the received chat ends in while its next line has not begun is none.
  std::vector<LineRows> Children() const;
  int ChildCount() const { return static_cast<int>(Children().size()); }
  // None for a child that is not there (the lines in view changed since the reader counted).
  std::optional<LineRows> ChildRows(int child) const;
  // The line's whole text without its line end, rows scrolled out of view included.
  std::string ChildName(int child) const;
  // The line's kind as the pane colours it (the message after a PAGE or SEND header takes the
  // header's kind); Other for a child that is not there.
  LineKind ChildKind(int child) const;
  // LineKindText of the child's kind, with "、注目" after it for a line marked for the user's
  // attention; empty for a child that is not there.
  std::string ChildDescription(int child) const;
  // The line was marked for the user's attention.
  bool ChildMarked(int child) const;
  // The child whose line holds a row in view (a point hit in the pane); none outside the view.
  std::optional<int> ChildAtRow(int row) const;

  // The line with the caret, in a pane that has one (the back-scroll pane, or a log window);
  // none in the live pane, which never keeps the focus, and none while the caret stands on the
  // empty row after the last line (as it does when the back-scroll pane opens).
  std::optional<int> FocusedChild() const;
  // The lines in view that hold part of the selection; none when nothing is selected there. A
  // selection that ends at the very start of a row holds nothing of that row.
  std::optional<ChildRange> SelectedChildren() const;
  // The selection's text, as a copy would take it; empty when nothing is selected.
  std::string Value() const { return m_view.GetSelectedText(false); }

 private:
  ChatViewModel& m_view;
  const IChatRows& m_rows;
  const ILineKinds& m_kinds;
};

// What a reader is to be told after the caret or the selection may have moved: the line that took
// the focus, and whether the selected lines changed (then the selection and the pane's value are
// told: of the one line selected, or of a change within the pane when several or none are).
struct LineMoveNews {
  std::optional<int> focusedChild;  // set when the focus went to this child
  bool selectionChanged = false;
  std::optional<int> selectedChild;  // with selectionChanged: the one child selected
  bool operator==(const LineMoveNews&) const = default;
};

// Remembers what the reader was last told. A line is known by its first row, so that a scroll
// that only renumbers the children tells nothing.
class LineMoveWatch {
 public:
  // paneHasFocus: the pane holds the keyboard focus (a caret's line counts only then).
  LineMoveNews Next(const AccessibleChat& chat, bool paneHasFocus);

 private:
  std::optional<int> m_focusRow;
  std::optional<std::pair<int, int>> m_selectionRows;
};

// A line of the pane's text: its text without the line end, and the rows it covers.
struct TextLine {
  std::string text;
  int first = 0;
  int last = 0;
  bool operator==(const TextLine&) const = default;
};

// How many lines the rows hold: an unfinished last line counts once it holds anything.
int TextLineCount(const IChatRows& rows);
// Line n (0 the oldest held); none past the last line.
std::optional<TextLine> TextLineAt(const IChatRows& rows, int n);
// The number of the line that holds row; none for a row not held or the empty last row.
std::optional<int> TextLineOfRow(const IChatRows& rows, int row);

}  // namespace tarvo
