// The users reported by the chat service's user listings during this run, and the window-free
// part of the user list window: rows, cell texts, sorting and the result of choosing a row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/lists/list_common.h"

namespace tarvo {

class IIdRegistry;
class IProfile;

// Window caption in Shift-JIS; it names the section of the window settings.
inline constexpr char kUserListCaption[] = "\xD5\xB0\xBB\xDE\xB0\xD8\xBD\xC4";

struct UserEntry {
  bool deleted = false;  // removed, waiting to be compacted
  int job = 0;           // 0: none given
  int channel = 0;       // -1: the talk channel; 0: none given
  bool scrambled = false;
  std::string id;
  std::string handle;
};

// Kept in the window's placement section, read at every opening and written at every closing.
struct UserListWindowSettings {
  int jobWidth = 50;
  int channelWidth = 50;
  int idWidth = 75;
  int handleWidth = 100;
  int sortType = 1;  // 0 JOB, 1 CH, 2 ID, 3 HANDLE; any other value leaves array order
  int sortForward = 1;
  int onlyQuillon = 0;
  int quillonHandle = 0;
};

enum UserColumn : int { kUserColumnJob = 0, kUserColumnChannel, kUserColumnId, kUserColumnHandle };

class UserList : public ListWindowModel {
 public:
  static constexpr int kNoImage = 7;

  UserList(IProfile& profile, IIdRegistry& registry);
  UserList(const UserList&) = delete;
  UserList& operator=(const UserList&) = delete;

  // The talk word and scramble marker of the chat formats, owned by the document.
  void SetChannelMarks(std::string talkWord, std::string scrambleMarker);

  // --- Data, fed by line recognition ---
  // Replaces the live entries with this JOB (above 0) and this ID; the new entry goes last.
  void AddUser(int job, int channel, bool scrambled, const std::string& id,
               const std::string& handle);
  void AddIdAndHandle(const std::string& id, const std::string& handle);
  // Remove the first live entry with that key; false when there is none. JOB 0 means "no JOB"
  // here and matches nothing.
  bool RemoveUserByJob(int job);
  bool RemoveUserById(const std::string& id);
  void ClearUsers();

  // All entries, including those marked deleted while the window is open.
  const std::vector<UserEntry>& Entries() const { return m_arrEntries; }
  std::vector<UserEntry> LiveEntries() const;
  const std::string& LastId() const { return m_strLastId; }

  // --- The window ---
  static std::string Section() { return DialogSection(kUserListCaption); }
  // Opening: reads the window settings, asks whether the picker runs, builds the rows. Removals
  // are only marked from now until Close, so that row indexes stay valid.
  void Open();
  // Closing: the window has put its current column widths into WindowSettings(); selectedRow is
  // -1 when no row is selected.
  void Close(int selectedRow);
  UserListWindowSettings& WindowSettings() { return m_settings; }
  bool QuillonRunning() const override { return m_bQuillonRunning; }
  // JOB, CH, ID, HANDLE.
  std::vector<std::string> ColumnTitles() const override;
  std::vector<int> ColumnWidths() const override;
  void SetColumnWidths(const std::vector<int>& widths) override;

  // Rebuilds the rows from the live entries (only registered IDs when the picker runs and
  // only-Quillon is set), focuses the row of the last ID or else the last row, and sorts.
  void Refresh();
  // Entry index of each row, in the order shown.
  const std::vector<int>& Rows() const { return m_arrRows; }
  const UserEntry* RowEntry(int row) const;
  int RowOfEntry(int entry) const;
  int FocusRow() const { return m_nFocusRow; }
  // "%d人" with the number of rows of the last refresh.
  const std::string& CountText() const { return m_strCount; }

  std::string CellText(int row, int column) override;
  static std::string JobText(int job);
  std::string ChannelText(int channel, bool scrambled) const;
  // Image list index from the three marks; kNoImage when none holds.
  static int ImageIndex(bool registered, bool paged, bool sent);

  // Sorts the rows by the stored type and direction; the focus row follows its entry.
  void SortRows();
  // A header click: sort by that column in the direction opposite to the current one.
  void ClickColumn(int column);

  // Delete: removes the row and marks its entry deleted. Returns the entry's values, which the
  // partner lists need, or nothing when no row is given.
  std::optional<UserEntry> DeleteRow(int row);
  // Clear all: every row and every entry goes.
  void ClearAll();
  // The two check boxes. Turning only-Quillon on or off keeps the selected row's user as the
  // one to focus, then refreshes.
  void SetOnlyQuillon(bool on, int selectedRow);
  bool QuillonHandle() const override { return m_settings.quillonHandle != 0; }
  void SetQuillonHandle(bool on) override { m_settings.quillonHandle = on ? 1 : 0; }
  QuillonPoll PollQuillon();
  // OK on a row: the helper dialog's inputs, or nothing (the window stays open).
  std::optional<HelperInputs> Choose(int row) const;

 private:
  void MarkDeleted(std::size_t i);
  void CompactIfClosed();
  void Append(int job, int channel, bool scrambled, const std::string& id,
              const std::string& handle);
  std::string ChannelKey(const UserEntry& e) const;

  IProfile& m_profile;
  IIdRegistry& m_registry;
  std::string m_strTalk;
  std::string m_strScramble;
  std::vector<UserEntry> m_arrEntries;
  std::string m_strLastId;

  UserListWindowSettings m_settings;
  bool m_bWindowOpen = false;
  bool m_bQuillonRunning = false;
  std::vector<int> m_arrRows;
  int m_nFocusRow = -1;
  std::string m_strCount;
};

}  // namespace tarvo
