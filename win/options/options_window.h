// The options: the options sheet with its pages and the chat font command. The main window
// holds one of these, hands it the owners of the settings the pages edit, and puts its commands
// on its route.
#pragma once

#include <windows.h>

#include <functional>

#include "win/framework/command.h"
#include "win/framework/frame_part.h"

namespace tarvo {
class CTarvoDoc;
class ChatLists;
class FrameTimers;
class HandleCompletion;
class IStringTable;
class ISystemColors;
class LineWatch;
struct FrameSettings;
struct LineTimeSettings;
struct LinkSettings;
struct AnnounceSettings;
struct HelperFormatTable;
}  // namespace tarvo

class COptionsWindow : public tarvo::win::FramePart {
 public:
  struct Owners {
    const tarvo::IStringTable& strings;
    // The system's colours, which the colour page's reset takes.
    const tarvo::ISystemColors& colors;
    tarvo::FrameSettings& frameSettings;  // the start-up and exit texts
    tarvo::HelperFormatTable& helperFormats;
    tarvo::FrameTimers& timers;
    tarvo::CTarvoDoc& doc;
    tarvo::ChatLists& lists;
    tarvo::LineWatch& watch;              // the watch words and how the user is told
    tarvo::HandleCompletion& completion;  // what follows a handle completed in the input line
    tarvo::LinkSettings& links;           // how a click opens a link
    // How the lines' times are shown, and where a changed way is handed on apply.
    const tarvo::LineTimeSettings& lineTimes;
    std::function<void(const tarvo::LineTimeSettings&)> applyLineTimes;
    tarvo::AnnounceSettings& announce;  // which new lines a screen reader is told of
    // The font the chat is drawn in now.
    std::function<HFONT()> chatFont;
    // A font chosen with the font command: every window that shows chat text takes it.
    std::function<void(const LOGFONTW&)> changeFont;
  };
  explicit COptionsWindow(const Owners& owners);

  void SetOwner(HWND owner) override { m_hOwner = owner; }
  tarvo::win::CommandTarget* Commands() override { return &m_commands; }

 private:
  void OnOptions();
  void OnFont();

  Owners m_owners;
  tarvo::win::CommandTable m_commands;
  HWND m_hOwner = nullptr;
};
