// Rules of the option pages that need no window: which PAGE/SEND triggers may be chosen, the
// hidden handle and ID lists as the pages edit them, and the two entry dialogs' checks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IStringTable;

// The three ways of turning a line into a PAGE or SEND: a leading blank, Shift+Enter,
// Ctrl+Enter.
struct SendTriggers {
  bool m_bTopSpaceSend = false;
  bool m_bShiftSend = false;
  bool m_bCtrlSend = false;
};
// When the PAGE or SEND page becomes current, a trigger can be checked only while the sibling
// page does not use it, so one trigger is never given to PAGE and SEND at once.
std::array<bool, 3> EnabledTriggers(const SendTriggers& sibling);

// The order in which the hidden lists are shown and stored: ASCII letters compared without
// case, other bytes by value; equal entries keep the order in which they were added.
bool HiddenListLess(std::string_view a, std::string_view b);

// The hidden-handle or hidden-ID page's list box.
class HiddenListPage {
 public:
  explicit HiddenListPage(const std::vector<std::string>& stored);
  const std::vector<std::string>& Items() const { return m_items; }
  int Selection() const { return m_nSelection; }
  void Select(int index);  // -1 for none
  // Adds an entry (again, if it is already there) in its sorted place and selects it.
  void Add(const std::string& entry);
  // Deletes the selected entry and selects the one that now has its index, or the new last one;
  // does nothing without a selection. Either way the page counts as modified.
  void Delete();
  bool Modified() const { return m_bModified; }
  // What apply writes back: the entries in list order.
  std::vector<std::string> Apply();

 private:
  std::vector<std::string> m_items;
  int m_nSelection = -1;
  bool m_bModified = false;
};

// The log page's folder as the log will use it: the log takes everything up to the folder's last
// separator, so a folder typed without one would lose its last part. A backslash is added unless
// the text already ends in a path separator; the second byte of a double-byte character (0x5C
// in many kanji) is not one. Blanks around the text are dropped; an empty folder stays empty
// (the log then goes to the current folder).
std::string LogFolderWithSeparator(std::string_view folder);

// The log page's name pattern: an empty one is taken as the default pattern.
std::string LogNamePatternOrDefault(std::string_view pattern, std::string_view defaultPattern);

// The add-handle dialog takes any text but an empty one.
bool AcceptHandleEntry(std::string_view text);

// The add-ID dialog: the typed text in upper case, accepted when it is a valid ID; otherwise
// error holds the text of IDS_ID_INPUT_ERROR and the dialog stays open.
struct IdEntryCheck {
  bool accepted = false;
  std::string id;
  std::string error;
};
IdEntryCheck CheckIdEntry(std::string_view typed, const IStringTable& strings);

}  // namespace tarvo
