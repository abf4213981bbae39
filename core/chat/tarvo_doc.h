// The chat document: the received chat as wrapped display rows (a bounded ring), taken in from
// the terminal's blocks, and the observers (the views) told of each change. It feeds the lists
// from each complete line through its recognizer (core/chat/chat_recognizer.h), logs the lines
// through its log periods (core/logs/log_periods.h), and keeps the settings of both and of the
// line colours.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/chat_format.h"
#include "core/chat/chat_recognizer.h"
#include "core/chat/doc_services.h"
#include "core/chat/doc_settings.h"
#include "core/chat/row_store.h"
#include "core/logs/log_periods.h"

namespace tarvo {

class ILineJudge;

class CTarvoDoc {
 public:
  static constexpr int kWrapWidth = 80;
  // The most bytes of an unfinished received line left in the caller's buffer, and the most of
  // a line that recognition looks at.
  static constexpr std::size_t kHeldLineBytes = 4096;

  // Reads the chat formats, "Log File", "No View" and "Color". maxRows is 3000 in the program;
  // tests and benchmarks choose other limits (and a smaller heldLineBytes to reach it soon).
  explicit CTarvoDoc(const DocServices& services, int maxRows = 3000,
                     std::size_t heldLineBytes = kHeldLineBytes);
  ~CTarvoDoc();
  CTarvoDoc(const CTarvoDoc&) = delete;
  CTarvoDoc& operator=(const CTarvoDoc&) = delete;

  // Ends a running log and writes "Log File", "No View" and "Color": once, when the program
  // leaves. Safe to call again; the destructor only ends a log period still open.
  void Shutdown();

  // Whom the document tells: the lists, the line judge (asked about each received line, not the
  // program's own nor a loaded file's; the lines it marks keep their mark while they are held),
  // the upload step and the log's status. Given once; Connect({}) takes them back.
  void Connect(const DocListeners& listeners);
  // The views: told of every change to the rows and the colours (DocHint), for as long as they
  // are added.
  void AddObserver(IDocObserver* observer);
  void RemoveObserver(IDocObserver* observer);

  // The document's parts: the recognition of chat lines (formats, matches, line kinds) and the
  // log's periods.
  const ChatRecognizer& Recognizer() const { return m_recognizer; }
  LogPeriods& Log() { return m_log; }
  const LogPeriods& Log() const { return m_log; }

  // Takes every complete line off the front of buffer; the unfinished rest stays in it and is
  // shown as the last row. A rest longer than heldLineBytes (a line whose end does not come) is
  // taken off up to its last rows that may still change: those rows stay shown, the bytes are
  // logged as the front of the line (its end follows when it comes) and only the line's first
  // heldLineBytes are kept, for recognition. So such a line costs time linear in its length and
  // memory bounded by the row limit. Text that arrives while the call runs (the views, the lists
  // and the upload step may let the terminal hand some over) is appended to the same buffer and
  // taken in the same call; the buffer is never cut or changed otherwise meanwhile.
  void ReceiveText(std::string& buffer);
  // Called now and then by a timer (and after each received block): log text that has waited a
  // few seconds is written even when the chat is quiet.
  void OnClockTick();
  // Shows the program's own complete lines just above the unfinished line and logs them; text
  // after the last LF stays in text.
  void InsertLines(std::string& text);
  // Replaces the rows with a file's lines, recognising them (no log, no upload, no judge), and
  // then tells the views kHintReplaced. False when the file cannot be opened; the rows are then
  // kept and nobody is told.
  bool LoadFile(const std::string& path);
  // Shows the last lines of today's log (as many as the log settings say) at the start, before
  // anything is received: the log's start and end lines among them, then the rule that closes
  // them. They are rows to look at only: the log wrote them and the lists and the watch heard
  // of them when they came, so nothing is logged, recognised, judged or uploaded for them.
  // Returns the count of chat lines shown (0: nothing was shown, not even the rule).
  int ShowBacklog();
  // Row i is one of the backlog's (dimmed when drawn).
  bool IsBacklog(int row) const {
    const std::int64_t id = RowId(row);
    return id >= m_nBacklogFirst && id < m_nBacklogEnd && row >= 0 && row < m_rows.Count();
  }
  // Empties the rows (new document) and tells the views kHintReplaced.
  void DeleteContents();
  // Appends text as wrapped rows after dropping the unfinished line, with hints; its line shows
  // the time given (none by default).
  void AppendRows(std::string_view text, LineTime time = kNoLineTime);
  // Feeds the lists from one complete line (line end removed), as ReceiveText and LoadFile do
  // with each line: the first list format the recognizer finds in it, unless its handle or ID
  // is hidden.
  void RecognizeLine(std::string_view line);

  int GetRowCount() const { return m_rows.Count(); }
  // The row with its line end, or an empty string when i is out of range.
  const std::string& GetRow(int i) const;
  // The whole logical line holding row i, with its line end; *firstRow gets its first row.
  std::string GetLogicalLine(int row, int* firstRow) const;
  // The time of day the logical line holding row i was received (its first row's), taken from
  // the clock once for each received block; kNoLineTime for a loaded file's lines, the backlog's
  // lines that come without one, and a row out of range. Never part of the row's text.
  LineTime GetLineTime(int row) const { return m_rows.LineTimeAt(row); }
  int MaxRows() const { return m_nMaxRows; }
  // Bytes of the unfinished line already taken off the receive buffer (0 for a short line).
  std::size_t UnfinishedBytesTaken() const { return m_nTaken; }
  std::size_t RowMemoryBytes() const { return m_rows.MemoryBytes(); }
  // Lasting row numbers: a row keeps its number while it is held, and a number is never given
  // again. RowOfId is -1 for a row no longer held.
  std::int64_t RowId(int row) const { return m_rows.FirstId() + row; }
  int RowOfId(std::int64_t id) const;
  // Row i belongs to a line the watch marked.
  bool IsMarked(int row) const;

  void UpdateAllViews(int hint);

  const DocSettings& Settings() const { return m_settings; }
  // Takes new settings: a change of the log switch acts as the log command, and changed colours
  // repaint the views (hint kHintColorsChanged). The log file names are used from the next
  // period on.
  void ApplySettings(const DocSettings& settings);

  // The document's log command (Log().Toggle()): switches logging off (ending the period) or on
  // (a period opens with the next line).
  void OnLog() { m_log.Toggle(); }
  bool IsLogEnabled() const { return m_log.IsEnabled(); }

 private:
  void ReadSettings();
  void ClearRows();
  // Cuts text into rows of kWrapWidth bytes (81 when a double-byte character starts at the
  // 80th byte), the line end staying on the last row, and hands each to push.
  // continued: text is the rest of a line whose first rows were made before.
  template <typename Push>
  static void WrapRows(std::string_view text, Push push, bool continued = false);
  // Both stamp the row with m_nRowTime.
  void PushRowWithHints(std::string_view row);
  void PushRowQuietly(std::string_view row);
  // The lines of today's log shown at the start, each with its time (kNoLineTime when the log
  // line gave none).
  void ShowBacklogLine(std::string_view text, LineTime time, std::string& line);
  void PopUnfinishedLine();
  // PopUnfinishedLine for the receive path: keeps the settled rows of a line taken in part.
  void PopHeldRows();
  // Takes the settled front of an unfinished rest of `rest` bytes off the buffer; returns the
  // bytes left of it.
  std::size_t TakeSettledRows(std::string& buffer, std::size_t rest);
  // Adds to the kept front of a long line, up to the bytes recognition looks at.
  void KeepLineHead(std::string_view more);
  // Shows buffer[offset, offset + length) as rows; a line longer than a row is cut from a copy
  // in spare. content: the bytes before the line end.
  void AppendReceived(const std::string& buffer, std::size_t offset, std::size_t length,
                      std::size_t content, std::string& spare);
  void ProcessReceivedLine(const std::string& buffer, std::size_t offset, std::size_t length,
                           std::string& spare);
  // Recognition and the watch's judgement of a received line (or of its kept front).
  void TakeInLine(std::string_view line);
  void FeedLists(const std::optional<ChatRecognizer::ListLine>& r);
  // Marks the rows of the last complete line; returns the lasting number of its first row.
  std::int64_t MarkLastLine();

  const DocServices& m_services;
  const ChatRecognizer m_recognizer;
  const std::string m_strUnknownHandle = "?";
  DocSettings m_settings;
  LogPeriods m_log;  // reads and keeps the log part of m_settings
  // The ID and handle of a recognised line, copied out of the line before the lists are called
  // (they may let text arrive, which can move the buffer the line lies in). They keep their
  // capacity from line to line.
  std::string m_strID;
  std::string m_strHandle;

  const int m_nMaxRows;
  RowStore m_rows;
  // The time the rows being made are stamped with: the clock's, read once for each received
  // block, or the time of the line being shown.
  LineTime m_nRowTime = kNoLineTime;
  LineTime m_nReceivedTime = kNoLineTime;  // the clock's at the start of the received block

  std::string m_line;  // a received line longer than a row, while it is being cut
  const std::size_t m_nHeldLineBytes;
  // A received line too long to hold: the bytes taken off the buffer so far, its first bytes
  // for recognition, and how many rows at the end show the part still in the buffer (the rows
  // before them no longer change).
  std::size_t m_nTaken = 0;
  std::string m_lineHead;
  int m_nTailRows = 0;
  const std::string* m_pReceiving = nullptr;

  DocListeners m_listeners;
  // The marked lines as ranges of lasting row numbers (first, last), oldest first.
  std::deque<std::pair<std::int64_t, std::int64_t>> m_marked;
  // The backlog's rows as lasting row numbers [first, end): numbers are never given again, so
  // the range needs no care when rows leave or the document is emptied.
  std::int64_t m_nBacklogFirst = 0;
  std::int64_t m_nBacklogEnd = 0;
  std::vector<IDocObserver*> m_observers;
};

}  // namespace tarvo
