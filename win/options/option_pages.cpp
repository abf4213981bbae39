/*
 * Implements the list helpers shared by option pages and the pages for start and exit texts, the
 * log file, hidden handles and IDs, PAGE and SEND, helper formats and timers. Each page copies its
 * settings into members when built, exchanges them with the controls in DoDataExchange, and writes
 * them back only in OnApply, after ReadControls succeeds; a failed read returns false and keeps
 * the page open. Pages write back into a referenced settings object, into a copy of the document's
 * settings passed to ApplySettings, or through the owner's ApplySettings or Apply.
 */
#include "win/options/option_pages.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>

#include "core/chat/tarvo_doc.h"
#include "core/frame/frame_settings.h"
#include "core/frame/frame_timers.h"
#include "core/input/handle_completion.h"
#include "core/lists/handle_list.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/options/entry_dialogs.h"

// The box is rebuilt from the list's items and its selection restored, so after an add or delete
// it matches the list again.
void COptionPage::ShowListItems(UINT box, const tarvo::HiddenListPage& list) {
  HWND control = Item(box);
  ::SendMessageW(control, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : list.Items()) {
    std::wstring w = tarvo::win::ToWide(item);
    ::SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(list.Selection()), 0);
}

// Returns true when the command was this list's; a selection change copies the box's index into
// the list so Delete acts on the row shown.
bool COptionPage::OnListCommand(UINT box, UINT id, UINT code, tarvo::HiddenListPage& list,
                                const std::function<std::optional<std::string>()>& ask) {
  if (id == box && code == LBN_SELCHANGE) {
    list.Select(static_cast<int>(::SendMessageW(Item(box), LB_GETCURSEL, 0, 0)));
    return true;
  }
  // Commands other than the list's, Add and Delete are left for the page to handle.
  if ((id != IDC_ADD && id != IDC_DELETE) || code != BN_CLICKED) return false;
  if (id == IDC_DELETE) {
    list.Delete();
  } else if (std::optional<std::string> entry = ask()) {
    list.Add(*entry);
  } else {
    ::SetFocus(Item(box));
    return true;
  }
  ShowListItems(box, list);
  SetModified();
  ::SetFocus(Item(box));
  return true;
}

// ---- start-up and exit texts ----

CPropertyBeginExit::CPropertyBeginExit(tarvo::FrameSettings& frame)
    : COptionPage(IDD_PROP_BEGIN_EXIT),
      m_frame(frame),
      m_strBeginSendText(frame.beginSendText),
      m_strExitSendText(frame.exitSendText) {}

void CPropertyBeginExit::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Text(IDC_BEGIN_SEND_TEXT, m_strBeginSendText);
  dx.Text(IDC_EXIT_SEND_TEXT, m_strExitSendText);
}

// A failed read keeps the page open with neither text changed.
bool CPropertyBeginExit::OnApply() {
  if (!ReadControls()) return false;
  m_frame.beginSendText = m_strBeginSendText;
  m_frame.exitSendText = m_strExitSendText;
  return PropertyPage::OnApply();
}

// ---- log file ----

CPropertyLogFile::CPropertyLogFile(tarvo::CTarvoDoc& doc, const tarvo::IStringTable& strings)
    : COptionPage(IDD_PROP_LOG_FILE),
      m_doc(doc),
      m_strDefaultName(strings.Load(IDS_LOG_FILE_NAME)),
      m_strLogFileName(
          tarvo::LogNamePatternOrDefault(doc.Settings().logFileName, m_strDefaultName)),
      m_strLogFileExt(doc.Settings().logFileExt),
      m_strLogFolder(doc.Settings().logFolder),
      m_nBacklogLines(doc.Settings().backlogLines),
      m_nLineTimes(doc.Settings().lineTimes ? 1 : 0) {}

void CPropertyLogFile::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Text(IDC_LOG_FILE_NAME, m_strLogFileName);
  dx.Text(IDC_LOG_FILE_EXT, m_strLogFileExt, 3);
  dx.Text(IDC_LOG_FOLDER, m_strLogFolder);
  dx.IntRange(IDC_LOG_BACKLOG_LINES, m_nBacklogLines, 0, tarvo::LogSettings::kMaxBacklogLines);
  dx.Check(IDC_LOG_LINE_TIMES, m_nLineTimes);
}

bool CPropertyLogFile::OnCommand(UINT id, UINT code, HWND) {
  if (id != IDC_LOG_FOLDER_BROWSE || code != BN_CLICKED) return false;
  OnBrowse();
  return true;
}

namespace {
// data is the initial folder's text; TRUE in BFFM_SETSELECTIONW says the lParam is a path, not an
// item list. The callback runs only while SHBrowseForFolderW is open, so the string it points to
// outlives it.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  // The chooser opens on the folder the page holds.
  if (msg == BFFM_INITIALIZED && data) ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}
}  // namespace

void CPropertyLogFile::OnBrowse() {
  // The shell's folder chooser needs COM on this thread, which nothing else here starts.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // The edit is read first so the chooser opens on what was typed; if the read fails, no chooser
  // opens, but COM is still released below.
  if (UpdateData(true)) {
    // The platform's folder chooser: it works alike on every system we run on.
    std::wstring initial = tarvo::win::ToWide(m_strLogFolder);
    // Trailing separators are removed but three characters are kept, so "D:\logs\" becomes
    // "D:\logs" while a root such as "C:\" stays whole.
    while (initial.size() > 3 && (initial.back() == L'\\' || initial.back() == L'/'))
      initial.pop_back();
    std::wstring title = tarvo::win::WindowTextWide(Item(IDC_LOG_FOLDER_GROUP));
    BROWSEINFOW bi{};
    bi.hwndOwner = m_hWnd;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = &BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(initial.c_str());
    if (PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&bi)) {
      wchar_t path[MAX_PATH] = {};
      // A chosen folder with no file system path leaves the page unchanged.
      if (::SHGetPathFromIDListW(chosen, path)) {
        // The chosen path is stored with its separator, as OnApply stores it, and shown at once.
        m_strLogFolder = tarvo::LogFolderWithSeparator(tarvo::win::ToSjis(path));
        UpdateData(false);
      }
      ::CoTaskMemFree(chosen);
    }
  }
  // CoUninitialize is called only when CoInitializeEx succeeded, S_FALSE included; a thread
  // already in another apartment gets no call.
  if (SUCCEEDED(com)) ::CoUninitialize();
  ::SetFocus(Item(IDC_LOG_FOLDER));
}

bool CPropertyLogFile::OnApply() {
  if (!ReadControls()) return false;
  tarvo::DocSettings settings = m_doc.Settings();
  // The log takes the folder up to its last separator and needs a name to format: store what
  // it will use, so the page and the next log agree.
  settings.logFileName = tarvo::LogNamePatternOrDefault(m_strLogFileName, m_strDefaultName);
  settings.logFileExt = m_strLogFileExt;
  settings.logFolder = tarvo::LogFolderWithSeparator(m_strLogFolder);
  // Read at the next start: the chat shown now stays as it is.
  settings.backlogLines = m_nBacklogLines;
  // From the next line logged on.
  settings.lineTimes = m_nLineTimes != 0;
  m_doc.ApplySettings(settings);
  // The page keeps the values the document stored, so reopening it or applying again shows the
  // normalised name and folder.
  m_strLogFileName = settings.logFileName;
  m_strLogFolder = settings.logFolder;
  // UpdateData(false) only runs while the page has a window.
  if (m_hWnd) UpdateData(false);
  return PropertyPage::OnApply();
}

// ---- hidden handles and IDs ----

namespace {
// The handles flag chooses which of the two hidden lists the page edits.
const std::vector<std::string>& HiddenOf(const tarvo::DocSettings& s, bool handles) {
  return handles ? s.hiddenHandles : s.hiddenIds;
}
}  // namespace

// One class serves both hidden lists: the flag chooses the template, the list box, the entry
// dialog and whether the handle and completion fields are used.
CPropertyHiddenList::CPropertyHiddenList(bool handles, tarvo::CTarvoDoc& doc,
                                         tarvo::HandleList& handleList,
                                         tarvo::HandleCompletion& completion,
                                         const tarvo::IStringTable& strings)
    : COptionPage(handles ? IDD_PROP_HANDLE_LIST : IDD_PROP_USER_LIST),
      m_bHandles(handles),
      m_doc(doc),
      m_handleList(handleList),
      m_strings(strings),
      m_list(HiddenOf(doc.Settings(), handles)),
      m_handleSettings(handleList.Settings()),
      m_completion(completion),
      m_completionSettings(completion.Settings()) {}

bool CPropertyHiddenList::OnInitDialog() {
  COptionPage::OnInitDialog();
  ShowListItems(ListBox(), m_list);
  return true;
}

UINT CPropertyHiddenList::ListBox() const {
  return m_bHandles ? IDC_HIDDEN_HANDLES : IDC_HIDDEN_IDS;
}

void CPropertyHiddenList::DoDataExchange(tarvo::win::DataExchange& dx) {
  // The ID page has no text fields; only the handles page exchanges the prefix, suffix, fixed
  // handle and completion suffix.
  if (!m_bHandles) return;
  dx.Text(IDC_PREFIX, m_handleSettings.prefix);
  dx.Text(IDC_SUFFIX, m_handleSettings.suffix);
  dx.Text(IDC_FIXED_HANDLE, m_handleSettings.fixedHandle);
  dx.Text(IDC_COMPLETION_SUFFIX, m_completionSettings.suffix,
          tarvo::CompletionSettings::kMaxSuffixBytes);
}

bool CPropertyHiddenList::OnCommand(UINT id, UINT code, HWND) {
  // Add asks for a handle with no checks but its own, or for an ID checked against the string
  // table's messages.
  return OnListCommand(ListBox(), id, code, m_list, [this] {
    return m_bHandles ? AskHandleEntry(m_hWnd) : AskIdEntry(m_hWnd, m_strings);
  });
}

bool CPropertyHiddenList::OnApply() {
  if (!ReadControls()) return false;
  tarvo::DocSettings settings = m_doc.Settings();
  (m_bHandles ? settings.hiddenHandles : settings.hiddenIds) = m_list.Apply();
  m_doc.ApplySettings(settings);
  // Only the handles page pushes its handle and completion settings to their owners.
  if (m_bHandles) {
    m_handleList.ApplySettings(m_handleSettings);
    m_completion.ApplySettings(m_completionSettings);
  }
  return PropertyPage::OnApply();
}

// ---- PAGE and SEND ----

CPropertyPartnerList::CPropertyPartnerList(UINT templateId, tarvo::PartnerSettings& owner)
    : COptionPage(templateId), m_owner(owner), m_values(owner) {}

// Built from this page's values not yet applied, so the sibling page sees the checks as they stand
// on screen.
tarvo::SendTriggers CPropertyPartnerList::Triggers() const {
  return {m_values.topSpaceSend != 0, m_values.shiftSend != 0, m_values.ctrlSend != 0};
}

void CPropertyPartnerList::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Check(IDC_TOP_SPACE_SEND, m_values.topSpaceSend);
  dx.Check(IDC_SHIFT_SEND, m_values.shiftSend);
  dx.Check(IDC_CTRL_SEND, m_values.ctrlSend);
  dx.Check(IDC_AUTO_SETTING, m_values.autoSetting);
  dx.Text(IDC_PREFIX, m_values.prefix);
  dx.Text(IDC_SUFFIX, m_values.suffix);
}

bool CPropertyPartnerList::OnSetActive() {
  // On each activation the triggers the sibling uses are disabled here; without a sibling nothing
  // is disabled.
  if (m_pSibling) {
    // One trigger is never given to PAGE and SEND at once.
    std::array<bool, 3> enabled = tarvo::EnabledTriggers(m_pSibling->Triggers());
    const UINT ids[] = {IDC_TOP_SPACE_SEND, IDC_SHIFT_SEND, IDC_CTRL_SEND};
    for (int i = 0; i < 3; ++i) ::EnableWindow(Item(ids[i]), enabled[i] ? TRUE : FALSE);
  }
  return PropertyPage::OnSetActive();
}

bool CPropertyPartnerList::OnApply() {
  if (!ReadControls()) return false;
  m_owner = m_values;
  return PropertyPage::OnApply();
}

// ---- helper formats ----

CPropertyHelper::CPropertyHelper(tarvo::HelperFormatTable& formats)
    : COptionPage(IDD_PROP_HELPER), m_formats(formats), m_values(formats) {}

void CPropertyHelper::DoDataExchange(tarvo::win::DataExchange& dx) {
  // The code relies on the format edits' ids being consecutive from IDC_HELPER_FORMAT0, one for
  // each format.
  for (int i = 0; i < tarvo::kHelperFormatCount; ++i)
    dx.Text(IDC_HELPER_FORMAT0 + i, m_values.m_arrFormats[i]);
}

bool CPropertyHelper::OnApply() {
  if (!ReadControls()) return false;
  m_formats = m_values;
  return PropertyPage::OnApply();
}

// ---- timers ----

namespace {
// Parallel tables indexed by group: 0 the watchdog, 1 the first periodic timer, 2 the second, as
// Setting maps them.
constexpr UINT kMinutesIds[3] = {IDC_WATCHDOG_MINUTES, IDC_PERIODIC1_MINUTES,
                                 IDC_PERIODIC2_MINUTES};
constexpr UINT kSpinIds[3] = {IDC_WATCHDOG_SPIN, IDC_PERIODIC1_SPIN, IDC_PERIODIC2_SPIN};
constexpr UINT kEnableIds[3] = {IDC_WATCHDOG_ENABLE, IDC_PERIODIC1_ENABLE, IDC_PERIODIC2_ENABLE};
constexpr UINT kTextIds[3] = {IDC_WATCHDOG_TEXT, IDC_PERIODIC1_TEXT, IDC_PERIODIC2_TEXT};
}  // namespace

CPropertyTimer::CPropertyTimer(tarvo::FrameTimers& timers)
    : COptionPage(IDD_PROP_TIMER), m_timers(timers), m_values(timers.Settings()) {
  for (int g = 0; g < 3; ++g) {
    // Stored minutes are clamped so the controls start in range; a stored 0 shows as
    // kMinTimerMinutes.
    m_nEnabled[g] = Setting(g).m_bEnabled ? 1 : 0;
    Setting(g).m_nMinutes =
        std::clamp(Setting(g).m_nMinutes, tarvo::kMinTimerMinutes, tarvo::kMaxTimerMinutes);
  }
}

tarvo::TimerSetting& CPropertyTimer::Setting(int group) {
  // Any group other than 0 or 1 gives the second periodic timer.
  return group == 0 ? m_values.watchdog : group == 1 ? m_values.periodic1 : m_values.periodic2;
}

bool CPropertyTimer::OnInitDialog() {
  COptionPage::OnInitDialog();
  for (int g = 0; g < 3; ++g) {
    ::SendMessageW(Item(kSpinIds[g]), UDM_SETRANGE32, tarvo::kMinTimerMinutes,
                   tarvo::kMaxTimerMinutes);
    // Each minutes edit starts enabled or disabled as its check box was stored.
    EnableMinutes(g);
  }
  return true;
}

void CPropertyTimer::EnableMinutes(int group) {
  ::EnableWindow(Item(kMinutesIds[group]), m_nEnabled[group] ? TRUE : FALSE);
  ::EnableWindow(Item(kSpinIds[group]), m_nEnabled[group] ? TRUE : FALSE);
}

void CPropertyTimer::DoDataExchange(tarvo::win::DataExchange& dx) {
  for (int g = 0; g < 3; ++g) {
    dx.Int(kMinutesIds[g], Setting(g).m_nMinutes);
    dx.Check(kEnableIds[g], m_nEnabled[g]);
    dx.Text(kTextIds[g], Setting(g).m_strText);
  }
}

bool CPropertyTimer::OnCommand(UINT id, UINT code, HWND) {
  for (int g = 0; g < 3; ++g) {
    if (id == kMinutesIds[g] && code == EN_CHANGE) {
      // Whatever is typed, the minutes stay within 1 to 60.
      tarvo::MinutesEdit m = tarvo::ClampMinutesEdit(ItemText(id));
      // Only an edit the clamp changed is rewritten, and its text selected for typing over.
      if (m.replace) {
        SetItemText(id, std::to_string(m.minutes));
        ::SendMessageW(Item(id), EM_SETSEL, 0, -1);
      }
      return true;
    }
    if (id == kEnableIds[g] && code == BN_CLICKED) {
      // The box is read directly, because DoDataExchange only runs through UpdateData, so the
      // minutes follow the check at once.
      m_nEnabled[g] = ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
      EnableMinutes(g);
      return true;
    }
  }
  return false;
}

bool CPropertyTimer::OnApply() {
  if (!ReadControls()) return false;
  for (int g = 0; g < 3; ++g) {
    Setting(g).m_bEnabled = m_nEnabled[g] != 0;
    // Clamped again because the exchange reads any integer that was typed.
    Setting(g).m_nMinutes =
        std::clamp(Setting(g).m_nMinutes, tarvo::kMinTimerMinutes, tarvo::kMaxTimerMinutes);
  }
  // Every timer starts its period again with the new values.
  m_timers.Apply(m_values);
  return PropertyPage::OnApply();
}
