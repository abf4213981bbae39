// The chat log's periods. With logging on, the first line that comes opens a period: a file
// named by the time it starts (the name pattern, extension and folder of the log settings),
// beginning with a start line. Switching logging off, and the program's end, close the period
// with an end line; the next line after that (with logging on) opens the next one. The text goes
// to the period's file in ChatLogFile's batches.
//
// With line times on (LogSettings::lineTimes, read for every line), each line of the chat and
// of the program's own goes to the file after the time it came, "HH:MM:SS" and a tab. The
// period's start and end lines never get one: the readers of the log find the periods by them as
// they always were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/logs/chat_log.h"
#include "core/logs/log_settings.h"
#include "core/platform/clock.h"
#include "core/text/line_time.h"

namespace tarvo {

class IFileSystem;
class ILogStatus;
class IStringTable;

// The file a period begun at `now` is written to: the settings' name pattern (defaultPattern
// when it is empty) and extension formatted with now, in the log folder. The log writes there and
// the backlog reads from there, so both take the name from here.
std::string LogPeriodPath(const LogSettings& settings, std::string_view defaultPattern,
                          const LocalTime& now);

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
    if (Open()) m_file.Append(line, m_settings.lineTimes ? LineTimeOf(m_clock.Now()) : kNoLineTime);
  }
  // A received chat line without its line end (no LF in it), written with CR LF. It ends a line
  // begun with WriteChatPiece. received: the time it came, when the caller keeps one; otherwise
  // the clock's at the block it came in.
  void WriteChatLine(std::string_view line, LineTime received = kNoLineTime) {
    if (Open()) m_file.AppendLine(line, TimeOfChat(received));
  }
  // The front of a received chat line that is still coming (no LF in it), written as it is.
  void WriteChatPiece(std::string_view piece, LineTime received = kNoLineTime) {
    if (Open()) m_file.AppendPiece(piece, TimeOfChat(received));
  }
  // Closes the open period with its end line; nothing when none is open.
  void End();
  // Called now and then while the chat is quiet (and after each received block): text that has
  // waited a few seconds is written. The lines that come after it are of a new block.
  void OnClockTick();

  const std::string& Path() const { return m_file.Path(); }
  std::size_t UnwrittenBytes() const { return m_file.UnwrittenBytes(); }

 private:
  void Start();
  // The time a chat line is written with: none with times off. The lines of one received block
  // came at one moment, so the clock is read once for them, at the first, and not for every line.
  LineTime TimeOfChat(LineTime received) {
    if (!m_settings.lineTimes) return kNoLineTime;
    if (received != kNoLineTime) return received;
    if (m_blockTime == kNoLineTime) m_blockTime = LineTimeOf(m_clock.Now());
    return m_blockTime;
  }

  LogSettings& m_settings;
  const IClock& m_clock;
  const std::string m_startLineFormat;
  const std::string m_endLineFormat;
  const std::string m_defaultFileName;
  ChatLogFile m_file;
  LineTime m_blockTime = kNoLineTime;  // the clock's at this block's first line; none between
};

}  // namespace tarvo
