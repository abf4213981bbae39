// A log window: one day's log, read only, in the chat's coloured view, opened at a line found by
// the log search with the match selected. Below the view is the chat's find bar, shown at the
// start with the search's text and options, so that Enter walks on to the other matches of the
// day; the window hosts it over its own view.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/logs/log_viewer.h"
#include "core/logviews/log_line_kinds.h"
#include "core/logviews/log_rows.h"
#include "core/platform/rect.h"
#include "core/shell/services.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/dpi.h"
#include "win/framework/window.h"
#include "win/view/find_bar.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class CTarvoDoc;
class IFileSystem;
class LineWatch;
class IProfile;
class IStringTable;
class TextOutput;
}  // namespace tarvo

class CLogWindow : public tarvo::win::Window, private IFindBarHost {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    // The chat's recognizer and colours, which the log is shown in.
    const tarvo::CTarvoDoc& doc;
    // The watch, whose settings mark the log's lines as it reads them.
    const tarvo::LineWatch& watch;
    tarvo::IFileSystem& files;
    tarvo::TextOutput& output;
    ILinkHost* links = nullptr;
  };

  explicit CLogWindow(const Services& services)
      : m_services(services),
        m_kinds(services.doc),
        m_view(CTarvoView::Options{.autoFollow = false}),
        m_findBar(*this, services.strings),
        m_help(tarvo::help_section::kLogWindow) {}

  // Reads the log around the place and shows the window at `rect` (screen coordinates), in the
  // chat font (made for fontDpi). False, with nothing shown, when the file cannot be read.
  bool Open(HWND owner, const tarvo::LogPlace& place, const tarvo::Rect& rect, HFONT font,
            int fontDpi);
  // The chat font changed; it was made for fontDpi. The window shows the same font made for
  // its own DPI.
  void SetChatFont(HFONT font, int fontDpi);
  // The chat's colours changed.
  void Repaint();
  bool IsOpen() const { return m_hWnd != nullptr; }
  // Told the window's normal rectangle (screen coordinates) as it is destroyed.
  void SetOnDestroy(std::function<void(const tarvo::Rect&)> onDestroy) {
    m_onDestroy = std::move(onDestroy);
  }

  bool PreTranslateMessage(MSG& msg) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void LayOut();
  // The chat font as the chat has it, made again for the window's DPI and handed to the view.
  void MakeChatFont();
  // The window was moved to a display of another scaling.
  void OnDpiChanged(int dpi, const RECT& suggested);
  bool FindBarShown() const;
  // Shows the find bar (when hidden) and puts the focus in its text box.
  void OpenFindBar();
  // The keys the window takes itself, having no menu: false for any other key.
  bool OnKey(const MSG& msg);

  // The find bar's host: it searches the view's rows and selects in the view.
  const tarvo::IChatRows& FindRows() const override { return m_rows; }
  tarvo::RowMatch FindSelection() const override;
  void ShowMatch(const tarvo::RowMatch& match) override;
  void CloseFindBar() override;

  Services m_services;
  tarvo::LogRows m_rows;
  tarvo::LogLineKinds m_kinds;
  CTarvoView m_view;
  // Below the view, as high as it says; the view takes the rest.
  CFindBar m_findBar;
  // Where the focus was when the window was last left: it goes back there.
  HWND m_hLastFocus = nullptr;
  int m_nDpi = tarvo::kBaseDpi;
  // The chat's font and the DPI it was made for; none while the chat has the default font.
  std::optional<LOGFONTW> m_lfChat;
  int m_nChatFontDpi = tarvo::kBaseDpi;
  tarvo::win::OwnedFont m_font;  // that font at m_nDpi
  std::function<void(const tarvo::Rect&)> m_onDestroy;
  // F1 from the log or the find bar, passed up as WM_HELP.
  tarvo::win::WindowHelp m_help;
};
