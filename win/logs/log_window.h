// A log window: one day's log, read only, in the chat's coloured view, opened at a line found by
// the log search with the match selected. Below the view is the place of a find bar.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/logs/log_rows.h"
#include "core/shell/rect.h"
#include "core/shell/services.h"
#include "win/framework/window.h"
#include "win/view/tarvo_view.h"

namespace tarvo {
class IFileSystem;
class IProfile;
class IStringTable;
class TextOutput;
}  // namespace tarvo

class CLogWindow : public tarvo::win::Window {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    const tarvo::ILineKinds& kinds;
    tarvo::IFileSystem& files;
    tarvo::TextOutput& output;
  };

  explicit CLogWindow(const Services& services) : m_services(services) {}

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

  Services m_services;
  tarvo::LogRows m_rows;
  CTarvoView m_view;
  // The find bar below the view, once there is one: laid out under it at its own height.
  HWND m_hFindBar = nullptr;
  std::function<void(const tarvo::Rect&)> m_onDestroy;
};
