/*
 * Keeps the PAGE and SEND partners of private messages and serves their list window. Entries are
 * appended most recent last. While the window is open, a removal only marks its entry deleted,
 * m_arrRows maps window rows to live entry indexes, and Close compacts the marked entries. Every
 * change bumps m_nRevision and calls the change callback when one is set. PageList matches
 * partners by job and ID, SendList by ID only.
 */
#include "core/lists/partner_list.h"

#include <algorithm>
#include <cstdio>

#include "core/input/escapes.h"
#include "core/lists/id_registry.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {

// Unlike the helper formats, values pass through WithoutControlBytes, not LiteralForEscapes, and
// "%j" gives nothing when hasJob is false.
std::string ExpandPartnerCommand(std::string_view format, bool hasJob, std::string_view job,
                                 std::string_view id, std::string_view handle) {
  std::string out;
  std::size_t p = 0;
  while (p < format.size()) {
    std::size_t n = CharLen(format, p);
    // A double-byte character is copied whole, so its second byte is never read as a "%".
    if (n == 2 || format[p] != '%') {
      out.append(format.substr(p, n));
      p += n;
      continue;
    }
    if (p + 1 >= format.size()) break;  // a "%" at the very end is dropped
    switch (format[p + 1]) {
      case '%':
        out += '%';
        break;
      case 'j':
      case 'J':
        if (hasJob) out.append(WithoutControlBytes(job));
        break;
      case 'i':
      case 'I':
        out.append(WithoutControlBytes(id));
        break;
      case 'h':
      case 'H':
        out.append(WithoutControlBytes(handle));
        break;
      default:
        break;  // dropped together with the character after it
    }
    // Skips the "%" and the whole character after it, so an unknown double-byte character drops
    // both of its bytes.
    p += 1 + CharLen(format, p + 1);
  }
  return out;
}

PartnerList::PartnerList(PartnerKind kind, IProfile& profile, const IStringTable& strings,
                         const IniFile& customFmt, IIdRegistry& registry)
    : m_registry(registry),
      m_kind(kind),
      m_profile(profile),
      m_strSettingsSection(IsPage() ? "Page Settings" : "Send Settings") {
  const bool page = IsPage();
  const std::string& s = m_strSettingsSection;
  // Only the PAGE list defaults "Top Space Send" to 1; every other integer setting defaults to 0.
  m_settings.topSpaceSend = profile.GetInt(s, "Top Space Send", page ? 1 : 0);
  m_settings.shiftSend = profile.GetInt(s, "Shift Send", 0);
  m_settings.ctrlSend = profile.GetInt(s, "Ctrl Send", 0);
  m_settings.autoSetting = profile.GetInt(s, "Auto Setting", 0);
  m_settings.prefix =
      profile.GetString(s, "Prefix", strings.Load(page ? IDS_PAGE_PREFIX : IDS_SEND_PREFIX));
  m_settings.suffix =
      profile.GetString(s, "Suffix", strings.Load(page ? IDS_PAGE_SUFFIX : IDS_SEND_SUFFIX));
  // The command format is read once, from the custom format file's "Command Format" section under
  // "Page" or "Send". SaveSettings does not write it back.
  m_strCommandFormat = customFmt.Get("Command Format", page ? "Page" : "Send",
                                     strings.Load(page ? IDS_CMD_PAGE : IDS_CMD_SEND));
}

void PartnerList::SaveSettings() const {
  const std::string& s = m_strSettingsSection;
  m_profile.WriteInt(s, "Top Space Send", m_settings.topSpaceSend);
  m_profile.WriteInt(s, "Shift Send", m_settings.shiftSend);
  m_profile.WriteInt(s, "Ctrl Send", m_settings.ctrlSend);
  m_profile.WriteInt(s, "Auto Setting", m_settings.autoSetting);
  m_profile.WriteString(s, "Prefix", m_settings.prefix);
  m_profile.WriteString(s, "Suffix", m_settings.suffix);
}

int PartnerList::FindLiveByJob(int job) const {
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
    if (!m_arrEntries[i].deleted && m_arrEntries[i].job == job) return static_cast<int>(i);
  return -1;
}

int PartnerList::FindLiveById(const std::string& id) const {
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
    if (!m_arrEntries[i].deleted && m_arrEntries[i].id == id) return static_cast<int>(i);
  return -1;
}

// Returns the removed entry's handle so that AddPartner can carry it over to the entry it appends.
std::string PartnerList::Remove(int i) {
  std::string handle = m_arrEntries[i].handle;
  m_arrEntries[i].deleted = true;
  // Rows of an open window index the entries, so they are only compacted after it closes.
  if (!m_bWindowOpen) m_arrEntries.erase(m_arrEntries.begin() + i);
  Changed();
  return handle;
}

void PartnerList::Append(int job, const std::string& id, const std::string& handle) {
  // SEND entries always store job 0, whatever job is passed.
  m_arrEntries.push_back(PartnerEntry{false, IsPage() ? job : 0, id, handle});
  Changed();
}

void PartnerList::Changed() {
  ++m_nRevision;
  if (m_changed) m_changed();
}

void PartnerList::SetHandle(int i, const std::string& handle) {
  m_arrEntries[i].handle = handle;
  Changed();
}

bool PartnerList::RemoveById(const std::string& id) {
  int i = FindLiveById(id);
  if (i < 0) return false;
  Remove(i);
  return true;
}

bool PartnerList::HasId(const std::string& id) const { return FindLiveById(id) >= 0; }

void PartnerList::ClearPartners() {
  m_arrEntries.clear();
  m_arrRows.clear();  // rows of an open window would point at entries that are gone
  Changed();
}

std::vector<PartnerEntry> PartnerList::LiveEntries() const {
  std::vector<PartnerEntry> live;
  for (const PartnerEntry& e : m_arrEntries)
    if (!e.deleted) live.push_back(e);
  return live;
}

std::string PartnerList::Section() const {
  return DialogSection(IsPage() ? kPageListCaption : kSendListCaption);
}

void PartnerList::Open() {
  const std::string section = Section();
  PartnerWindowSettings d;
  // Missing keys take the values of a default-constructed PartnerWindowSettings. The job width is
  // read only for PAGE; the SEND list leaves its jobWidth as it was.
  if (IsPage()) m_window.jobWidth = m_profile.GetInt(section, "Job Width", d.jobWidth);
  m_window.idWidth = m_profile.GetInt(section, "ID Width", d.idWidth);
  m_window.handleWidth = m_profile.GetInt(section, "Handle Width", d.handleWidth);
  m_window.quillonHandle = m_profile.GetInt(section, "Quillon Handle", d.quillonHandle);
  // Set before Refresh, so that from now on removals only mark entries and the row indexes stay
  // valid.
  m_bWindowOpen = true;
  // This running state is the baseline that PollQuillon compares against.
  m_bQuillonRunning = m_registry.IsRunning();
  Refresh();
}

void PartnerList::Close() {
  const std::string section = Section();
  if (IsPage()) m_profile.WriteInt(section, "Job Width", m_window.jobWidth);
  m_profile.WriteInt(section, "ID Width", m_window.idWidth);
  m_profile.WriteInt(section, "Handle Width", m_window.handleWidth);
  m_profile.WriteInt(section, "Quillon Handle", m_window.quillonHandle);
  m_bWindowOpen = false;
  m_arrRows.clear();
  // Entries marked deleted while the window was open are erased now, since no row indexes them any
  // longer.
  std::erase_if(m_arrEntries, [](const PartnerEntry& e) { return e.deleted; });
}

QuillonPoll PartnerList::PollQuillon() {
  bool running = m_registry.IsRunning();
  // Only a change in the running state counts. It calls for a repaint, not a refresh, because the
  // rows stay the same while the icons and picker handles may differ.
  if (running == m_bQuillonRunning) return QuillonPoll::kUnchanged;
  m_bQuillonRunning = running;
  return QuillonPoll::kRepaint;
}

void PartnerList::Refresh() {
  m_arrRows.clear();
  for (std::size_t i = 0; i < m_arrEntries.size(); ++i)
    if (!m_arrEntries[i].deleted) m_arrRows.push_back(static_cast<int>(i));
}

// Finds where a formerly selected entry is shown now: the row holding the same entry index, or
// else a live entry with the same ID and, for PAGE, the same job. Example: a partner removed from
// entry 3 and re-added as entry 5 is found through entry 5's row by its ID.
int PartnerList::RowOfSelected(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(m_arrEntries.size())) return -1;
  const PartnerEntry& was = m_arrEntries[entry];
  for (std::size_t row = 0; row < m_arrRows.size(); ++row) {
    const PartnerEntry& e = m_arrEntries[m_arrRows[row]];
    if (m_arrRows[row] == entry || (e.id == was.id && (!IsPage() || e.job == was.job)))
      return static_cast<int>(row);
  }
  return -1;
}

const PartnerEntry* PartnerList::RowEntry(int row) const {
  if (row < 0 || row >= static_cast<int>(m_arrRows.size())) return nullptr;
  return &m_arrEntries[m_arrRows[row]];
}

std::vector<std::string> PartnerList::ColumnTitles() const {
  if (IsPage()) return {"JOB", "ID", "HANDLE"};
  return {"ID", "HANDLE"};
}

std::vector<int> PartnerList::ColumnWidths() const {
  if (IsPage()) return {m_window.jobWidth, m_window.idWidth, m_window.handleWidth};
  return {m_window.idWidth, m_window.handleWidth};
}

void PartnerList::SetColumnWidths(const std::vector<int>& widths) {
  // Widths map onto the columns in window order, with the job width first for PAGE. Surplus widths
  // are ignored and missing ones keep their values; for example, SEND given {80} sets only
  // idWidth.
  std::vector<int*> kept = {&m_window.idWidth, &m_window.handleWidth};
  if (IsPage()) kept.insert(kept.begin(), &m_window.jobWidth);
  for (std::size_t i = 0; i < widths.size() && i < kept.size(); ++i) *kept[i] = widths[i];
}

std::string PartnerList::CellText(int row, int column) {
  const PartnerEntry* e = RowEntry(row);
  if (!e) return {};
  // Shifting the column lets both lists share the cases below: SEND column 0 is the ID, case 1.
  if (!IsPage()) ++column;  // the SEND list has no JOB column
  switch (column) {
    case 0: {
      char buf[16];
      // "%4d" right-aligns the job in four characters, so job 7 shows as "   7".
      std::snprintf(buf, sizeof buf, "%4d", e->job);
      return buf;
    }
    case 1:
      return e->id;
    case 2:
      // With the check box on, the handle from the picker's record replaces the one seen in chat.
      // An ID with no record still shows the chat handle.
      if (m_window.quillonHandle) {
        if (auto kept = m_registry.LookupHandle(e->id)) return *kept;
      }
      return e->handle;
    default:
      return {};
  }
}

int PartnerList::ImageIndex(int row) {
  const PartnerEntry* e = RowEntry(row);
  // Image 0 marks an ID the picker has registered; a missing row or an unregistered ID gets
  // kNoImage.
  return (e && m_registry.IsRegistered(e->id)) ? 0 : kNoImage;
}

std::optional<PartnerEntry> PartnerList::DeleteRow(int row) {
  const PartnerEntry* e = RowEntry(row);
  if (!e) return std::nullopt;
  PartnerEntry removed = *e;
  // The row's entry index is read before the row is erased, and the later rows are then adjusted
  // against it.
  int entry = m_arrRows[row];
  m_arrRows.erase(m_arrRows.begin() + row);
  Remove(entry);
  if (!m_bWindowOpen) {  // the entry was erased at once: later rows move up by one
    // Example: after entry 2 is erased, a row that held entry 4 now holds entry 3.
    for (int& r : m_arrRows)
      if (r > entry) --r;
  }
  return removed;
}

PartnerChoice PartnerList::Choose(int row) {
  PartnerChoice choice;
  const PartnerEntry* e = RowEntry(row);
  if (!e) return choice;
  const PartnerEntry chosen = *e;  // AddAgain below appends and may move the entries
  const std::string jobText = std::to_string(chosen.job);
  // In pick mode the window ends with the expanded command, and AddAgain gets the copy made above.
  // Otherwise the window runs the helper with the entry's values, and the fields the entry lacks
  // stay "?", such as the job on SEND.
  if (m_bPickMode) {
    choice.action = PartnerChoice::Action::kEnd;
    choice.result =
        ExpandPartnerCommand(m_strCommandFormat, IsPage(), jobText, chosen.id, chosen.handle);
    AddAgain(chosen);
    return choice;
  }
  choice.action = PartnerChoice::Action::kRunHelper;
  if (IsPage()) choice.helper.job = jobText;
  choice.helper.id = chosen.id;
  choice.helper.handle = chosen.handle;
  return choice;
}

PageList::PageList(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
                   IIdRegistry& registry)
    : PartnerList(PartnerKind::kPage, profile, strings, customFmt, registry) {}

// A live entry with the same job and then one with the same ID are removed, and the partner is
// appended at the end. A removed entry's handle takes the place of the given one. Example: entry
// (5, "x", "A") and AddPartner(5, "x", "B") leave (5, "x", "A") as the last entry.
void PageList::AddPartner(int job, const std::string& id, const std::string& handle) {
  std::string h = handle;
  if (int i = FindLiveByJob(job); i >= 0) h = Remove(i);
  if (int i = FindLiveById(id); i >= 0) h = Remove(i);
  Append(job, id, h);
}

void PageList::UpdatePartner(int job, const std::string& id, const std::string& handle) {
  bool updated = false;
  // When the job now belongs to another ID, the old holder of the job is removed rather than
  // updated.
  if (int i = FindLiveByJob(job); i >= 0) {
    if (Entries()[i].id == id) {
      SetHandle(i, handle);
      updated = true;
    } else {
      Remove(i);
    }
  }
  // With nothing updated, the partner is added only if auto setting is on and the picker registers
  // the ID.
  if (!updated && m_settings.autoSetting && m_registry.IsRegistered(id))
    AddPartner(job, id, handle);
}

bool PageList::RemoveByJob(int job) {
  int i = FindLiveByJob(job);
  if (i < 0) return false;
  Remove(i);
  return true;
}

bool PageList::HasJob(int job) const { return FindLiveByJob(job) >= 0; }

SendList::SendList(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
                   IIdRegistry& registry)
    : PartnerList(PartnerKind::kSend, profile, strings, customFmt, registry) {}

// Like the PAGE version but matched by ID alone: an existing entry gives its handle to the
// appended one.
void SendList::AddPartner(const std::string& id, const std::string& handle) {
  std::string h = handle;
  if (int i = FindLiveById(id); i >= 0) h = Remove(i);
  Append(0, id, h);
}

void SendList::UpdatePartner(const std::string& id, const std::string& handle) {
  bool updated = false;
  if (int i = FindLiveById(id); i >= 0) {
    SetHandle(i, handle);
    updated = true;
  }
  // An unknown ID is added only under auto setting, and only when the picker registers it.
  if (!updated && m_settings.autoSetting && m_registry.IsRegistered(id)) AddPartner(id, handle);
}

}  // namespace tarvo
