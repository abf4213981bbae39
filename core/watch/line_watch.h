// Which received chat lines the user is to be told of: a line whose message holds a watch word
// (never in the handle part, never the user's own line come back), and a received PAGE or SEND
// header with the message line after it. The decision is made once for each received line, as
// it comes in; painting only looks at the mark the document keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/chat_recognizer.h"
#include "core/chat/line_judge.h"
#include "core/text/matcher.h"
#include "core/watch/own_handle.h"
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
// received line. It learns the user's handle from the echo of a line the user typed, so that the
// user's own lines are never marked; the handle never becomes a watch word by itself.
class LineWatch : public ILineJudge {
 public:
  // The clock times the echoes of typed lines.
  LineWatch(const ChatRecognizer& recognizer, const IClock& clock, WatchSettings settings = {});

  void SetListener(IWatchListener* listener) { m_pListener = listener; }
  const WatchSettings& Settings() const { return m_settings; }
  void ApplySettings(const WatchSettings& settings);

  // The terminal has just taken a line the user typed: its echo names the user's handle.
  void NoteTyped(std::string_view text) { m_own.NoteTyped(text); }
  const std::string& OwnHandle() const { return m_own.Handle(); }

  // Nothing is watched and no echo is awaited: the document need not ask.
  bool Idle() const override {
    return m_words.empty() && !m_settings.privateMessages && !m_own.Waiting();
  }
  WatchVerdict OnReceivedLine(std::string_view line,
                              const std::optional<ChatRecognizer::ListLine>& listLine) override;
  // The line judged last was an alert line and lies in the document as lineId: the listener is
  // told once the document is done with the line.
  void Alert(std::int64_t lineId) override {
    if (m_pListener) m_pListener->OnAlertLine(lineId);
  }

 private:
  void Compile();

  const ChatRecognizer& m_recognizer;
  WatchSettings m_settings;
  std::vector<TextMatcher> m_words;
  OwnHandleLearner m_own;
  bool m_bAfterPrivateHeader = false;
  IWatchListener* m_pListener = nullptr;
};

}  // namespace tarvo
