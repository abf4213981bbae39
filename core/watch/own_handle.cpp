/*
 * Learns the user's own handle from echoes. NoteTyped queues each text the terminal took, with its
 * time. OnReceivedLine finds the message of each message-format line at the handle's end plus the
 * gap that TalkMessageGap derived from the talk format at construction, then looks for that
 * message in the queue. A match hands the handle to OnEcho.
 */
#include "core/watch/own_handle.h"

#include <algorithm>

#include "core/platform/clock.h"
#include "core/text/line_end.h"
#include "core/text/sjis.h"

namespace tarvo {

// Example: "(%c,%h)%*" gives 1, since ")" is the only literal between %h and %*; a "%%" after the
// handle counts as one byte. A lone trailing "%", a second handle, or reaching the end without
// "%*" gives nothing.
std::optional<std::size_t> TalkMessageGap(std::string_view format) {
  bool afterHandle = false;
  std::size_t gap = 0;
  // Walked as the format's matcher walks it: a "%" after a lead byte is that byte's pair.
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      const std::size_t len = CharLen(format, i);
      if (afterHandle) gap += len;
      i += len;
      continue;
    }
    if (i + 1 >= format.size()) return std::nullopt;
    switch (format[i + 1]) {
      case '%':
        if (afterHandle) ++gap;
        break;
      case '*':
        if (afterHandle) return gap;
        return std::nullopt;
      case 'h':
      case 'H':
        if (afterHandle) return std::nullopt;
        afterHandle = true;
        break;
      default:
        // A field of a length the line decides stands between the handle and the message.
        if (afterHandle) return std::nullopt;
        break;
    }
    i += 2;
  }
  return std::nullopt;
}

OwnHandleLearner::OwnHandleLearner(const ChatRecognizer& recognizer, const IClock& clock)
    : m_clock(clock), m_gap(TalkMessageGap(recognizer.Format(kFmtMessage))) {}

void OwnHandleLearner::NoteTyped(std::string_view text) {
  text = WithoutLineEnd(text);
  while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (!m_gap || text.empty() || text.front() == '/' ||
      text.find_first_of("\r\n") != std::string_view::npos)
    return;
  if (m_typed.size() == kTypedKept) m_typed.pop_front();
  m_typed.push_back({std::string(text), m_clock.SteadyMilliseconds()});
}

void OwnHandleLearner::OnReceivedLine(std::string_view line,
                                      const std::optional<ChatRecognizer::ListLine>& listLine) {
  if (m_typed.empty()) return;
  const std::int64_t now = m_clock.SteadyMilliseconds();
  while (!m_typed.empty() && now - m_typed.front().at > kEchoWaitMs) m_typed.pop_front();
  if (m_typed.empty() || !listLine || listLine->format != kFmtMessage) return;
  const std::string_view handle = listLine->match.handle;
  if (handle.empty()) return;
  // The handle views into line, so its pointer gives its offset; the message starts gap bytes
  // after the handle ends.
  const std::size_t start =
      static_cast<std::size_t>(handle.data() - line.data()) + handle.size() + *m_gap;
  if (start > line.size()) return;
  const std::string_view message = line.substr(start);
  const auto echoed = std::find_if(m_typed.begin(), m_typed.end(),
                                   [message](const Typed& t) { return t.text == message; });
  if (echoed == m_typed.end()) return;
  // Erased so that one typed text vouches for one echo only.
  m_typed.erase(echoed);
  OnEcho(handle);
}

void OwnHandleLearner::OnEcho(std::string_view handle) {
  // The first handle seen is taken at once; a different one replaces it only when named twice with
  // no echo under the learnt handle in between.
  if (m_strHandle.empty() || handle == m_strCandidate) {
    m_strHandle.assign(handle);
    m_strCandidate.clear();
  } else if (handle == m_strHandle) {
    m_strCandidate.clear();
  } else {
    m_strCandidate.assign(handle);
  }
}

}  // namespace tarvo
