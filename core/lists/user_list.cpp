/*
 * Keeps the users heard in the chat, with at most one live entry per JOB above 0 and per ID, and
 * the rows of the user list window built from them. While the window is open, removals only mark
 * entries deleted, so the row indices into m_arrEntries stay valid; CompactIfClosed erases the
 * marked entries once the window is closed. Open reads the column and sort settings, Refresh
 * builds the rows (filtered to registered users when asked), SortRows orders them, and Close
 * writes the settings back. m_strLastId carries the focus by ID across refreshes.
 */
#include "core/lists/user_list.h"

#include <algorithm>
#include <cstdio>

#include "core/lists/id_registry.h"
#include "core/settings/profile.h"

namespace tarvo {

namespace {

// Right-aligned in four columns: 7 gives "   7"; wider numbers are not cut, so 12345 gives
// "12345".
std::string Format4d(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", n);
  return buf;
}

}  // namespace

UserList::UserList(IProfile& profile, IIdRegistry& registry)
    : m_profile(profile), m_registry(registry) {}

void UserList::SetChannelMarks(std::string talkWord, std::string scrambleMarker) {
  m_strTalk = std::move(talkWord);
  m_strScramble = std::move(scrambleMarker);
}

void UserList::MarkDeleted(std::size_t i) { m_arrEntries[i].deleted = true; }

void UserList::CompactIfClosed() {
  if (m_bWindowOpen) return;
  std::erase_if(m_arrEntries, [](const UserEntry& e) { return e.deleted; });
}

void UserList::Append(int job, int channel, bool scrambled, const std::string& id,
                      const std::string& handle) {
  m_arrEntries.push_back(UserEntry{false, job, channel, scrambled, id, handle});
  // The newest user becomes the focus at the next Refresh, unless Close or SetOnlyQuillon records
  // another ID first.
  m_strLastId = id;
}

void UserList::AddUser(int job, int channel, bool scrambled, const std::string& id,
                       const std::string& handle) {
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i) {
    const UserEntry& e = m_arrEntries[i];
    // An older entry on the same JOB or with the same ID is replaced; a JOB of 0 or below never
    // matches by JOB, so users with unknown JOBs are kept as long as their IDs differ.
    if (!e.deleted && ((job > 0 && e.job == job) || e.id == id)) MarkDeleted(i);
  }
  Append(job, channel, scrambled, id, handle);
  CompactIfClosed();
}

void UserList::AddIdAndHandle(const std::string& id, const std::string& handle) {
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
    if (!m_arrEntries[i].deleted && m_arrEntries[i].id == id) MarkDeleted(i);
  // With no JOB and no channel, both columns show "   ?".
  Append(0, 0, false, id, handle);
  CompactIfClosed();
}

bool UserList::RemoveUserByJob(int job) {
  // JOB 0 stands for an unknown JOB, so it never selects a user.
  if (job <= 0) return false;
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i) {
    if (!m_arrEntries[i].deleted && m_arrEntries[i].job == job) {
      // Only the first live match is removed.
      MarkDeleted(i);
      CompactIfClosed();
      return true;
    }
  }
  return false;
}

bool UserList::RemoveUserById(const std::string& id) {
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i) {
    if (!m_arrEntries[i].deleted && m_arrEntries[i].id == id) {
      MarkDeleted(i);
      CompactIfClosed();
      return true;
    }
  }
  return false;
}

void UserList::ClearUsers() {
  m_arrEntries.clear();
  m_arrRows.clear();  // rows of an open window would point at entries that are gone
  m_nFocusRow = -1;
}

std::vector<UserEntry> UserList::LiveEntries() const {
  std::vector<UserEntry> live;
  for (const UserEntry& e : m_arrEntries)
    if (!e.deleted) live.push_back(e);
  return live;
}

void UserList::Open() {
  const std::string section = Section();
  UserListWindowSettings d;
  // Each key falls back to the default of UserListWindowSettings when the profile lacks it.
  m_settings.jobWidth = m_profile.GetInt(section, "Job Width", d.jobWidth);
  m_settings.channelWidth = m_profile.GetInt(section, "Channel Width", d.channelWidth);
  m_settings.idWidth = m_profile.GetInt(section, "ID Width", d.idWidth);
  m_settings.handleWidth = m_profile.GetInt(section, "Handle Width", d.handleWidth);
  m_settings.sortType = m_profile.GetInt(section, "Sort Type", d.sortType);
  m_settings.sortForward = m_profile.GetInt(section, "Sort Forward", d.sortForward);
  m_settings.onlyQuillon = m_profile.GetInt(section, "Only Quillon", d.onlyQuillon);
  m_settings.quillonHandle = m_profile.GetInt(section, "Quillon Handle", d.quillonHandle);
  m_bWindowOpen = true;
  // The running state is sampled once here; PollQuillon keeps it current afterwards.
  m_bQuillonRunning = m_registry.IsRunning();
  Refresh();
}

void UserList::Close(int selectedRow) {
  const std::string section = Section();
  m_profile.WriteInt(section, "Job Width", m_settings.jobWidth);
  m_profile.WriteInt(section, "Channel Width", m_settings.channelWidth);
  m_profile.WriteInt(section, "ID Width", m_settings.idWidth);
  m_profile.WriteInt(section, "Handle Width", m_settings.handleWidth);
  m_profile.WriteInt(section, "Sort Type", m_settings.sortType);
  m_profile.WriteInt(section, "Sort Forward", m_settings.sortForward);
  m_profile.WriteInt(section, "Only Quillon", m_settings.onlyQuillon);
  m_profile.WriteInt(section, "Quillon Handle", m_settings.quillonHandle);
  // Remembering the selected ID makes that user the focus when the window opens again.
  if (const UserEntry* e = RowEntry(selectedRow)) m_strLastId = e->id;
  m_bWindowOpen = false;
  m_arrRows.clear();
  m_nFocusRow = -1;
  // Compacting happens after m_bWindowOpen is cleared, so the entries marked while the window was
  // open are erased now; the rows were cleared first because their indices would no longer hold.
  CompactIfClosed();
}

void UserList::Refresh() {
  m_arrRows.clear();
  m_nFocusRow = -1;
  // The filter applies only while the picker runs, so with the picker stopped every live user
  // shows even when Only Quillon is set.
  const bool onlyRegistered = m_bQuillonRunning && m_settings.onlyQuillon;
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i) {
    const UserEntry& e = m_arrEntries[i];
    if (e.deleted) continue;
    if (onlyRegistered && !m_registry.IsRegistered(e.id)) continue;
    m_arrRows.push_back(static_cast<int>(i));
  }
  if (!m_arrRows.empty()) {
    // The focus defaults to the last row, the newest entry, unless a row carries the last ID; it
    // is found before sorting, and SortRows keeps it on the same entry.
    m_nFocusRow = static_cast<int>(m_arrRows.size()) - 1;
    for (std::size_t r = 0; r < m_arrRows.size(); ++r) {
      if (m_arrEntries[m_arrRows[r]].id == m_strLastId) {
        m_nFocusRow = static_cast<int>(r);
        break;
      }
    }
    SortRows();
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d\x90\x6C", static_cast<int>(m_arrRows.size()));  // "%d人"
  m_strCount = buf;
}

const UserEntry* UserList::RowEntry(int row) const {
  if (row < 0 || row >= static_cast<int>(m_arrRows.size())) return nullptr;
  return &m_arrEntries[m_arrRows[row]];
}

int UserList::RowOfEntry(int entry) const {
  auto it = std::find(m_arrRows.begin(), m_arrRows.end(), entry);
  return it == m_arrRows.end() ? -1 : static_cast<int>(it - m_arrRows.begin());
}

// JOB 0 is shown as unknown; any other value is printed as a number.
std::string UserList::JobText(int job) { return job == 0 ? "   ?" : Format4d(job); }

std::string UserList::ChannelText(int channel, bool scrambled) const {
  if (channel == 0) return "   ? ";
  // Channel -1 shows the talk word set by SetChannelMarks; the trailing blank takes the place of
  // the mark.
  if (channel == -1) return m_strTalk + ' ';
  // Only the first byte of the scramble marker follows the number: channel 12 scrambled with
  // marker "*" gives "  12*".
  return Format4d(channel) + (scrambled && !m_strScramble.empty() ? m_strScramble[0] : ' ');
}

std::string UserList::ChannelKey(const UserEntry& e) const {
  // Unlike the cell text, a missing channel sorts as the number 0.
  if (e.channel == -1) return m_strTalk + ' ';
  return Format4d(e.channel) + (e.scrambled && !m_strScramble.empty() ? m_strScramble[0] : ' ');
}

std::string UserList::CellText(int row, int column) {
  const UserEntry* e = RowEntry(row);
  if (!e) return {};
  switch (column) {
    case kUserColumnJob:
      return JobText(e->job);
    case kUserColumnChannel:
      return ChannelText(e->channel, e->scrambled);
    case kUserColumnId:
      return e->id;
    case kUserColumnHandle:
      // With Quillon Handle set, the picker's handle replaces the one from the chat whenever the
      // picker has one; each call asks the registry for that row.
      if (m_settings.quillonHandle) {
        if (auto kept = m_registry.LookupHandle(e->id)) return *kept;
      }
      return e->handle;
    default:
      return {};
  }
}

std::vector<std::string> UserList::ColumnTitles() const { return {"JOB", "CH", "ID", "HANDLE"}; }

std::vector<int> UserList::ColumnWidths() const {
  return {m_settings.jobWidth, m_settings.channelWidth, m_settings.idWidth, m_settings.handleWidth};
}

void UserList::SetColumnWidths(const std::vector<int>& widths) {
  int* kept[] = {&m_settings.jobWidth, &m_settings.channelWidth, &m_settings.idWidth,
                 &m_settings.handleWidth};
  for (std::size_t i = 0; i < widths.size() && i < std::size(kept); ++i) *kept[i] = widths[i];
}

// The three flags form a 3-bit value less one: registered alone gives 0, paged alone 1, all three
// 6; no flag gives -1, which becomes kNoImage.
int UserList::ImageIndex(bool registered, bool paged, bool sent) {
  int index = (registered ? 1 : 0) + (paged ? 2 : 0) + (sent ? 4 : 0) - 1;
  return index < 0 ? kNoImage : index;
}

void UserList::SortRows() {
  const int type = m_settings.sortType;
  if (type < 0 || type > 3) return;  // an unknown stored type leaves array order
  // The focused entry's index is saved before sorting, so the focus can be found again after its
  // row moves.
  const UserEntry* focused = RowEntry(m_nFocusRow);
  int focusEntry = focused ? m_arrRows[m_nFocusRow] : -1;
  auto compare = [&](int a, int b) {
    const UserEntry& x = m_arrEntries[a];
    const UserEntry& y = m_arrEntries[b];
    switch (type) {
      case 0:
        return x.job < y.job ? -1 : (x.job > y.job ? 1 : 0);
      case 1:
        return CompareSjis(ChannelKey(x), ChannelKey(y));
      case 2:
        return CompareSjis(x.id, y.id);
      default:
        return CompareSjis(x.handle, y.handle);
    }
  };
  const bool forward = m_settings.sortForward != 0;
  // stable_sort keeps array order, i.e. arrival order, among equal keys; a backward sort flips the
  // comparison, so ties stay in arrival order in both directions.
  std::stable_sort(m_arrRows.begin(), m_arrRows.end(), [&](int a, int b) {
    int c = compare(a, b);
    return forward ? c < 0 : c > 0;
  });
  if (focusEntry >= 0) m_nFocusRow = RowOfEntry(focusEntry);
}

void UserList::ClickColumn(int column) {
  // Every click sets the column and flips the direction, whether or not that column was already
  // the sort column.
  if (column < 0 || column > 3) return;
  m_settings.sortType = column;
  m_settings.sortForward = m_settings.sortForward ? 0 : 1;
  SortRows();
}

std::optional<UserEntry> UserList::DeleteRow(int row) {
  const UserEntry* e = RowEntry(row);
  if (!e) return std::nullopt;
  UserEntry removed = *e;
  int entry = m_arrRows[row];
  MarkDeleted(entry);
  m_arrRows.erase(m_arrRows.begin() + row);
  // A focus on the removed last row moves to the new last row, and becomes -1 when no rows remain.
  if (m_nFocusRow >= static_cast<int>(m_arrRows.size()))
    m_nFocusRow = static_cast<int>(m_arrRows.size()) - 1;
  if (!m_bWindowOpen) {  // the entry is erased at once: later rows move up by one
    CompactIfClosed();
    for (int& r : m_arrRows)
      if (r > entry) --r;
  }
  return removed;
}

void UserList::ClearAll() { ClearUsers(); }

void UserList::SetOnlyQuillon(bool on, int selectedRow) {
  // The selected row's ID is remembered so the focus stays on that user when the filter changes
  // the rows.
  if (const UserEntry* e = RowEntry(selectedRow)) m_strLastId = e->id;
  m_settings.onlyQuillon = on ? 1 : 0;
  Refresh();
}

QuillonPoll UserList::PollQuillon() {
  bool running = m_registry.IsRunning();
  if (running == m_bQuillonRunning) return QuillonPoll::kUnchanged;
  m_bQuillonRunning = running;
  // Only with the filter on does the set of rows depend on the picker, so the rows are rebuilt;
  // otherwise only a repaint is asked for.
  if (m_settings.onlyQuillon) {
    Refresh();
    return QuillonPoll::kRefresh;
  }
  return QuillonPoll::kRepaint;
}

std::optional<HelperInputs> UserList::Choose(int row) const {
  const UserEntry* e = RowEntry(row);
  if (!e) return std::nullopt;
  HelperInputs in;
  // JOB and channel are left empty when unknown; channel -1, the talk channel, also gives no
  // channel.
  if (e->job > 0) in.job = std::to_string(e->job);
  if (e->channel > 0) in.channel = std::to_string(e->channel);
  in.id = e->id;
  in.handle = e->handle;
  return in;
}

}  // namespace tarvo
