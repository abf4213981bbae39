// Which received chat lines the user is to be told of: a line whose message holds a watch word
// (never in the handle part, never the user's own line come back), and a received PAGE or SEND
// header with the message line after it. The decision is made once for each received line, as
// it comes in; painting only looks at the mark the document keeps.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/chat_recognizer.h"
#include "core/chat/line_judge.h"
#include "core/text/matcher.h"
#include "core/watch/watch_settings.h"

namespace tarvo {

// What is known of the chat before a line is judged.
struct WatchContext {
  const ChatRecognizer& recognizer;
  const std::vector<TextMatcher>& words;
  bool privateMessages = true;
  std::string_view ownHandle;       // empty while it is not known
  bool afterPrivateHeader = false;  // the line before was a received PAGE or SEND header
};

// The decision for one received line (line end removed). listLine is the recognizer's list
// match of it (MatchListLine), which the document has made already.
WatchVerdict JudgeReceivedLine(std::string_view line,
                               const std::optional<ChatRecognizer::ListLine>& listLine,
                               const WatchContext& context);

// The message of a line as watch words are looked for in it: after the handle of a line that
// names one, the whole line otherwise.
std::string_view WatchedText(std::string_view line,
                             const std::optional<ChatRecognizer::ListLine>& listLine);

class IWatchListener {
 public:
  virtual ~IWatchListener() = default;
  // A new alert line; lineId is the document's lasting number of its first row.
  virtual void OnAlertLine(std::int64_t lineId) = 0;
};

// The watch over the received lines, with its settings: the document asks it about each
// received line. It learns the user's handle from the echo of a line the user typed, and while
// the word list was never set, that handle becomes its first word.
class LineWatch : public ILineJudge {
 public:
  explicit LineWatch(const ChatRecognizer& recognizer, WatchSettings settings = {});

  void SetListener(IWatchListener* listener) { m_pListener = listener; }
  const WatchSettings& Settings() const { return m_settings; }
  void ApplySettings(const WatchSettings& settings);

  // A line the user typed went to the chat: its echo names the user's handle.
  void NoteTyped(std::string_view text);
  const std::string& OwnHandle() const { return m_strOwnHandle; }

  // Nothing is watched: the document need not ask.
  bool Idle() const override { return m_words.empty() && !m_settings.privateMessages; }
  WatchVerdict OnReceivedLine(std::string_view line,
                              const std::optional<ChatRecognizer::ListLine>& listLine) override;
  // The line judged last was an alert line and lies in the document as lineId: the listener is
  // told once the document is done with the line.
  void Alert(std::int64_t lineId) override {
    if (m_pListener) m_pListener->OnAlertLine(lineId);
  }

 private:
  void Compile();
  void LearnOwnHandle(std::string_view line,
                      const std::optional<ChatRecognizer::ListLine>& listLine);

  const ChatRecognizer& m_recognizer;
  WatchSettings m_settings;
  std::vector<TextMatcher> m_words;
  std::string m_strOwnHandle;
  std::deque<std::string> m_typed;  // the last few lines typed, waiting for their echo
  bool m_bAfterPrivateHeader = false;
  IWatchListener* m_pListener = nullptr;
};

}  // namespace tarvo
