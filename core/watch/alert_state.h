// How the user is told of new watched lines while away from the window: the count in the title,
// the taskbar button flashed a few times and then left lit (never flashing on and on), a sound
// at most once in a few seconds, and the lines not yet gone to, oldest first. The window asks
// this and carries out the answers.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

struct AlertActions {
  bool flash = false;      // flash the taskbar button a few times, then leave it lit
  bool stopFlash = false;  // the button back to normal
  bool playSound = false;
  std::optional<int> titleCount;  // show the title with this count (0: the plain title)
  bool operator==(const AlertActions&) const = default;
};

// Where the user is when a watched line comes.
enum class Presence {
  kAtChat,     // the main window is the active one: the line is seen as it comes
  kInProgram,  // another window of the program is in front (a log window, the log search, a
               // dialog): the chat is out of sight, but the user is at the program
  kAway,       // another program in front, or the main window minimised
};

// The main window minimised is away whatever is in front; the main window in front is at the
// chat; another window of the same program in front is in the program.
Presence PresenceOf(bool minimised, bool mainWindowInFront, bool programInFront);

// How the user wants to be told, from the watch settings.
struct AlertChoices {
  bool taskbar = true;
  bool sound = false;
};

class AlertState {
 public:
  // A burst of lines makes one flash and one sound.
  static constexpr std::int64_t kFlashGapMs = 3000;
  static constexpr std::int64_t kSoundGapMs = 5000;
  // Times the taskbar button flashes before it stays lit.
  static constexpr unsigned kFlashCount = 3;

  // A new alert line. A line that comes while the user looks at the chat is seen as it comes;
  // any other waits to be gone to, and one that comes while the user is away from the program
  // is told too.
  AlertActions OnAlertLine(std::int64_t lineId, std::int64_t nowMs, Presence presence,
                           const AlertChoices& choices);
  // The user came back to the window: the count and the lit button go; the lines stay to be gone
  // to.
  AlertActions OnCameBack();
  int AwayCount() const { return m_nAway; }

  // The lines not gone to yet that are still in the chat (lines before firstLineId have left it).
  int UnseenCount(std::int64_t firstLineId);
  // The oldest of them, no longer counted as unseen.
  std::optional<std::int64_t> TakeNextUnseen(std::int64_t firstLineId);

 private:
  void DropGone(std::int64_t firstLineId);

  int m_nAway = 0;
  bool m_bLit = false;
  std::optional<std::int64_t> m_lastFlash;
  std::optional<std::int64_t> m_lastSound;
  std::deque<std::int64_t> m_unseen;
};

// The window title with the count of lines come while away: "(3) Tarvo95"; the plain title
// without any.
std::string TitleWithCount(std::string_view title, int count);

}  // namespace tarvo
