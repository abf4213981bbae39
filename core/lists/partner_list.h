// The PAGE and SEND partner lists: the partners of private messages, most recent last, the
// settings that tell the composition when and how to send to them, and the window-free part of
// their windows. The two lists are twins; PAGE partners carry a JOB number as well.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/list_common.h"
#include "core/lists/list_kind.h"

namespace tarvo {

class IIdRegistry;
class IniFile;
class IProfile;
class IStringTable;

// Window captions in Shift-JIS; each names the section of its window settings.
inline constexpr char kPageListCaption[] = "PAGE\xD8\xBD\xC4";
inline constexpr char kSendListCaption[] = "SEND\xD8\xBD\xC4";

struct PartnerEntry {
  bool deleted = false;  // removed, waiting to be compacted
  int job = 0;           // PAGE list only
  std::string id;
  std::string handle;  // may be empty
};

// Read at construction and written by SaveSettings at the end of the run; the options pages
// edit them in between.
struct PartnerSettings {
  int topSpaceSend = 0;  // a line typed with a leading blank goes to this kind of partner
  int shiftSend = 0;     // Shift+Enter does
  int ctrlSend = 0;      // Ctrl+Enter does
  int autoSetting = 0;   // listed users registered with the picker become partners by themselves
  std::string prefix;
  std::string suffix;
};

// Kept in the window's placement section, read at every opening and written at every closing.
struct PartnerWindowSettings {
  int jobWidth = 50;  // PAGE list only
  int idWidth = 75;
  int handleWidth = 100;
  int quillonHandle = 0;
};

// What the window does after OK on a row.
struct PartnerChoice {
  enum class Action {
    kNone,       // no row: the window stays open
    kEnd,        // pick mode: end with OK; result holds the destination command
    kRunHelper,  // run the helper dialog with helper; on its OK end with its text
  };
  Action action = Action::kNone;
  std::string result;
  HelperInputs helper;
};

// "%%" gives "%", "%j"/"%J" the JOB text (when hasJob), "%i"/"%I" the ID, "%h"/"%H" the handle;
// any other "%" pair, and a "%" at the very end, is dropped. The result goes out as it is (the
// message text after it is what gets escape-expanded), so the values keep their backslashes; their
// control bytes are dropped, so that a received handle cannot end the command early.
std::string ExpandPartnerCommand(std::string_view format, bool hasJob, std::string_view job,
                                 std::string_view id, std::string_view handle);

class PartnerList : public ListWindowModel {
 public:
  static constexpr int kNoImage = 1;  // outside the one-icon image list

  virtual ~PartnerList() = default;
  PartnerList(const PartnerList&) = delete;
  PartnerList& operator=(const PartnerList&) = delete;

  PartnerKind Kind() const { return m_kind; }
  bool IsPage() const { return m_kind == PartnerKind::kPage; }
  void SaveSettings() const;
  PartnerSettings& Settings() { return m_settings; }
  const PartnerSettings& Settings() const { return m_settings; }
  const std::string& CommandFormat() const { return m_strCommandFormat; }

  bool RemoveById(const std::string& id);
  bool HasId(const std::string& id) const;
  void ClearPartners();
  // All entries, including those marked deleted while the window is open.
  const std::vector<PartnerEntry>& Entries() const { return m_arrEntries; }
  std::vector<PartnerEntry> LiveEntries() const;

  // Told after every change of the entries (added, moved, removed, renamed, cleared), so that an
  // open window can show them as PAGE and SEND lines arrive. Revision() counts the changes.
  void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
  unsigned Revision() const { return m_nRevision; }

  // --- The window ---
  std::string Section() const;
  // Pick mode is set by whoever shows the window: the composition of a private message.
  void SetPickMode(bool on) { m_bPickMode = on; }
  // Opening: reads the window settings, asks whether the picker runs, builds the rows. Removals
  // are only marked from now until Close.
  void Open();
  // Closing: the window has put its current column widths into WindowSettings().
  void Close();
  PartnerWindowSettings& WindowSettings() { return m_window; }
  bool QuillonRunning() const override { return m_bQuillonRunning; }
  bool QuillonHandle() const override { return m_window.quillonHandle != 0; }
  void SetQuillonHandle(bool on) override { m_window.quillonHandle = on ? 1 : 0; }
  // kRepaint when the running state changed: the window enables its check box accordingly and
  // repaints; kUnchanged otherwise.
  QuillonPoll PollQuillon();

  // One row per live entry in array order; the last row has the focus. Never sorted.
  void Refresh();
  const std::vector<int>& Rows() const { return m_arrRows; }
  const PartnerEntry* RowEntry(int row) const;
  int FocusRow() const { return m_arrRows.empty() ? -1 : static_cast<int>(m_arrRows.size()) - 1; }
  // After a refresh of the open window, the row of the partner that was selected (`entry`, -1
  // for none): its own entry, or the entry it was listed again under when heard again (same JOB
  // and ID for PAGE, same ID for SEND); -1 when it is gone. Never another partner: OK in pick
  // mode addresses the row selected.
  int RowOfSelected(int entry) const;
  // Column titles: PAGE "JOB", "ID", "HANDLE"; SEND "ID", "HANDLE".
  std::vector<std::string> ColumnTitles() const override;
  std::vector<int> ColumnWidths() const override;
  void SetColumnWidths(const std::vector<int>& widths) override;
  std::string CellText(int row, int column) override;
  int ImageIndex(int row);

  // Delete: removes the row and marks its entry deleted; returns the entry so that the user
  // list can drop the same user.
  std::optional<PartnerEntry> DeleteRow(int row);
  void ClearAll() { ClearPartners(); }
  PartnerChoice Choose(int row);

 protected:
  PartnerList(PartnerKind kind, IProfile& profile, const IStringTable& strings,
              const IniFile& customFmt, IIdRegistry& registry);

  int FindLiveByJob(int job) const;
  int FindLiveById(const std::string& id) const;
  // Marks entry i deleted, compacting at once while the window is closed; returns its handle.
  std::string Remove(int i);
  void Append(int job, const std::string& id, const std::string& handle);
  // Gives entry i a new handle; the change handler tells an open window.
  void SetHandle(int i, const std::string& handle);
  void Changed();
  // Re-adds the chosen partner so that it moves to the end.
  virtual void AddAgain(const PartnerEntry& e) = 0;

  IIdRegistry& m_registry;
  PartnerSettings m_settings;

 private:
  PartnerKind m_kind;
  IProfile& m_profile;
  std::string m_strSettingsSection;
  std::string m_strCommandFormat;
  std::vector<PartnerEntry> m_arrEntries;
  std::function<void()> m_changed;
  unsigned m_nRevision = 0;

  PartnerWindowSettings m_window;
  bool m_bPickMode = false;
  bool m_bWindowOpen = false;
  bool m_bQuillonRunning = false;
  std::vector<int> m_arrRows;
};

class PageList : public PartnerList {
 public:
  PageList(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
           IIdRegistry& registry);

  // A partner listed already (same JOB or same ID) moves to the end and keeps its old handle.
  void AddPartner(int job, const std::string& id, const std::string& handle);
  // From a user listing line: refreshes the handle of the partner on this JOB, or drops it when
  // the JOB now belongs to another ID; with "Auto Setting" a registered user becomes a partner.
  void UpdatePartner(int job, const std::string& id, const std::string& handle);
  bool RemoveByJob(int job);
  bool HasJob(int job) const;

 private:
  void AddAgain(const PartnerEntry& e) override { AddPartner(e.job, e.id, e.handle); }
};

class SendList : public PartnerList {
 public:
  SendList(IProfile& profile, const IStringTable& strings, const IniFile& customFmt,
           IIdRegistry& registry);

  void AddPartner(const std::string& id, const std::string& handle);
  void UpdatePartner(const std::string& id, const std::string& handle);

 private:
  void AddAgain(const PartnerEntry& e) override { AddPartner(e.id, e.handle); }
};

}  // namespace tarvo
