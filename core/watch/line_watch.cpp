#include "core/watch/line_watch.h"

#include <algorithm>
#include <utility>

namespace tarvo {
namespace {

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

LineWatch::LineWatch(const ChatRecognizer& recognizer, const IClock& clock, WatchSettings settings)
    : m_recognizer(recognizer), m_settings(std::move(settings)), m_own(recognizer, clock) {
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

WatchVerdict LineWatch::OnReceivedLine(std::string_view line,
                                       const std::optional<ChatRecognizer::ListLine>& listLine) {
  m_own.OnReceivedLine(line, listLine);
  const WatchContext context{m_recognizer, m_words, m_settings.privateMessages, m_own.Handle(),
                             m_bAfterPrivateHeader};
  const WatchVerdict verdict = JudgeReceivedLine(line, listLine, context);
  m_bAfterPrivateHeader = m_settings.privateMessages && IsPrivateHeader(listLine);
  return verdict;
}

}  // namespace tarvo
