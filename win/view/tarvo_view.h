// A chat pane: the document's rows in the colours of their line kinds, with a caret, a selection
// and the commands on it. Every decision is the chat view model's or the pane painter's: this
// window forwards the messages to them, carries out what they answer, and paints the rows the
// model describes. The live pane and the back-scroll pane are two of these with different
// options.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/chat/doc_services.h"
#include "core/frame/text_output.h"
#include "core/view/accessible_chat.h"
#include "core/view/chat_links.h"
#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "core/view/pane_painter.h"
#include "win/framework/command.h"
#include "win/framework/window.h"
#include "win/view/gdi_text_measure.h"
#include "win/view/link_opener.h"
#include "win/view/pane_accessible.h"

namespace tarvo {
class AccessibleChat;
class CTarvoDoc;
struct AnnounceSettings;
}  // namespace tarvo

namespace tarvo::win {
class FrameWindow;
class PaneAnnouncer;
namespace uia {
class PaneElement;
}
}  // namespace tarvo::win

class CTarvoView : public tarvo::win::Window,
                   public tarvo::win::CommandTarget,
                   public tarvo::IDocObserver,
                   private tarvo::win::IAccessiblePane {
 public:
  // What kind of pane it is, fixed for its life.
  struct Options {
    bool selectable = true;  // caret, selection, mouse and keys; off in the live pane
    bool scrollBar = true;   // keeps a vertical scroll bar; off in the live pane
    bool autoFollow = true;  // new rows scroll the view; off in the back-scroll pane
    bool announces = false;  // tells a screen reader of new lines; the live pane's alone
  };
  CTarvoView();
  explicit CTarvoView(const Options& options);
  ~CTarvoView() override;

  bool Create(HWND parent, UINT id, tarvo::CTarvoDoc* doc, tarvo::win::FrameWindow* frame);
  // A pane over rows of another source (a log read from its file), coloured by the kinds given;
  // it hears of no document and belongs to no frame. Its source must outlive it.
  bool CreateOver(HWND parent, UINT id, const tarvo::IChatRows& rows,
                  const tarvo::ILineKinds& kinds);
  // Where the selection goes when it is sent, or put into the input line.
  void SetOutput(tarvo::TextOutput* output) { m_pOutput = output; }
  // Which clicks open a link, how the lines' times are shown and where the text for what is
  // under the pointer is shown; without one, both clicks open, times are hidden and nothing is
  // shown.
  void SetLinkHost(ILinkHost* host) {
    m_pLinkHost = host;
    FollowLineTimes();
  }

  HFONT GetChatFont() const { return m_hFont; }
  void SetChatFont(HFONT font, bool redraw);
  // The margin and the caret for the DPI of the frame; the font is given for it separately.
  void SetDpi(int dpi);
  // Caret and selection at the end of the text, the last row in sight.
  void ScrollToEnd();
  // The document's rows were replaced: shown afresh from the end.
  void OnInitialUpdate();
  // For a search in the pane: the rows it shows, its selection (anchor and moving end; both at
  // the caret when nothing is selected), and a match selected and scrolled into sight.
  const tarvo::IChatRows& Rows() const { return *m_pRows; }
  std::pair<tarvo::TextPos, tarvo::TextPos> Selection() const;
  bool HasSelection() const { return m_pModel && m_pModel->HasSelection(); }
  void SelectRange(tarvo::TextPos begin, tarvo::TextPos end);
  // The last-read marker whose rule the pane draws (a pane over the document only).
  void SetUnreadMarker(const tarvo::UnreadMarker* marker) {
    if (m_pDoc && m_pSource) m_pSource->SetUnreadMarker(marker);
  }
  // The marker moved or went: every row is drawn again.
  void RedrawRows() {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  bool AtBottom() const { return !m_pModel || m_pModel->AtBottom(); }
  // What a screen reader calls the pane (Shift-JIS).
  void SetAccessibleName(std::string name) { m_accName = std::move(name); }
  // Which new lines a pane that announces tells of; the owner keeps the value.
  void SetAnnounceSettings(const tarvo::AnnounceSettings* settings);

  void OnDocUpdate(int hint) override;

  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, tarvo::win::CommandState& state) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool CreateWindowOver(HWND parent, UINT id, const tarvo::IChatRows& rows,
                        const tarvo::ILineKinds& kinds);
  void Apply(const tarvo::ViewActions& a);
  void CarryOut(const tarvo::PaintSteps& steps, bool withBar);
  void OnPaint();
  void FlushScroll();
  void SetScrollBar(const tarvo::ScrollState& bar);
  void OnPaintTimer();
  void DrawRow(HDC dc, const tarvo::RowPaint& row);
  void DrawCells(HDC dc, const RECT& band, int x0, int x1, const std::string& text, size_t from,
                 size_t to);
  // The times' column of a row: its time, or blank.
  void DrawTime(HDC dc, const tarvo::RowPaint& row);
  // Takes how the host shows the lines' times.
  void FollowLineTimes();
  void OnEraseBackground(HDC dc);
  void OnSetFont(HFONT font, bool redraw);
  void OnSetFocus();
  void OnCheckFocus();
  void OnKeyDown(WPARAM vk);
  void OnChar(WPARAM ch, LPARAM lp);
  void OnVScroll(int code);
  void OnContextMenu(POINT screen);
  // Links, in tarvo_view_links.cpp.
  void DrawLinks(HDC dc, const tarvo::RowPaint& row);
  void MakeLinkFont();
  std::optional<tarvo::RowLink> LinkAtPoint(POINT client) const;
  // The pointer moved to `client`: the address of the link under it shown, or while the times
  // are hidden the time of the line under it; or what was shown taken away.
  void TrackPointer(POINT client);
  void ShowPointerText(const std::string& text);
  bool OnSetCursor();
  // A press of the left button that opens the link under it; false when it is no such press.
  bool OpenLinkOnClick(POINT client, bool doubleClick);
  void OpenLink(const tarvo::RowLink& link);
  void OnLinkOpened(DWORD error, LPARAM tag);
  // The link the link commands act on: the one the context menu was opened on, or from the
  // keyboard the one inside or next to the selection.
  std::optional<tarvo::RowLink> LinkForMenu(POINT screen, bool fromKeyboard) const;
  void OnOpenLink();
  void OnCopyLink();
  // The result of a link opened on its thread; false for any other message.
  bool OnLinkMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The screen reader's interfaces, in tarvo_view_access.cpp.
  LRESULT OnGetObject(WPARAM wp, LPARAM lp);
  // After the caret or the selection moved: the reader is told of the line it moved to.
  void NotifyLineMoves();
  // Cuts the reader's objects off from the pane, which is going.
  void DisconnectAccessible();
  HWND PaneWindow() const override { return m_hWnd; }
  const tarvo::AccessibleChat& Chat() const override { return *m_pChat; }
  const tarvo::ChatViewModel& Model() const override { return *m_pModel; }
  std::string PaneName() const override { return m_accName; }
  std::string PaneValue() const override;
  bool SelectChild(int child, bool takeFocus) override;
  const tarvo::IChatRows& PaneRows() const override { return *m_pRows; }
  std::pair<tarvo::TextPos, tarvo::TextPos> PaneSelection() const override { return Selection(); }
  void SelectText(tarvo::TextPos begin, tarvo::TextPos end) override { SelectRange(begin, end); }
  // The automation element, made when first asked for or when new lines are first told of.
  tarvo::win::uia::PaneElement* Element();
  // Commands, in tarvo_view_commands.cpp.
  void OnCopy(bool withTimes);
  void OnSend();
  void OnToInputLine();
  void FocusInputLine();
  tarvo::win::CommandTable MakeCommands();

  const Options m_options;
  tarvo::CTarvoDoc* m_pDoc = nullptr;
  tarvo::win::FrameWindow* m_pFrame = nullptr;
  tarvo::TextOutput* m_pOutput = nullptr;
  HFONT m_hFont = nullptr;      // not owned
  HFONT m_hLinkFont = nullptr;  // owned: the chat font underlined, for links
  ILinkHost* m_pLinkHost = nullptr;
  std::optional<tarvo::RowLink> m_menuLink;  // what the link commands act on
  std::string m_shownText;                   // what is shown for the pointer
  bool m_bTrackingLeave = false;             // told when the pointer leaves the pane
  // The links being opened, by the tag their result comes back with.
  std::map<LPARAM, std::string> m_opening;
  LPARAM m_nNextOpening = 1;
  int m_nDpi = 96;               // for the unread rule's thickness
  tarvo::PanePainter m_painter;  // what waits for the next paint; its waits run on the timer
  bool m_bDocUpdate = false;     // the actions being carried out answer new rows
  POINT m_ptCaret{0, 0};         // where the caret was last put
  std::wstring m_wide;           // reused by painting
  GdiTextMeasure m_measure;
  std::unique_ptr<tarvo::DocChatSource> m_pSource;
  const tarvo::IChatRows* m_pRows = nullptr;  // the document's through m_pSource, or a log's
  std::unique_ptr<tarvo::ChatViewModel> m_pModel;
  std::unique_ptr<tarvo::AccessibleChat> m_pChat;       // the model as a screen reader reads it
  tarvo::win::PaneAccessible* m_pAccessible = nullptr;  // one reference held, made when asked for
  tarvo::win::uia::PaneElement* m_pElement = nullptr;   // the same, for automation
  std::unique_ptr<tarvo::win::PaneAnnouncer> m_pAnnouncer;  // in a pane that announces
  const tarvo::AnnounceSettings* m_pAnnounceSettings = nullptr;
  std::string m_accName;
  // What the reader was last told of the caret's line and the selected lines.
  tarvo::LineMoveWatch m_lineMoves;
  tarvo::win::CommandTable m_commands = MakeCommands();
};
