#include "win/logs/log_search_dialog.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <memory>
#include <utility>

#include "core/logs/log_viewer.h"
#include "core/shell/services.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/text_convert.h"
#include "win/platform/file_system.h"
#include "win/platform/message_box.h"

namespace {
// Posted by the worker with a Batch it hands over; the window frees it.
constexpr UINT kMsgBatch = WM_APP + 0x240;
// The worker posts what it has at least this often, and at once when this many lines wait.
constexpr DWORD kPostEveryMs = 100;
constexpr std::size_t kPostHits = 64;

enum Anchor : unsigned { kMoveX = 1, kGrowX = 2, kGrowY = 4 };

struct AnchorOf {
  int id;
  unsigned anchors;
};
// How each control follows the window's size; the others stay where the template put them.
constexpr AnchorOf kAnchors[] = {
    {IDC_LOGSEARCH_TEXT, kGrowX},
    {IDC_LOGSEARCH_START, kMoveX},
    {IDC_LOGSEARCH_STOP, kMoveX},
    {ID_HELP, kMoveX},
    {IDC_LOGSEARCH_FOLDER, kGrowX},
    {IDC_LOGSEARCH_STATUS, kGrowX},
    {IDC_LOGSEARCH_RESULTS, kGrowX | kGrowY},
};
}  // namespace

// What the worker found since its last post.
struct CLogSearchDialog::Batch {
  std::size_t filesDone = 0, filesTotal = 0;
  std::vector<tarvo::LogHit> hits;
  std::vector<tarvo::LogFileEntry> unreadable;
  bool finished = false;
  bool cancelled = false;
};

// The worker's sink: gathers what the search reports and posts it to the window now and then.
// A batch the window's queue does not take stays and goes with the next post; the last one is
// tried until it goes or the search is cancelled (the window is then going and frees nothing
// more, so the batch is freed here).
class CLogSearchDialog::PostingSink : public tarvo::ILogSearchSink {
 public:
  PostingSink(HWND window, const std::atomic<bool>& cancel)
      : m_hWnd(window), m_cancel(cancel), m_pending(std::make_unique<Batch>()) {}

  void OnFileStarted(std::size_t index, std::size_t count) override {
    m_pending->filesDone = index;
    m_pending->filesTotal = count;
    PostSometimes(false);
  }
  void OnHits(std::vector<tarvo::LogHit> hits) override {
    for (tarvo::LogHit& h : hits) m_pending->hits.push_back(std::move(h));
    PostSometimes(false);
  }
  void OnUnreadable(const tarvo::LogFileEntry& file) override {
    m_pending->unreadable.push_back(file);
    PostSometimes(true);
  }
  void Finish(std::size_t filesTotal, bool cancelled) {
    m_pending->filesTotal = filesTotal;
    m_pending->filesDone = cancelled ? m_pending->filesDone : filesTotal;
    m_pending->finished = true;
    m_pending->cancelled = cancelled;
    while (!Post() && !m_cancel.load()) ::Sleep(20);
  }

 private:
  void PostSometimes(bool now) {
    if (now || m_pending->hits.size() >= kPostHits ||
        ::GetTickCount() - m_nLastPost >= kPostEveryMs)
      Post();
  }
  bool Post() {
    Batch* batch = m_pending.get();
    if (!::PostMessageW(m_hWnd, kMsgBatch, 0, reinterpret_cast<LPARAM>(batch))) return false;
    m_pending.release();
    m_pending = std::make_unique<Batch>();
    m_pending->filesDone = batch->filesDone;
    m_pending->filesTotal = batch->filesTotal;
    m_nLastPost = ::GetTickCount();
    return true;
  }

  HWND m_hWnd;
  const std::atomic<bool>& m_cancel;
  std::unique_ptr<Batch> m_pending;
  DWORD m_nLastPost = 0;
};

CLogSearchDialog::CLogSearchDialog(const Services& services, HWND owner)
    : CPersistentDialog(IDD_LOG_SEARCH, owner, services.profile), m_services(services) {}

CLogSearchDialog::~CLogSearchDialog() { StopSearch(); }

HWND CLogSearchDialog::List() const { return Item(IDC_LOGSEARCH_RESULTS); }

bool CLogSearchDialog::OnInitDialog() {
  CPersistentDialog::OnInitDialog();
  if (auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(m_hParent, GCLP_HICONSM)))
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  m_strUnreadable = m_services.strings.Load(IDS_LOGSEARCH_UNREADABLE_ROW);
  const std::wstring cue = tarvo::win::ToWide(m_services.strings.Load(IDS_LOGSEARCH_DAY_CUE));
  for (int id : {IDC_LOGSEARCH_FIRST, IDC_LOGSEARCH_LAST})
    ::SendMessageW(Item(id), EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue.c_str()));

  HWND list = List();
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  // Column widths in dialog units, so they follow the dialog's font.
  RECT widths{50, 0, 92, 0};
  ::MapDialogRect(m_hWnd, &widths);
  RECT client = tarvo::win::ClientRect(list);
  const int lineWidth =
      std::max<int>(widths.left, tarvo::win::Width(client) - widths.left - widths.right -
                                     ::GetSystemMetrics(SM_CXVSCROLL));
  const struct {
    unsigned title;
    int width;
  } columns[] = {{IDS_LOGSEARCH_COLUMN_DATE, widths.left},
                 {IDS_LOGSEARCH_COLUMN_TIME, widths.right},
                 {IDS_LOGSEARCH_COLUMN_LINE, lineWidth}};
  int index = 0;
  for (const auto& c : columns) {
    std::wstring title = tarvo::win::ToWide(m_services.strings.Load(c.title));
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = title.data();
    col.cx = c.width;
    ListView_InsertColumn(list, index++, &col);
  }

  // The layout follows the size the user gives the window.
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  m_sizeInitial = SIZE{tarvo::win::Width(rc), tarvo::win::Height(rc)};
  for (const AnchorOf& a : kAnchors)
    if (HWND item = Item(a.id))
      m_placed.push_back({item, tarvo::win::WindowRectIn(item, m_hWnd), a.anchors});
  LayOut();
  ShowFolder();
  UpdateButtons();
  ::SetFocus(Item(IDC_LOGSEARCH_TEXT));
  return false;  // the focus is set
}

void CLogSearchDialog::LayOut() {
  if (m_placed.empty()) return;
  RECT rc = tarvo::win::ClientRect(m_hWnd);
  const int dx = std::max<int>(0, tarvo::win::Width(rc) - m_sizeInitial.cx);
  const int dy = std::max<int>(0, tarvo::win::Height(rc) - m_sizeInitial.cy);
  HDWP defer = ::BeginDeferWindowPos(static_cast<int>(m_placed.size()));
  for (const Placed& p : m_placed) {
    RECT r = p.rect;
    if (p.anchors & kMoveX) ::OffsetRect(&r, dx, 0);
    if (p.anchors & kGrowX) r.right += dx;
    if (p.anchors & kGrowY) r.bottom += dy;
    if (defer)
      defer = ::DeferWindowPos(defer, p.hwnd, nullptr, r.left, r.top, tarvo::win::Width(r),
                               tarvo::win::Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (defer) ::EndDeferWindowPos(defer);
}

void CLogSearchDialog::ShowFolder() {
  const tarvo::LogSearchQuery q =
      tarvo::MakeLogSearchQuery("", {}, {}, m_services.logSettings(), "");
  SetItemText(IDC_LOGSEARCH_FOLDER, q.folder);
}

void CLogSearchDialog::UpdateButtons() {
  const bool running = m_results.Running();
  ::EnableWindow(Item(IDC_LOGSEARCH_START),
                 tarvo::CanStartLogSearch(ItemText(IDC_LOGSEARCH_TEXT), running));
  ::EnableWindow(Item(IDC_LOGSEARCH_STOP), running);
}

void CLogSearchDialog::ShowProgress() {
  ::SendMessageW(Item(IDC_LOGSEARCH_PROGRESS), PBM_SETPOS, m_results.Percent(), 0);
  SetItemText(IDC_LOGSEARCH_STATUS, tarvo::LogSearchProgressText(m_results, m_services.strings));
  ListView_SetItemCountEx(List(), static_cast<int>(m_results.Rows().size()),
                          LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void CLogSearchDialog::StartSearch() {
  if (!tarvo::CanStartLogSearch(ItemText(IDC_LOGSEARCH_TEXT), m_results.Running())) return;
  // A character the logs' Shift-JIS cannot hold is in no log: the user is told so, and no
  // question mark in its place is looked for.
  HWND textBox = Item(IDC_LOGSEARCH_TEXT);
  const std::optional<std::string> exact =
      tarvo::win::ToSjisExact(tarvo::win::WindowTextWide(textBox));
  if (!exact) {
    tarvo::win::MessageBoxWithArg(m_hWnd, m_services.strings, IDS_LOGSEARCH_TEXT_NOT_SJIS, "",
                                  MB_OK | MB_ICONEXCLAMATION);
    ::SetFocus(textBox);
    ::SendMessageW(textBox, EM_SETSEL, 0, -1);
    return;
  }
  const std::string& text = *exact;
  const std::string first = ItemText(IDC_LOGSEARCH_FIRST), last = ItemText(IDC_LOGSEARCH_LAST);
  const tarvo::DayRange range = tarvo::ParseDayRange(first, last);
  if (range.error != tarvo::DayRangeError::kNone) {
    const tarvo::DayRangeComplaint complaint = tarvo::ComplaintOf(range.error);
    tarvo::win::MessageBoxWithArg(m_hWnd, m_services.strings, complaint.stringId,
                                  complaint.lastWrong ? last : first, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = Item(complaint.lastWrong ? IDC_LOGSEARCH_LAST : IDC_LOGSEARCH_FIRST);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    return;
  }
  StopSearch();
  tarvo::MatchOptions options;
  options.matchCase = ::IsDlgButtonChecked(m_hWnd, IDC_LOGSEARCH_MATCH_CASE) == BST_CHECKED;
  options.matchWidth = ::IsDlgButtonChecked(m_hWnd, IDC_LOGSEARCH_MATCH_WIDTH) == BST_CHECKED;
  m_query = tarvo::MakeLogSearchQuery(text, options, range, m_services.logSettings(),
                                      m_services.strings.Load(IDS_LOG_FILE_NAME));
  SetItemText(IDC_LOGSEARCH_FOLDER, m_query.folder);
  m_results.Start();
  ListView_SetItemCountEx(List(), 0, 0);
  ShowProgress();
  m_cancel = false;
  // The worker gets copies of what it reads and touches no window: it only posts.
  m_worker = std::thread([query = m_query, hwnd = m_hWnd, &cancel = m_cancel] {
    tarvo::win::Win32FileSystem files;
    tarvo::win::Win32LogFolder folder;
    PostingSink sink(hwnd, cancel);
    const std::vector<tarvo::LogFileEntry> list = tarvo::LogFilesToSearch(query, folder);
    tarvo::LogSearch search(query, files, sink, cancel);
    const bool complete = search.Run(list);
    sink.Finish(list.size(), !complete);
  });
  UpdateButtons();
}

void CLogSearchDialog::JoinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

void CLogSearchDialog::FreePostedBatches() {
  if (!m_hWnd) return;
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, kMsgBatch, kMsgBatch, PM_REMOVE))
    delete reinterpret_cast<Batch*>(msg.lParam);
}

void CLogSearchDialog::StopSearch() {
  m_cancel = true;
  JoinWorker();
  FreePostedBatches();
  if (m_results.Running()) {
    m_results.Finish(true);
    if (m_hWnd) {
      ShowProgress();
      UpdateButtons();
    }
  }
}

void CLogSearchDialog::OnBatch(Batch* posted) {
  std::unique_ptr<Batch> batch(posted);
  if (!m_results.Running()) return;  // a search stopped since
  const std::size_t before = m_results.Rows().size();
  m_results.SetProgress(batch->filesDone, batch->filesTotal);
  bool room = true;
  for (tarvo::LogHit& h : batch->hits) {
    if (!room) break;
    const tarvo::LineKind kind = m_services.kinds.ClassifyLine(h.line);
    room = m_results.AddHit(std::move(h), kind);
  }
  for (const tarvo::LogFileEntry& f : batch->unreadable)
    if (room) room = m_results.AddUnreadable(f);
  if (!room) m_cancel = true;  // full: the worker stops at its next piece
  if (batch->finished) {
    JoinWorker();
    m_results.Finish(batch->cancelled);
  }
  ShowProgress();
  if (before == 0 && !m_results.Rows().empty() && ListView_GetSelectedCount(List()) == 0)
    ListView_SetItemState(List(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  if (batch->finished) {
    UpdateButtons();
    // Enter searches again once the search has ended.
    if (::GetFocus() == Item(IDC_LOGSEARCH_STOP) || !::GetFocus())
      ::SetFocus(m_results.Rows().empty() ? Item(IDC_LOGSEARCH_TEXT) : List());
  }
}

void CLogSearchDialog::OpenResult(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_results.Rows().size()) return;
  const tarvo::LogResultRow& row = m_results.Rows()[static_cast<std::size_t>(index)];
  tarvo::LogPlace place;
  place.path = m_query.folder + row.file;
  place.lineOffset = row.offset;
  place.match = row.match;
  place.findText = m_query.text;
  place.options = m_query.options;
  // A file that could not be read is tried again: it may be readable now, and if not the log
  // window says so.
  m_services.viewer.OpenLog(place);
}

bool CLogSearchDialog::OnNotify(NMHDR* hdr, LRESULT* result) {
  if (hdr->idFrom != IDC_LOGSEARCH_RESULTS) return false;
  switch (hdr->code) {
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(hdr);
      const auto item = static_cast<std::size_t>(info->item.iItem);
      if (!(info->item.mask & LVIF_TEXT) || item >= m_results.Rows().size()) return true;
      const tarvo::LogResultCells cells =
          tarvo::DescribeResult(m_results.Rows()[item], m_strUnreadable);
      const std::string& cell = info->item.iSubItem == 0   ? cells.date
                                : info->item.iSubItem == 1 ? cells.time
                                                           : cells.text;
      m_dispText = tarvo::win::ToWide(cell);
      info->item.pszText = m_dispText.data();
      return true;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
      } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                 draw->nmcd.dwItemSpec < m_results.Rows().size()) {
        const tarvo::LogResultRow& row = m_results.Rows()[draw->nmcd.dwItemSpec];
        const tarvo::LineColors colors = m_services.kinds.ColorsOf(row.kind);
        draw->clrText = row.unreadable ? ::GetSysColor(COLOR_GRAYTEXT) : colors.text;
        draw->clrTextBk = m_services.kinds.ColorsOf(tarvo::LineKind::Other).back;
        if (!row.unreadable) draw->clrTextBk = colors.back;
        *result = CDRF_NEWFONT;
      } else {
        *result = CDRF_DODEFAULT;
      }
      return true;
    }
    case NM_DBLCLK:
      OpenResult(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem);
      return true;
    default:
      return false;
  }
}

bool CLogSearchDialog::PreTranslateMessage(MSG& msg) {
  // Enter on a result opens it; elsewhere it searches (the default button).
  if (m_hWnd && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == List()) {
    OpenResult(ListView_GetNextItem(List(), -1, LVNI_SELECTED));
    return true;
  }
  return CPersistentDialog::PreTranslateMessage(msg);
}

bool CLogSearchDialog::OnCommand(UINT id, UINT code, HWND) {
  switch (id) {
    case IDC_LOGSEARCH_TEXT:
      if (code == EN_CHANGE) UpdateButtons();
      return code == EN_CHANGE;
    case IDC_LOGSEARCH_START:
      if (code == BN_CLICKED) StartSearch();
      return true;
    case IDC_LOGSEARCH_STOP:
      if (code == BN_CLICKED) StopSearch();
      return true;
    case ID_HELP:
      tarvo::win::ShowHelpFor(m_hWnd, tarvo::help_section::kLogSearch);
      return true;
    default:
      return false;
  }
}

// Enter with the focus outside the results: the default button, Search.
void CLogSearchDialog::OnOK() { StartSearch(); }

// Escape and the close box close the window; a search still running stops first.
void CLogSearchDialog::OnCancel() {
  StopSearch();
  ::DestroyWindow(m_hWnd);
}

INT_PTR CLogSearchDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kMsgBatch:
      OnBatch(reinterpret_cast<Batch*>(lp));
      return TRUE;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (!OnNotify(reinterpret_cast<NMHDR*>(lp), &result)) break;
      ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_SIZE:
      LayOut();
      return TRUE;
    case WM_GETMINMAXINFO: {
      // Never smaller than the template: the controls keep their places.
      if (m_sizeInitial.cx > 0) {
        RECT r{0, 0, m_sizeInitial.cx, m_sizeInitial.cy};
        ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize = POINT{tarvo::win::Width(r), tarvo::win::Height(r)};
      }
      return TRUE;
    }
    case WM_HELP:
      tarvo::win::ShowHelpFor(m_hWnd, tarvo::help_section::kLogSearch);
      return TRUE;
    case WM_DESTROY:
      // The worker stops and what it posted is freed before the window goes.
      StopSearch();
      break;
    default:
      break;
  }
  return CPersistentDialog::DialogProc(msg, wp, lp);
}

void CLogSearchDialog::OnFinalMessage() { m_placed.clear(); }
