// The chat log's periods. With logging on, the first line that comes opens a period: a file
// named by the time it starts (the name pattern, extension and folder of the log settings),
// beginning with a start line. Switching logging off, and the program's end, close the period
// with an end line; the next line after that (with logging on) opens the next one. The text goes
// to the period's file in ChatLogFile's batches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/logs/chat_log.h"
#include "core/logs/log_settings.h"

namespace tarvo {

class IClock;
class IFileSystem;
class ILogStatus;
class IStringTable;

class LogPeriods {
 public:
  // settings: the log part of the document's settings, kept by the caller: the switch is read
  // for every line and turned by Toggle, and an empty name pattern is made the default when a
  // period starts (and is saved so from then on). The start and end lines and the default name
  // pattern come from the string table. The references must outlive the log.
  LogPeriods(LogSettings& settings, IFileSystem& files, const IClock& clock,
             const IStringTable& strings);

  void SetStatus(ILogStatus* status) { m_file.SetStatus(status); }

  // The log command: switches logging off (ending the period) or on (a period opens with the
  // next line).
  void Toggle();
  bool IsEnabled() const { return m_settings.logEnabled; }

  // Logging is on and a period open (opening one now if none is). A period is open only while
  // logging is on, so a closed one is what the first line after logging was switched on, or
  // after a period ended, finds.
  bool Open() {
    if (!m_settings.logEnabled) return false;
    if (!m_file.IsOpen()) Start();
    return true;
  }
  // A line of the program's own, each LF in it written as CR LF.
  void WriteLine(std::string_view line) {
    if (Open()) m_file.Append(line);
  }
  // A received chat line without its line end (no LF in it), written with CR LF. It ends a line
  // begun with WriteChatPiece.
  void WriteChatLine(std::string_view line) {
    if (Open()) m_file.AppendLine(line);
  }
  // The front of a received chat line that is still coming (no LF in it), written as it is.
  void WriteChatPiece(std::string_view piece) {
    if (Open()) m_file.AppendPiece(piece);
  }
  // Closes the open period with its end line; nothing when none is open.
  void End();
  // Called now and then while the chat is quiet (and after each received block): text that has
  // waited a few seconds is written.
  void OnClockTick();

  const std::string& Path() const { return m_file.Path(); }
  std::size_t UnwrittenBytes() const { return m_file.UnwrittenBytes(); }

 private:
  void Start();

  LogSettings& m_settings;
  const IClock& m_clock;
  const std::string m_startLineFormat;
  const std::string m_endLineFormat;
  const std::string m_defaultFileName;
  ChatLogFile m_file;
};

}  // namespace tarvo
