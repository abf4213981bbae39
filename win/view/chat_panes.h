// The chat panes of the main window: the back-scroll pane above the live pane in a splitter that
// fills the frame's client area. They open and close the back-scroll pane (its command, and the
// height it had last, kept for the next start), show a range of the chat in it (a match found,
// a watched line), take the chat font and the frame's DPI, and answer the commands on the panes:
// the back-scroll command, copying from the back-scroll pane, and the active pane's own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "core/chat/doc_services.h"
#include "core/view/chat_view_model.h"
#include "core/view/unread_marker.h"
#include "win/framework/command.h"
#include "win/framework/frame_part.h"
#include "win/framework/splitter.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class CTarvoDoc;
class TextOutput;
struct AnnounceSettings;
}  // namespace tarvo

namespace tarvo::win {
class FrameWindow;
}

class CChatPanes : public tarvo::win::FramePart,
                   public tarvo::IReceivedLines,
                   private tarvo::win::CommandTarget {
 public:
  struct Services {
    tarvo::CTarvoDoc& doc;
    // Where a pane's selection is sent or put, and the input line the focus goes back to when
    // the back-scroll pane closes.
    tarvo::TextOutput& output;
    // Which clicks open a link, and the status bar that shows the address under the pointer.
    ILinkHost* links = nullptr;
    // Which new lines the live pane tells a screen reader of; the frame keeps the value.
    const tarvo::AnnounceSettings* announce = nullptr;
  };
  explicit CChatPanes(const Services& services);

  // Makes the splitter and both panes as the frame's client window, the live pane the active
  // one, all at the frame's DPI. `backScrollHeight` is the height the back-scroll pane last had
  // (-1 when none is remembered), in pixels at `heightDpi`.
  bool Create(tarvo::win::FrameWindow& frame, UINT id, int backScrollHeight, int heightDpi);

  // The back-scroll pane's height now: 0 while it is closed.
  int BackScrollOpenHeight() const { return m_splitter.RowHeight(0); }
  bool IsBackScrollOpen() const { return BackScrollOpenHeight() > 0; }
  // The height the pane opens at next, in pixels at the frame's DPI; -1 when none is remembered.
  int RememberedHeight() const { return m_nRememberedHeight; }
  bool BackScrollHasFocus() const { return ::GetFocus() == m_back.Hwnd(); }
  void FocusBackScroll() { ::SetFocus(m_back.Hwnd()); }
  // Opens the back-scroll pane at its remembered height, or closes it and remembers the height;
  // with moveFocus the focus goes into it when it opens and to the input line when it closes.
  void ToggleBackScroll(bool moveFocus);
  // A range of the chat selected in the back-scroll pane, opened for it when closed. Focused,
  // the pane is opened as its command opens it and takes the focus; otherwise the focus stays
  // where it is (in the find bar).
  void ShowRange(tarvo::TextPos begin, tarvo::TextPos end, bool focused);
  // Rows first .. last whole, as a watched line is gone to.
  void ShowRows(int first, int last);

  // What a search in the chat goes through: the back-scroll pane's rows and its selection
  // (anchor and moving end).
  const tarvo::IChatRows& BackScrollRows() const { return m_back.Rows(); }
  std::pair<tarvo::TextPos, tarvo::TextPos> BackScrollSelection() const {
    return m_back.Selection();
  }

  // The window is one of the panes or inside one.
  bool Contains(HWND window) const;
  HFONT ChatFont() const { return m_live.GetChatFont(); }
  // After the frame's bars changed height.
  void RecalcLayout() { m_splitter.RecalcLayout(); }

  // The last-read marker. The frame tells of its activation (another window of the program in
  // front counts as not active), of the user's keys and scrolling, and of its timers; the
  // document of each received line.
  void OnFrameActivated(bool active);
  void OnUserActed();
  // True when the timer was the marker's.
  bool OnTimer(UINT_PTR id);
  void OnLineReceived(std::int64_t lineId) override;
  bool HasUnreadMarker() const;

  tarvo::win::CommandTarget* Commands() override { return this; }
  void SetChatFont(HFONT font, int dpi) override;
  void SetDpi(int dpi) override;

 private:
  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override;
  // The pane that last had the focus, whose commands follow the panes' own.
  CTarvoView* ActivePane();
  tarvo::ChatSight Sight() const { return {m_bActive, m_live.AtBottom()}; }
  // After the marker may have changed: its rule redrawn where it moved, its timer run while it
  // waits to go.
  void AfterMarker(std::optional<int> before);
  std::optional<int> MarkerRow() const;
  void MarkRead();
  void GoToMarker();

  Services m_services;
  tarvo::win::FrameWindow* m_pFrame = nullptr;
  tarvo::win::Splitter m_splitter;
  // The live pane takes no selection and has no scroll bar; the back-scroll pane stays where the
  // user scrolled it.
  CTarvoView m_back{CTarvoView::Options{.autoFollow = false}};
  CTarvoView m_live{
      CTarvoView::Options{.selectable = false, .scrollBar = false, .announces = true}};
  tarvo::UnreadMarker m_marker;
  bool m_bActive = true;
  bool m_bTimerRunning = false;
  int m_nRememberedHeight = -1;
  int m_nDpi = tarvo::kBaseDpi;
  tarvo::win::CommandTable m_commands;
};
