// The owner of the log search window and of the log windows it opens: the command that opens
// the search, the log viewer the search window is handed, and the chat font and colours kept
// current in every log window. Several log windows may be open; each opens where the last one
// closed was, moved down and right past those already open.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "core/chat/doc_services.h"
#include "core/logs/log_viewer.h"
#include "core/platform/rect.h"
#include "core/shell/services.h"
#include "core/view/doc_chat_source.h"
#include "win/framework/command.h"
#include "win/framework/frame_part.h"
#include "win/logs/log_search_dialog.h"
#include "win/logs/log_window.h"

namespace tarvo {
class CTarvoDoc;
class IFileSystem;
class ILogFolder;
class IProfile;
class IStringTable;
class LineWatch;
class TextOutput;
}  // namespace tarvo

class CLogWindows : public tarvo::ILogViewer,
                    public tarvo::IDocObserver,
                    public tarvo::win::FramePart {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    tarvo::CTarvoDoc& doc;
    tarvo::TextOutput& output;
    // The watch over the chat: its settings mark a log window's lines.
    const tarvo::LineWatch& watch;
    // The logs are read through these, the search's worker included; they live as long as the
    // program.
    tarvo::IFileSystem& files;
    tarvo::ILogFolder& logFolder;
    // Which clicks open a link in a log, and where its address is shown.
    ILinkHost* links = nullptr;
  };

  explicit CLogWindows(const Services& services);
  ~CLogWindows() override;

  void SetOwner(HWND owner) override { m_hOwner = owner; }
  // The chat font, made for `dpi` (each log window makes it again for its own).
  void SetChatFont(HFONT font, int dpi) override;
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

  void OpenLog(const tarvo::LogPlace& place) override;
  // The chat's colours changed: the log windows and the results are painted again.
  void OnDocUpdate(int hint) override;

 private:
  void OnLogSearch();
  tarvo::Rect PlaceNext() const;

  Services m_services;
  // The chat's kinds and colours, for the search's results.
  tarvo::DocChatSource m_kinds;
  HWND m_hOwner = nullptr;
  HFONT m_hFont = nullptr;  // not owned
  int m_nFontDpi = tarvo::kBaseDpi;
  std::unique_ptr<CLogSearchDialog> m_pSearch;
  std::vector<std::unique_ptr<CLogWindow>> m_windows;
  tarvo::win::CommandTable m_commands;
};
