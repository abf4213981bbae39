#include "core/chat/tarvo_doc.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/chat/byte_copy.h"
#include "core/chat/line_judge.h"
#include "core/chat/row_wrap.h"
#include "core/logs/backlog.h"
#include "core/platform/clock.h"
#include "core/settings/profile.h"
#include "core/text/line_end.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

constexpr std::size_t kReadBlock = 255;
static_assert(CTarvoDoc::kWrapWidth == kRowWidth);

// Bytes of text before its line end.
constexpr std::size_t ContentLength(std::string_view text) { return WithoutLineEnd(text).size(); }

// Hidden handles and IDs feed no list; the lists are short and usually empty.
[[gnu::always_inline]] inline bool IsHidden(const std::vector<std::string>& list,
                                            std::string_view value) {
  return !list.empty() && std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

CTarvoDoc::CTarvoDoc(const DocServices& services, int maxRows, std::size_t heldLineBytes)
    : m_services(services),
      m_recognizer(services.customFmt, services.strings),
      m_log(m_settings, services.files, services.clock, services.strings),
      m_nMaxRows(maxRows < 1 ? 1 : maxRows),
      // One slot more than the limit: a new row is in for a moment before the oldest goes.
      m_rows(m_nMaxRows + 1),
      // Room for two rows and their line end, so that a rest longer than this has a settled row.
      m_nHeldLineBytes(std::max<std::size_t>(heldLineBytes, 2 * (kWrapWidth + 2))) {
  ReadSettings();
  m_strHandle.reserve(128);
  m_line.reserve(256);
}

// Settings are written once, by Shutdown at the end of the run; a log period still open here is
// ended, so that no logged text is left without its end line.
CTarvoDoc::~CTarvoDoc() { m_log.End(); }

void CTarvoDoc::ReadSettings() {
  const IStringTable& strings = m_services.strings;
  DocSettings::Defaults defaults;
  defaults.logFileName = strings.Load(IDS_LOG_FILE_NAME);
  defaults.logFileExt = strings.Load(IDS_LOG_FILE_EXT);
  defaults.logFolder = m_services.exeFolder;
  defaults.colors = DefaultChatColors(m_services.colors);
  m_settings = DocSettings::Load(m_services.profile, defaults);
}

void CTarvoDoc::Shutdown() {
  // Lines that still arrive after an early shutdown (the user logging off) open a new period,
  // which the next shutdown ends in turn.
  m_log.End();
  m_settings.Save(m_services.profile);
}

void CTarvoDoc::ApplySettings(const DocSettings& settings) {
  const bool colorsChanged = settings.colors != m_settings.colors ||
                             settings.watchBack != m_settings.watchBack ||
                             settings.backlogText != m_settings.backlogText ||
                             settings.unreadRule != m_settings.unreadRule ||
                             settings.lineTimeText != m_settings.lineTimeText;
  const bool logWasEnabled = m_settings.logEnabled;
  m_settings = settings;
  m_settings.logEnabled = logWasEnabled;
  if (settings.logEnabled != logWasEnabled) m_log.Toggle();
  if (colorsChanged) UpdateAllViews(kHintColorsChanged);
}

void CTarvoDoc::Connect(const DocListeners& listeners) {
  m_listeners = listeners;
  m_log.SetStatus(listeners.logStatus);
}

void CTarvoDoc::AddObserver(IDocObserver* observer) {
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CTarvoDoc::RemoveObserver(IDocObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                    m_observers.end());
}

void CTarvoDoc::UpdateAllViews(int hint) {
  // By index: an observer may remove itself while being told.
  for (std::size_t k = 0; k < m_observers.size(); ++k) m_observers[k]->OnDocUpdate(hint);
}

// ---- rows ----

template <typename Push>
void CTarvoDoc::WrapRows(std::string_view text, Push push, bool continued) {
  tarvo::WrapRows(text, push, continued);
}

void CTarvoDoc::PushRowWithHints(std::string_view row) {
  m_rows.PushBack(row, m_nRowTime);
  if (!m_observers.empty()) UpdateAllViews(kHintRowAppended);
  if (m_rows.Count() > m_nMaxRows) {
    m_rows.PopFront();
    if (!m_observers.empty()) UpdateAllViews(kHintFirstRowRemoved);
  }
}

void CTarvoDoc::PushRowQuietly(std::string_view row) {
  m_rows.PushBack(row, m_nRowTime);
  while (m_rows.Count() > m_nMaxRows) m_rows.PopFront();
}

void CTarvoDoc::PopUnfinishedLine() {
  while (m_rows.BackIsUnfinished()) m_rows.PopBack();
}

void CTarvoDoc::PopHeldRows() {
  // The rows of a long line's front that was taken off the buffer stay: only the rows of the
  // part still held are made again.
  int limit = m_nTaken > 0 ? m_nTailRows : m_rows.Count();
  for (; limit > 0 && m_rows.BackIsUnfinished(); --limit) m_rows.PopBack();
}

void CTarvoDoc::AppendRows(std::string_view text, LineTime time) {
  m_nRowTime = time;
  PopUnfinishedLine();
  WrapRows(text, [this](std::string_view row) { PushRowWithHints(row); });
}

const std::string& CTarvoDoc::GetRow(int i) const {
  static const std::string kEmpty;
  if (i < 0 || i >= m_rows.Count()) return kEmpty;
  return m_rows.At(i);
}

std::string CTarvoDoc::GetLogicalLine(int row, int* firstRow) const {
  return m_rows.LogicalLine(row, firstRow);
}

// ---- receiving, inserting, loading ----

void CTarvoDoc::AppendReceived(const std::string& buffer, std::size_t offset, std::size_t length,
                               std::size_t content, std::string& spare) {
  // Set again for each line: the lists and the views may have shown lines of the program's own
  // in between.
  m_nRowTime = m_nReceivedTime;
  PopHeldRows();
  m_nTailRows = 1;
  // The callers' offsets lie inside the buffer: no range check on every line.
  std::string_view text(buffer.data() + offset, length);
  if (content <= static_cast<std::size_t>(kWrapWidth) && m_nTaken == 0) {
    // Most lines fit in one row: one copy into the ring, and hints only when someone listens.
    if (!m_observers.empty()) {
      PushRowWithHints(text);
      return;
    }
    m_rows.PushBack(text, m_nRowTime);
    if (m_rows.Count() > m_nMaxRows) m_rows.PopFront();
    return;
  }
  // The views are told of each row before the next is cut, and may let text arrive that moves
  // the buffer: the rows of a long line are cut from a copy.
  spare.assign(text);
  text = spare;
  // A row is copied into the store before the views hear of it.
  m_nTailRows = 0;
  WrapRows(
      text,
      [this](std::string_view row) {
        PushRowWithHints(row);
        ++m_nTailRows;
      },
      m_nTaken > 0);
}

void CTarvoDoc::KeepLineHead(std::string_view more) {
  // One byte past the limit tells whether the limit falls inside a character.
  const std::size_t room = m_nHeldLineBytes + 1;
  if (m_lineHead.size() < room)
    m_lineHead.append(more.substr(0, std::min(more.size(), room - m_lineHead.size())));
}

std::size_t CTarvoDoc::TakeSettledRows(std::string& buffer, std::size_t rest) {
  // A row is settled once two bytes follow its 80th: a CR at the very end may yet become part
  // of the line end, and a lead byte at the cut takes the byte after it.
  const std::string_view text(buffer.data(), rest);
  std::size_t taken = 0;
  int rows = 0;
  while (taken + kWrapWidth + 1 < rest) {
    taken = RowEnd(text, taken);
    ++rows;
  }
  m_nTailRows = std::max(0, m_nTailRows - rows);
  KeepLineHead(text.substr(0, taken));
  m_nTaken += taken;
  // The log gets the front of the line now, so that nothing of it needs holding; the rest and
  // the line end follow when the line ends. The bytes are copied before the log may report.
  m_log.WriteChatPiece(std::string_view(buffer.data(), taken), m_nReceivedTime);
  buffer.erase(0, taken);
  return rest - taken;
}

// The line is taken from the buffer by its place, not kept by its address: the views, the log's
// status report and the lists may let text arrive, which can move the buffer (its bytes up to
// the end of this line stay as they are).
void CTarvoDoc::ProcessReceivedLine(const std::string& buffer, std::size_t offset,
                                    std::size_t length, std::string& spare) {
  const std::size_t content = ContentLength(std::string_view(buffer.data() + offset, length));
  AppendReceived(buffer, offset, length, content, spare);
  if (m_listeners.received && m_rows.Count() > 0)
    m_listeners.received->OnLineReceived(
        RowId(std::max(m_rows.LogicalLineStart(m_rows.Count() - 1), 0)));
  // The screen and the log give a line the same time.
  m_log.WriteChatLine(std::string_view(buffer.data() + offset, content), m_nReceivedTime);
  // Recognition looks at a line's first m_nHeldLineBytes, however the line came in blocks.
  const std::string_view line(buffer.data() + offset, content);
  if (m_nTaken > 0) {
    m_nTaken = 0;
    KeepLineHead(line);
    // Taken out first: recognition may let text arrive, and a nested call starts a new line.
    const std::string head = std::exchange(m_lineHead, std::string());
    TakeInLine(std::string_view(head).substr(
        0, FloorCharBoundary(head, std::min(head.size(), m_nHeldLineBytes))));
  } else if (content > m_nHeldLineBytes) {
    TakeInLine(line.substr(0, FloorCharBoundary(line, m_nHeldLineBytes)));
  } else {
    TakeInLine(line);
  }
  if (m_listeners.uploadStep) m_listeners.uploadStep->UploadStep();
}

void CTarvoDoc::ReceiveText(std::string& buffer) {
  // The upload step sends text to the terminal, which may hand us more text before it returns.
  // The text is appended to the same buffer, so the loop below takes it up in order.
  if (m_pReceiving == &buffer) return;
  const std::string* outer = std::exchange(m_pReceiving, &buffer);
  // However the call ends (an allocation can fail), the next one must find the receiving mark
  // as before it: a mark left behind would stop the chat for good.
  struct Restore {
    const std::string*& receiving;
    const std::string* outer;
    ~Restore() { receiving = outer; }
  } restore{m_pReceiving, outer};
  // A call for another buffer while one runs must not cut its long line from the same copy.
  std::string nestedSpare;
  std::string& spare = outer ? nestedSpare : m_line;
  // One reading of the clock stamps every line of the block (and of text arriving while it is
  // taken in): the lines of a block come within the same moment.
  if (!outer) m_nReceivedTime = LineTimeOf(m_services.clock.Now());

  for (;;) {
    // Lines are taken by offset and the buffer is cut once, so a block of many lines is not
    // shifted once per line.
    std::size_t pos = 0;
    for (std::size_t lf; (lf = buffer.find('\n', pos)) != std::string::npos; pos = lf + 1)
      ProcessReceivedLine(buffer, pos, lf + 1 - pos, spare);
    buffer.erase(0, pos);
    const std::size_t rest = buffer.size();
    AppendReceived(buffer, 0, rest, rest, spare);
    const std::size_t kept = rest > m_nHeldLineBytes ? TakeSettledRows(buffer, rest) : rest;
    // Text that came while the views were told is shown now, not with the next block. The
    // buffer only grows meanwhile, so an unchanged size means nothing came.
    if (buffer.size() == kept) break;
  }
  // One very long line should not keep its memory for the rest of the run.
  if (spare.capacity() > (1u << 16)) std::string().swap(spare);
  m_pReceiving = outer;
  if (!outer) OnClockTick();
}

void CTarvoDoc::OnClockTick() { m_log.OnClockTick(); }

void CTarvoDoc::TakeInLine(std::string_view line) {
  ILineJudge* judge = m_listeners.judge;
  if (!judge || judge->Idle()) {
    RecognizeLine(line);
    return;
  }
  const std::optional<ChatRecognizer::ListLine> r = m_recognizer.MatchListLine(line);
  // Judged while the line's bytes are sure to be where they are: the lists may let text arrive.
  const WatchVerdict verdict = judge->OnReceivedLine(line, r);
  const std::int64_t id = verdict.marked ? MarkLastLine() : 0;
  FeedLists(r);
  if (verdict.alert) judge->Alert(id);
}

std::int64_t CTarvoDoc::MarkLastLine() {
  const int first = m_rows.Count() > 0 ? m_rows.LogicalLineStart(m_rows.Count() - 1) : 0;
  const std::int64_t from = RowId(std::max(first, 0));
  const std::int64_t to = RowId(m_rows.Count() - 1);
  while (!m_marked.empty() && m_marked.front().second < m_rows.FirstId()) m_marked.pop_front();
  m_marked.emplace_back(from, to);
  return from;
}

int CTarvoDoc::RowOfId(std::int64_t id) const {
  const std::int64_t row = id - m_rows.FirstId();
  return row >= 0 && row < m_rows.Count() ? static_cast<int>(row) : -1;
}

bool CTarvoDoc::IsMarked(int row) const {
  if (m_marked.empty() || row < 0 || row >= m_rows.Count()) return false;
  const std::int64_t id = RowId(row);
  // The last range that starts at or before the row.
  auto it = std::upper_bound(m_marked.begin(), m_marked.end(), id,
                             [](std::int64_t v, const auto& range) { return v < range.first; });
  return it != m_marked.begin() && id <= std::prev(it)->second;
}

void CTarvoDoc::RecognizeLine(std::string_view line) {
  if (!m_listeners.lists) return;
  FeedLists(m_recognizer.MatchListLine(line));
}

void CTarvoDoc::FeedLists(const std::optional<ChatRecognizer::ListLine>& r) {
  IChatListSink* sink = m_listeners.lists;
  if (!sink || !r) return;
  const ChatMatch& m = r->match;
  // A list is keyed on the handle (handle list) or the ID (the others): without it, no call.
  if (r->format == kFmtMessage) {
    if (m.handle.empty() || IsHidden(m_settings.hiddenHandles, m.handle)) return;
    SetBytes(m_strHandle, m.handle);
    sink->AddHandle(m_strHandle);
    return;
  }
  if (m.id.empty() || IsHidden(m_settings.hiddenIds, m.id)) return;
  SetBytes(m_strID, m.id);
  SetBytes(m_strHandle, m.handle);
  switch (r->format) {
    case kFmtUser2:
      sink->AddUser(m.job, m.channel, m.scrambled, m_strID, m_strHandle);
      sink->UpdatePagePartner(m.job, m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
      break;
    case kFmtUser4:
      sink->AddIdAndHandle(m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
      break;
    case kFmtRecvPage:
      sink->AddPagePartner(m.job, m_strID, m_strUnknownHandle);
      break;
    case kFmtRecvSend:
      sink->AddSendPartner(m_strID, m_strUnknownHandle);
      break;
    default:
      break;
  }
}

void CTarvoDoc::InsertLines(std::string& text) {
  const LineTime now = LineTimeOf(m_services.clock.Now());
  std::size_t pos = 0;
  for (std::size_t lf; (lf = text.find('\n', pos)) != std::string::npos; pos = lf + 1) {
    std::string line = text.substr(pos, lf + 1 - pos);
    int first = 0;
    std::string unfinished = GetLogicalLine(m_rows.Count() - 1, &first);
    const LineTime unfinishedTime = m_rows.LineTimeAt(m_rows.Count() - 1);
    while (m_rows.Count() > first) m_rows.PopBack();
    AppendRows(line, now);
    AppendRows(unfinished, unfinishedTime);
    m_log.WriteLine(WithoutLineEnd(line));
  }
  text.erase(0, pos);
}

int CTarvoDoc::ShowBacklog() {
  if (m_settings.backlogLines <= 0) return 0;
  const Backlog backlog =
      ReadBacklog(m_services.files, m_settings, m_services.clock.Now(), m_services.strings,
                  static_cast<std::size_t>(m_settings.backlogLines));
  if (backlog.Empty()) return 0;
  PopUnfinishedLine();
  m_nBacklogFirst = RowId(m_rows.Count());
  std::string line;
  // The log's start and end lines are shown as they are written: a row of '=' with the time,
  // which reads as a separator between the evening's runs. A line logged with its time shows
  // that time; the others, and the rule, have none.
  for (const BacklogLine& l : backlog.lines) ShowBacklogLine(l.text, l.time, line);
  ShowBacklogLine(BacklogRuleText(m_services.strings, backlog.chatLines), kNoLineTime, line);
  m_nBacklogEnd = RowId(m_rows.Count());
  m_nRowTime = kNoLineTime;
  return backlog.chatLines;
}

void CTarvoDoc::ShowBacklogLine(std::string_view text, LineTime time, std::string& line) {
  line.assign(text);
  line += "\r\n";
  m_nRowTime = time;
  WrapRows(line, [this](std::string_view row) { PushRowWithHints(row); });
}

void CTarvoDoc::ClearRows() {
  m_rows.Clear();
  m_marked.clear();
}

void CTarvoDoc::DeleteContents() {
  ClearRows();
  UpdateAllViews(kHintReplaced);
}

bool CTarvoDoc::LoadFile(const std::string& path) {
  std::unique_ptr<IReadFile> file = m_services.files.OpenRead(path);
  if (!file) return false;
  ClearRows();
  auto push = [this](std::string_view row) { PushRowQuietly(row); };
  // A log written with each line's time gives that time to the line and its text alone to the
  // screen and the lists; any other line has no time of its own.
  auto take = [&](std::string_view whole, bool recognize) {
    std::string_view text;
    m_nRowTime = SplitLogLineTime(whole, &text);
    WrapRows(text, push);
    if (recognize) RecognizeLine(WithoutLineEnd(text));
  };
  std::string pending;
  std::string line;
  char block[kReadBlock];
  std::size_t got;
  do {
    got = file->Read(block, kReadBlock);
    // Only the new bytes can hold a line feed: a very long line is not searched again and again.
    std::size_t lf = pending.size();
    // A block counts up to its first zero byte, as text read into a C string would.
    const void* zero = std::memchr(block, 0, got);
    pending.append(block, zero ? static_cast<const char*>(zero) - block : got);
    std::size_t pos = 0;
    while ((lf = pending.find('\n', lf)) != std::string::npos) {
      line.assign(pending, pos, lf + 1 - pos);
      pos = lf + 1;
      lf = pos;
      take(line, true);
    }
    pending.erase(0, pos);
  } while (got == kReadBlock);
  take(pending, false);
  m_nRowTime = kNoLineTime;
  UpdateAllViews(kHintReplaced);
  return true;
}

}  // namespace tarvo
