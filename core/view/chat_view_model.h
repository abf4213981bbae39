// The chat pane without a window: scroll position, caret, selection, hit testing and the layout
// of each painted row. The Windows view forwards every event to it and carries out the returned
// ViewActions literally; painting asks DescribeRow for each visible row. Two instances serve the
// two panes, which differ only in the three switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/text_measure.h"
#include "core/view/chat_rows.h"
#include "core/view/line_time_settings.h"

namespace tarvo {

// A chat text position: a byte offset into a row's text without its line end, and a row index.
struct TextPos {
  int column = 0;
  int row = 0;
  bool operator==(const TextPos&) const = default;
};
inline bool operator<(const TextPos& a, const TextPos& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

struct ViewPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ViewPoint&) const = default;
};

struct ViewRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ViewRect&) const = default;
};

// The vertical scroll bar: minimum 0, maximum the last row index, page the rows that fit,
// position the row shown at the top.
struct ScrollState {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;
  bool operator==(const ScrollState&) const = default;
};

// What the window must do after an event. Caret operations are meant to be carried out in the
// order hide, destroy, create, move, show. A scroll of the text area comes before the bands
// are repainted and before the caret moves; the bands are where the rows stand after it.
struct ViewActions {
  bool invalidateAll = false;
  bool erase = false;                    // with invalidateAll: erase the background too
  int scrollRows = 0;                    // move the pixels of scrollArea up by this many rows
  ViewRect scrollArea;                   // the rows' area: no margin, no top strip
  std::vector<ViewRect> invalidate;      // bands to repaint, no erase
  std::optional<ScrollState> scrollBar;  // set range, page and position, and redraw the bar
  bool hideCaret = false;
  bool destroyCaret = false;
  std::optional<ViewPoint> createCaret;  // solid caret of this width and height
  std::optional<ViewPoint> moveCaret;
  bool showCaret = false;
  bool captureMouse = false;
  bool releaseMouse = false;
  bool focusToInputLine = false;  // hand the focus on to the line input bar
  bool toggleBackScroll = false;  // post the back-scroll on/off command to the main window
};

enum class ViewKey { PageUp, PageDown, End, Home, Left, Up, Right, Down };

// A character typed while a chat pane has the focus (a UTF-16 unit, as the window gets it) that
// belongs in the input line, which then takes the focus and the character: text, a blank
// included. The control characters Tab, Enter, Esc, Backspace and Ctrl with a letter make are
// not text and are dropped. The keys that move and select in the pane (arrows, Page Up and
// Down, Home, End, with Shift) and the commands (Ctrl+C) come as key presses, not characters,
// and stay the pane's.
bool IsTypedText(std::uint32_t ch);

enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Other };

// One screen row as painting needs it. Head, selected middle and tail are drawn one after the
// other; tabs must expand from textX so that the drawing agrees with the measured positions.
// A link's part of a painted row: bytes [begin, end) in the cells x0 .. x1. A link holds no tab,
// so its cells can be drawn on their own.
struct LinkCells {
  std::size_t begin = 0;
  std::size_t end = 0;
  int x0 = 0;
  int x1 = 0;
  bool operator==(const LinkCells&) const = default;
};

struct RowPaint {
  int row = 0;               // document row
  ViewRect band;             // clip rectangle: margin to right edge, one line high
  std::string text;          // the row, its line end shown as one blank
  std::size_t selBegin = 0;  // selected bytes [selBegin, selEnd); equal when none is
  std::size_t selEnd = 0;
  int textX = 0;      // where byte 0 would be drawn (left of the band when scrolled)
  int selBeginX = 0;  // where the selected middle starts
  int selEndX = 0;    // where the tail starts
  int endX = 0;       // where the text ends; from here to the right, default background
  LineColors colors;
  std::vector<LinkCells> links;  // drawn underlined in linkColor over what is drawn above
  std::uint32_t linkColor = 0;
  std::optional<std::uint32_t> ruleAbove;  // a thin rule along the band's top, in this colour
  // While times are shown, the column left of the text (from the band's left to textX) belongs
  // to them: on a line's first row its time is drawn there from timeX in timeColor, on the
  // default background; on the rows it wraps to, and beside a line without a time, the column
  // is blank.
  std::string time;
  int timeX = 0;
  std::uint32_t timeColor = 0;
};

class ChatViewModel {
 public:
  ChatViewModel(const IChatRows& rows, const ILineKinds& kinds, const ITextMeasure& measure);

  // The three switches; the live pane turns off the first two, the back-scroll pane the third.
  void SetSelectable(bool on) { m_bSelectable = on; }
  bool Selectable() const { return m_bSelectable; }
  void SetScrollBar(bool on) { m_bScrollBar = on; }
  void SetAutoFollow(bool on) { m_bAutoFollow = on; }
  // How the lines' times are shown. Shown, every row's text moves right by the width of the
  // widest time in the chat font and a blank, the column in which a line's first row has its
  // time: rows are cut by bytes, not pixels, so the rows a line wraps to line up under the
  // first one's text instead of taking the room back.
  ViewActions SetLineTimes(LineTimeShow show);
  LineTimeShow LineTimes() const { return m_timeShow; }
  // A pane that is selectable has a caret, and with it a line a screen reader is told has the
  // focus.

  // Events.
  ViewActions OnInitialUpdate();
  // hint: the document's DocHint (core/chat/doc_services.h).
  ViewActions OnUpdate(int hint);
  ViewActions OnSize(int width, int height);
  // The measure now measures with the new font.
  ViewActions OnFontChanged(bool redraw);
  // The window moved to a display of another scaling: the margin and the caret follow it. The
  // measure has the font made for the new DPI already.
  ViewActions OnDpiChanged(int dpi, bool redraw);
  ViewActions OnSetFocus();
  ViewActions OnKillFocus();
  ViewActions OnKeyDown(ViewKey key, bool shift);
  ViewActions OnLButtonDown(ViewPoint p);
  ViewActions OnMouseMove(ViewPoint p);
  ViewActions OnLButtonUp(ViewPoint p);
  // The window lost the mouse capture to someone else.
  ViewActions OnCaptureLost();
  // thumb is the track position for ThumbTrack.
  ViewActions OnVScroll(ScrollRequest request, int thumb = 0);
  ViewActions ScrollToEnd();
  // Selects from begin to end (a text found), the caret at its end, and scrolls the rows into
  // sight when they are not.
  ViewActions SelectRange(TextPos begin, TextPos end);

  // Selection and the commands built on it.
  bool HasSelection() const { return !(m_posAnchor == m_posEnd); }
  // withTimes: each line the selection takes text of starts with its time (CopiedLineTime) and a
  // blank, also when only the end of it is selected; the rows a line wraps to get none, nor
  // does a line without a time, nor the bare line end a selection may start with.
  std::string GetSelectedText(bool firstRowOnly, bool withTimes = false) const;
  // The selected text for copy, send or the input line; the selection is cleared. Empty and
  // no change when nothing is selected.
  std::string TakeSelection(bool firstRowOnly, ViewActions* actions, bool withTimes = false);
  // Cuts text into the pieces sent one by one: each line with its line end made a single CR,
  // then the rest after the last line feed unchanged (left out when empty).
  static std::vector<std::string> SplitForSending(std::string_view text);

  // Layout and hit testing.
  int TopRowFor(int k) const;
  TextPos NormalizePos(TextPos pos) const;
  ViewPoint PosToPoint(TextPos pos) const;
  TextPos HitTest(ViewPoint p) const;
  // The character under the point (not the caret place nearest it): none left of the text,
  // above or below the rows, or right of a row's last character.
  std::optional<TextPos> CharAt(ViewPoint p) const;
  // The document row whose band holds the point (the time column and the blank right of the
  // text included); none above or below the rows or left of the band.
  std::optional<int> RowAt(ViewPoint p) const;
  // The time of the line row i is in; none for the empty row that waits for the next line,
  // where nothing was received yet.
  LineTime RowLineTime(int row) const;
  ViewRect RowBand(int rowA, int rowB) const;
  TextPos EndOfText() const;

  // Painting.
  int VisibleRowCount() const { return m_scroll.page; }
  // The screen rows [first, end) whose bands meet the pixel rows y0 .. y1 - 1: the only ones a
  // paint of that part needs to draw.
  std::pair<int, int> ScreenRowsBetween(int y0, int y1) const;
  RowPaint DescribeRow(int screenRow);
  LineKind RowLineKind(int row);
  LineColors RowColors(int row);
  std::uint32_t DefaultBack() const;
  ViewRect MarginStrip() const { return {0, 0, m_nLeftMargin, m_nClientHeight}; }
  ViewRect TopStrip() const { return {0, 0, m_nClientWidth, m_nTopOffset}; }
  // Where the screen rows are drawn: right of the margin, below the top strip.
  ViewRect TextArea() const {
    return {m_nLeftMargin, m_nTopOffset, m_nClientWidth,
            m_nTopOffset + m_scroll.page * m_nLineHeight};
  }
  bool HasCapture() const { return m_bCapture; }

  // State, for the window and for tests.
  int Top() const { return m_scroll.pos; }
  // The newest row is in sight.
  bool AtBottom() const { return m_scroll.pos >= TopRowFor(m_scroll.max); }
  int Last() const { return m_scroll.max; }
  const ScrollState& Scroll() const { return m_scroll; }
  int LineHeight() const { return m_nLineHeight; }
  int TopOffset() const { return m_nTopOffset; }
  int LeftMargin() const { return m_nLeftMargin; }
  // Where byte 0 of a row not scrolled sideways is drawn: right of the margin and of the times'
  // column.
  int TextLeft() const { return m_nLeftMargin + m_nTimeWidth; }
  int TimeColumnWidth() const { return m_nTimeWidth; }
  int HScroll() const { return m_nHScroll; }
  bool HasCaret() const { return m_bHasCaret; }
  // The scroll bar was left as it stood while the pane had no height.
  bool ScrollBarStale() const { return m_bScrollBarStale; }
  TextPos Caret() const { return m_posCaret; }
  TextPos Anchor() const { return m_posAnchor; }
  TextPos End() const { return m_posEnd; }

 private:
  std::string_view StrippedRow(int row) const;
  int Width(std::string_view text, std::size_t prefix) const;
  int LastRowIndex() const;
  void MeasureRows();
  void MeasureTimeColumn();
  void PlaceCaret();
  // Moves the end of the selection being dragged to p; scrolling by a step beyond the shown rows
  // only when mayScroll.
  void DragTo(ViewPoint p, bool mayScroll);
  void UpdateScrollBar();
  void InvalidateAll(bool erase = false);
  void InvalidateBand(int rowA, int rowB);
  void RepaintRows(int first, int last);
  void MoveRowsUp(int rows);
  int FirstRowOfLine(int row) const;
  int LastRowOfLine(int row) const;
  void SetAllPositions(TextPos p);
  static ViewActions Take(ViewActions& pending);

  const IChatRows& m_rows;
  const ILineKinds& m_kinds;
  const ITextMeasure& m_measure;

  bool m_bSelectable = true;
  bool m_bHasCaret = false;
  bool m_bScrollBar = true;
  bool m_bScrollBarStale = false;
  bool m_bAutoFollow = true;
  bool m_bCapture = false;
  static constexpr int kLeftMargin96 = 8;  // at 96 DPI
  static constexpr int kCaretWidth96 = 2;
  int m_nLeftMargin = kLeftMargin96;
  LineTimeShow m_timeShow = LineTimeShow::kHidden;
  int m_nTimeWidth = 0;  // the times' column, 0 while they are hidden
  int m_nCaretWidth = kCaretWidth96;
  int m_nTopOffset = 0;
  int m_nLineHeight = 0;
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  TextPos m_posCaret;
  TextPos m_posAnchor;
  TextPos m_posEnd;
  int m_nHScroll = 0;
  ScrollState m_scroll;
  ViewActions m_pending;  // gathered while one event is handled
};

}  // namespace tarvo
