// A log window: one day's log, read only, in the chat's coloured view, opened at a line found by
// the log search with the match selected. Below the view is the chat's find bar, shown at the
// start with the search's text and options, so that Enter walks on to the other matches of the
// day; the window hosts it over its own view.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/logs/log_viewer.h"
#include "core/logviews/log_rows.h"
#include "core/platform/rect.h"
#include "core/shell/services.h"
#include "win/framework/window.h"
#include "win/view/find_bar.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class IFileSystem;
class IProfile;
class IStringTable;
class TextOutput;
}  // namespace tarvo

class CLogWindow : public tarvo::win::Window, private IFindBarHost {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    const tarvo::ILineKinds& kinds;
    tarvo::IFileSystem& files;
    tarvo::TextOutput& output;
  };

  explicit CLogWindow(const Services& services)
      : m_services(services),
        m_view(CTarvoView::Options{.autoFollow = false}),
        m_findBar(*this, services.strings) {}

  // Reads the log around the place and shows the window at `rect` (screen coordinates). False,
  // with nothing shown, when the file cannot be read.
  bool Open(HWND owner, const tarvo::LogPlace& place, const tarvo::Rect& rect, HFONT font);
  void SetChatFont(HFONT font);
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
  CTarvoView m_view;
  // Below the view, as high as it says; the view takes the rest.
  CFindBar m_findBar;
  // Where the focus was when the window was last left: it goes back there.
  HWND m_hLastFocus = nullptr;
  std::function<void(const tarvo::Rect&)> m_onDestroy;
};
