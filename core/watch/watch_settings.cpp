/*
 * Reads and writes the watch options in the profile's Watch section. Switches are stored as 0 or 1
 * and the words as a numbered list; Load drops any word that holds only half-width or full-width
 * blanks.
 */
#include "core/watch/watch_settings.h"

#include <algorithm>

#include "core/settings/profile.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

constexpr std::string_view kSection = "Watch";

bool ReadSwitch(const IProfile& profile, std::string_view key, bool def) {
  const int v = profile.GetInt(kSection, key, def ? 1 : 0);
  // A stored value other than 0 or 1, such as 2, gives def rather than being read as true.
  return v == 0 || v == 1 ? v == 1 : def;
}

}  // namespace

bool IsUsableWatchWord(std::string_view word) {
  for (std::size_t p = 0; p < word.size();) {
    const unsigned char c = static_cast<unsigned char>(word[p]);
    // A lead byte at the very end has no pair, so it is checked as a single byte and counts as
    // content.
    if (IsLeadByte(word[p]) && p + 1 < word.size()) {
      // The full-width blank is a blank too.
      if (!(c == 0x81 && static_cast<unsigned char>(word[p + 1]) == 0x40)) return true;
      p += 2;
      continue;
    }
    if (c != ' ' && c != '\t') return true;
    ++p;
  }
  return false;
}

WatchSettings WatchSettings::Load(const IProfile& profile) {
  WatchSettings s;
  s.words = ReadNumberedList(profile, kSection, "Word");
  // Blank-only words are removed after reading, so the list may be shorter than the one in the
  // profile.
  std::erase_if(s.words, [](const std::string& w) { return !IsUsableWatchWord(w); });
  s.wordsSet = ReadSwitch(profile, "Words Set", false);
  s.privateMessages = ReadSwitch(profile, "Page Send", true);
  s.taskbar = ReadSwitch(profile, "Taskbar", true);
  s.sound = ReadSwitch(profile, "Sound", false);
  s.soundFile = profile.GetString(kSection, "Sound File", "");
  return s;
}

void WatchSettings::Save(IProfile& profile) const {
  WriteNumberedList(profile, kSection, "Word", words);
  profile.WriteInt(kSection, "Words Set", wordsSet ? 1 : 0);
  profile.WriteInt(kSection, "Page Send", privateMessages ? 1 : 0);
  profile.WriteInt(kSection, "Taskbar", taskbar ? 1 : 0);
  profile.WriteInt(kSection, "Sound", sound ? 1 : 0);
  profile.WriteString(kSection, "Sound File", soundFile);
}

}  // namespace tarvo
