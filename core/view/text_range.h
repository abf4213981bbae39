// The chat's text as a screen reader walks it through a text range: the lines of the rows joined
// by line ends, a place in it being a line and a byte offset into the line's text, and the moves
// by character, word, line and the whole text that a reader asks for. A line end is one
// character, the last of its line. The window's automation provider holds two places for each
// range and asks this at every call, so a range stays within the text as the chat grows.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "core/view/accessible_chat.h"
#include "core/view/chat_rows.h"
#include "core/view/chat_view_model.h"

namespace tarvo {

// The units as the automation interface numbers them. The units the chat has no own kind of go
// to the next larger one: a format run is a word, a paragraph is a line, a page the whole text.
enum class TextUnit { Character = 0, Format, Word, Line, Paragraph, Page, Document };

struct TextPoint {
  int line = 0;
  int offset = 0;  // a byte in the line's text without its line end, on a character's start
  auto operator<=>(const TextPoint&) const = default;
};

struct TextSpan {
  TextPoint start;
  TextPoint end;
  bool operator==(const TextSpan&) const = default;
};

class LineText {
 public:
  // The lines the rows hold now.
  explicit LineText(const IChatRows& rows);

  int LineCount() const { return static_cast<int>(m_lines.size()); }
  TextPoint Start() const { return {}; }
  TextPoint End() const;
  // The place put inside the text and on the start of a character.
  TextPoint Clamp(TextPoint p) const;

  // The next boundary of the unit after p; none at the end.
  std::optional<TextPoint> Next(TextPoint p, TextUnit unit) const;
  // The boundary of the unit before p; none at the start.
  std::optional<TextPoint> Previous(TextPoint p, TextUnit unit) const;
  // p when it is a boundary of the unit, else the one before it.
  TextPoint UnitStart(TextPoint p, TextUnit unit) const;

  // The unit that holds the range's start (the one after it when the start is its boundary).
  TextSpan Enclosing(TextSpan range, TextUnit unit) const;
  // Moves a place by count boundaries of the unit (back when negative), as far as the text
  // lets; the boundaries moved.
  int MoveEndpoint(TextPoint& p, TextUnit unit, int count) const;
  // Moves the range by count units: an empty range stays empty, any other becomes the one unit
  // it lands on. The units moved.
  int Move(TextSpan& range, TextUnit unit, int count) const;

  // The text between two places, lines joined by CR LF.
  std::string Text(TextSpan range) const;

  // The places of the pane's positions (a row and a byte in it) and back.
  TextPoint PointOf(TextPos pos) const;
  TextPos PosOf(TextPoint p) const;

 private:
  // The character after p (the line end counted as one); none at the end.
  std::optional<TextPoint> NextChar(TextPoint p) const;
  std::optional<TextPoint> PreviousChar(TextPoint p) const;
  bool IsWordStart(TextPoint p) const;

  const IChatRows& m_rows;
  std::vector<TextLine> m_lines;
};

}  // namespace tarvo
