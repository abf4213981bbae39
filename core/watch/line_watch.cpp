#include "core/watch/line_watch.h"

#include <algorithm>
#include <utility>

#include "core/text/line_end.h"

namespace tarvo {
namespace {

constexpr std::size_t kTypedKept = 4;
// Between the handle and the message of a talk line the service puts its closing mark and
// perhaps a blank: an echo is the typed text after at most this many bytes.
constexpr std::size_t kMostBytesBeforeEcho = 3;

bool IsPrivateHeader(const std::optional<ChatRecognizer::ListLine>& listLine) {
  return listLine && (listLine->format == kFmtRecvPage || listLine->format == kFmtRecvSend);
}

bool IsTalk(const std::optional<ChatRecognizer::ListLine>& listLine) {
  return listLine && listLine->format == kFmtMessage;
}

// A PAGE or SEND command the user typed, as the terminal shows it back.
bool IsSentCommand(const ChatRecognizer& recognizer, std::string_view line) {
  for (ChatFormatIndex k : {kFmtSendPage1, kFmtSendPage2, kFmtSendSend})
    if (recognizer.Match(k, line)) return true;
  return false;
}

}  // namespace

std::string_view WatchedText(std::string_view line,
                             const std::optional<ChatRecognizer::ListLine>& listLine) {
  if (!listLine || listLine->match.handle.data() == nullptr) return line;
  const std::string_view handle = listLine->match.handle;
  const std::size_t end = static_cast<std::size_t>(handle.data() - line.data()) + handle.size();
  return end <= line.size() ? line.substr(end) : std::string_view();
}

WatchVerdict JudgeReceivedLine(std::string_view line,
                               const std::optional<ChatRecognizer::ListLine>& listLine,
                               const WatchContext& context) {
  if (context.privateMessages) {
    if (IsPrivateHeader(listLine)) return {true, true};
    // The message of a PAGE or SEND is the line after its header; it belongs to the alert the
    // header made.
    if (context.afterPrivateHeader && !listLine) return {true, false};
  }
  if (context.words.empty()) return {};
  if (IsTalk(listLine) && !context.ownHandle.empty() && listLine->match.handle == context.ownHandle)
    return {};
  const std::string_view text = WatchedText(line, listLine);
  const bool found = std::any_of(context.words.begin(), context.words.end(),
                                 [text](const TextMatcher& m) { return m.Find(text).has_value(); });
  if (!found || IsSentCommand(context.recognizer, line)) return {};
  return {true, true};
}

LineWatch::LineWatch(const ChatRecognizer& recognizer, WatchSettings settings)
    : m_recognizer(recognizer), m_settings(std::move(settings)) {
  Compile();
}

void LineWatch::ApplySettings(const WatchSettings& settings) {
  m_settings = settings;
  if (!m_settings.privateMessages) m_bAfterPrivateHeader = false;
  Compile();
}

void LineWatch::Compile() {
  m_words.clear();
  // Letters and widths as the user may type them either way: a handle is matched however it is
  // written.
  for (const std::string& w : m_settings.words)
    if (IsUsableWatchWord(w)) m_words.emplace_back(w, MatchOptions{});
}

void LineWatch::NoteTyped(std::string_view text) {
  text = WithoutLineEnd(text);
  while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  // Commands do not come back as talk.
  if (text.empty() || text.front() == '/') return;
  if (m_typed.size() == kTypedKept) m_typed.pop_front();
  m_typed.emplace_back(text);
}

void LineWatch::LearnOwnHandle(std::string_view line,
                               const std::optional<ChatRecognizer::ListLine>& listLine) {
  if (m_typed.empty() || !IsTalk(listLine) || listLine->match.handle.empty()) return;
  const std::string_view message = WatchedText(line, listLine);
  for (auto it = m_typed.begin(); it != m_typed.end(); ++it) {
    if (message.size() < it->size() || message.size() - it->size() > kMostBytesBeforeEcho ||
        !message.ends_with(*it))
      continue;
    m_strOwnHandle.assign(listLine->match.handle);
    m_typed.erase(m_typed.begin(), it + 1);
    // A list never set starts with the handle, as most users would watch for it first.
    if (!m_settings.wordsSet && m_settings.words.empty()) {
      m_settings.words.push_back(m_strOwnHandle);
      Compile();
    }
    return;
  }
}

WatchVerdict LineWatch::OnReceivedLine(std::string_view line,
                                       const std::optional<ChatRecognizer::ListLine>& listLine) {
  LearnOwnHandle(line, listLine);
  const WatchContext context{m_recognizer, m_words, m_settings.privateMessages, m_strOwnHandle,
                             m_bAfterPrivateHeader};
  const WatchVerdict verdict = JudgeReceivedLine(line, listLine, context);
  m_bAfterPrivateHeader = m_settings.privateMessages && IsPrivateHeader(listLine);
  return verdict;
}

}  // namespace tarvo
