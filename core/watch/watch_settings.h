// What the user is told about and how ("Watch"): the watch words whose lines are marked, whether
// a received PAGE or SEND counts too, and whether an alert flashes the taskbar button and plays
// a sound. The options page edits a copy and hands it to the owner on apply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IProfile;

// A word that can be watched for: one that holds more than blanks (a word of blanks alone would
// mark nearly every line).
bool IsUsableWatchWord(std::string_view word);

struct WatchSettings {
  std::vector<std::string> words;
  // The user has set the list at least once (kept in the profile; nothing fills the list but
  // the user).
  bool wordsSet = false;
  bool privateMessages = true;  // a received PAGE or SEND is a watched line
  bool taskbar = true;          // flash the taskbar button and count in the title while away
  bool sound = false;
  std::string soundFile;

  // A missing value, or a switch other than 0 or 1, takes its default; words that are only
  // blanks are left out.
  static WatchSettings Load(const IProfile& profile);
  // Writes every value, in the order Load reads them.
  void Save(IProfile& profile) const;

  bool operator==(const WatchSettings&) const = default;
};

}  // namespace tarvo
