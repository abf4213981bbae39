// What the tests of the chat panes, the input line and the status bar need beyond the common
// harness: the main window's parts, typing text, reading another process's status bar and combo
// box, the clipboard and the pixels on the screen.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace tarvo::e2e {

inline constexpr int kPaneTemporary = 1, kPaneClock = 2, kPaneElapsed = 3;
inline constexpr int kLeftMargin = 8;  // blank strip at the left of every chat row

struct MainWindowParts {
  HWND backPane = nullptr;
  HWND livePane = nullptr;
  HWND inputCombo = nullptr;
  HWND inputEdit = nullptr;
  HWND statusBar = nullptr;
  bool Complete() const { return backPane && livePane && inputCombo && inputEdit && statusBar; }
};
MainWindowParts FindParts(HWND frame);

std::wstring WideFromSjis(std::string_view sjis);

// Types the text as characters (not keys), so that any character reaches the focus window.
void TypeText(std::string_view utf8);

// A message to a control of another process whose answer lands in memory it points to: the
// memory is lent in that process for the call and read back. `input`, when given, is what the
// memory holds when the message comes (`bytes` of it).
std::optional<std::vector<char>> RemoteCall(HWND window, UINT msg, WPARAM wp, std::size_t bytes,
                                            LRESULT* result = nullptr, const void* input = nullptr);

std::string StatusPaneText(HWND bar, int pane);
// The text of one cell of a list view of another process.
std::string ListViewText(HWND list, int row, int column);
// The pane's rectangle in screen coordinates.
std::optional<RECT> StatusPaneRect(HWND bar, int pane);

// The list of a combo box. Its text messages are carried across processes by the system, so the
// buffer is our own.
std::vector<std::string> ComboItems(HWND combo);
// The items of a list box, the same way. Each message waits a bounded time, so that a program
// that hangs fails the check instead of holding up the suite.
std::vector<std::string> ListBoxItems(HWND box);

// The edit control's selection as (start, end), asked through its packed answer.
std::pair<int, int> EditSelection(HWND edit);

// The height of a chat row: the panes draw with the default GUI font unless a face is saved.
int ChatRowHeight();
// The width of a text in a chat row, measured as the panes measure it.
int ChatTextWidth(std::string_view sjis);

// A chat pane's rows on the screen while its first shown row is document row `top`.
struct PaneRows {
  HWND pane = nullptr;
  int height = 0;    // of a row
  int topStrip = 0;  // blank strip above the first row
  int top = 0;       // document row shown first
  int visible = 0;   // whole rows that fit
  RECT client{};     // in screen coordinates

  static PaneRows Of(HWND pane, int top = 0);
  // Screen point at client x in the middle of document row `row`.
  POINT At(int x, int row) const;
  // Screen band of document row `row`, from the left margin to the right edge.
  RECT Band(int row) const;
};

// The part of one row a chat pane shows selected: client x from `left` up to `right`.
struct RowSpan {
  int row = 0;  // document row
  int left = 0;
  int right = 0;
  bool operator==(const RowSpan&) const = default;
};
// What the pane shows selected (painted in the highlight colour) in the document rows
// rows.top .. rows.top + count - 1, read from the screen.
std::vector<RowSpan> SelectionOnScreen(const PaneRows& rows, int count);

// Mouse through SendInput, in screen coordinates; a button goes in at the place of the last
// MouseTo.
void MouseTo(POINT p);
void MouseButton(DWORD flag);

// The text of one clipboard format, as stored.
std::optional<std::string> ClipboardBytes(UINT format);
bool SetClipboardBytes(std::string_view text);

// A copy of part of the screen, taken through the screen's device context.
class ScreenShot {
 public:
  explicit ScreenShot(const RECT& r);
  const std::vector<COLORREF>& Pixels() const { return m_pixels; }
  // The pixels inside `band` (screen coordinates, clipped to the shot).
  std::vector<COLORREF> In(const RECT& band) const;
  bool operator==(const ScreenShot& o) const { return m_pixels == o.m_pixels; }

 private:
  RECT m_rect;
  std::vector<COLORREF> m_pixels;
};

// Saves the whole screen as a bitmap file, to look at what a failed check saw.
bool SaveScreen(const std::wstring& path);
// With TARVO_SCREENSHOTS set, saves the screen as `name` in that folder once the given windows
// (null ones left out) and their visible children have painted: a shot taken before shows a
// window half drawn, its tabs or controls missing.
void SaveScreenshotOncePainted(const wchar_t* name, std::initializer_list<HWND> windows);

bool Contains(const std::vector<COLORREF>& pixels, COLORREF c);
// The darkest pixel (least sum of the three channels): the full text colour where text is drawn
// on a light background, whatever the edges of the glyphs are smoothed into.
COLORREF Darkest(const std::vector<COLORREF>& pixels);
std::string ColorName(COLORREF c);

}  // namespace tarvo::e2e
