#include "win/logs/log_search_dialog.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "core/logs/log_viewer.h"
#include "core/shell/services.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/dpi.h"
#include "win/framework/messages.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
// How each control follows the window's size; the others keep their place from the top left.
constexpr tarvo::win::AnchorOf kAnchors[] = {
    {IDC_LOGSEARCH_TEXT, tarvo::win::kGrowX},
    {IDC_LOGSEARCH_START, tarvo::win::kMoveX},
    {IDC_LOGSEARCH_STOP, tarvo::win::kMoveX},
    {ID_HELP, tarvo::win::kMoveX},
    {IDC_LOGSEARCH_FOLDER, tarvo::win::kGrowX},
    {IDC_LOGSEARCH_STATUS, tarvo::win::kGrowX},
    {IDC_LOGSEARCH_RESULTS, tarvo::win::kGrowX | tarvo::win::kGrowY},
};
}  // namespace

CLogSearchDialog::CLogSearchDialog(const Services& services, HWND owner)
    : CPersistentDialog(IDD_LOG_SEARCH, owner, services.profile),
      m_services(services),
      m_help(tarvo::help_section::kLogSearch) {}

CLogSearchDialog::~CLogSearchDialog() { StopSearch(); }

HWND CLogSearchDialog::List() const { return Item(IDC_LOGSEARCH_RESULTS); }

bool CLogSearchDialog::OnInitDialog() {
  // The controls stand where the template put them in a window of the template's size, which
  // the base changes to the size the window was closed at; the layout follows from there on.
  m_layout.Take(m_hWnd, kAnchors);
  SetUpColumns();
  CPersistentDialog::OnInitDialog();
  tarvo::win::ShowOwnerIcon(m_hWnd, m_hParent);
  m_strUnreadable = m_services.strings.Load(IDS_LOGSEARCH_UNREADABLE_ROW);
  const std::wstring cue = tarvo::win::ToWide(m_services.strings.Load(IDS_LOGSEARCH_DAY_CUE));
  for (int id : {IDC_LOGSEARCH_FIRST, IDC_LOGSEARCH_LAST})
    ::SendMessageW(Item(id), EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue.c_str()));
  ShowFolder();
  UpdateButtons();
  ::SetFocus(Item(IDC_LOGSEARCH_TEXT));
  return false;  // the focus is set
}

void CLogSearchDialog::SetUpColumns() {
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
  } columns[kColumns] = {{IDS_LOGSEARCH_COLUMN_DATE, widths.left},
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
}

void CLogSearchDialog::OnDpiChanged(int dpi, const RECT& suggested) {
  const int from = m_nDpi;
  // The controls keep their places and sizes against the text, the columns their widths.
  m_layout.Rescale(from, dpi);
  for (int column = 0; column < kColumns; ++column)
    ListView_SetColumnWidth(List(), column,
                            tarvo::Rescale(ListView_GetColumnWidth(List(), column), from, dpi));
  // The text at its size on the new display: the controls' font made again for it.
  LOGFONTW lf{};
  const auto shown = reinterpret_cast<HFONT>(::SendMessageW(List(), WM_GETFONT, 0, 0));
  if (shown && ::GetObjectW(shown, sizeof(lf), &lf) == sizeof(lf)) {
    lf = tarvo::win::RescaleLogFont(lf, from, dpi);
    if (HFONT font = ::CreateFontIndirectW(&lf)) {
      for (HWND control : m_layout.Controls())
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      m_font.Reset(font);
    }
  }
  ::SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, tarvo::win::Width(suggested),
                 tarvo::win::Height(suggested), SWP_NOZORDER | SWP_NOACTIVATE);
  m_layout.LayOut();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  // Where the system scales a dialog itself, it does so after this: the layout is made again.
  ::PostMessageW(m_hWnd, tarvo::win::WM_LOGSEARCH_LAYOUT, 0, 0);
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
  // Search is greyed while the search runs: the focus does not stay on it.
  if (::GetFocus() == Item(IDC_LOGSEARCH_START)) FocusControl(Item(IDC_LOGSEARCH_TEXT));
  try {
    m_worker.Start(m_hWnd, m_query, m_services.files, m_services.logFolder);
  } catch (const std::bad_alloc&) {
    m_results.Fail(tarvo::LogSearchFailure::kNoMemory);
  } catch (const std::exception&) {
    // No thread could be made (the system is out of them): the window says so and stays.
    m_results.Fail(tarvo::LogSearchFailure::kNoThread);
  }
  ShowProgress();
  if (m_results.Running())
    UpdateButtons();
  else
    OnSearchEnded();
}

void CLogSearchDialog::StopSearch() {
  m_worker.Stop(m_hWnd);
  if (!m_results.Running()) return;
  m_results.Finish(tarvo::LogSearchEnd::kCancelled);
  if (m_hWnd) {
    ShowProgress();
    OnSearchEnded();
  }
}

void CLogSearchDialog::FocusControl(HWND control) {
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void CLogSearchDialog::OnSearchEnded() {
  UpdateButtons();
  // Enter searches again: Search is the default button, however the focus went meanwhile (a
  // click on Stop makes Stop the default while it has the focus).
  HWND focus = ::GetFocus();
  if (!focus || focus == Item(IDC_LOGSEARCH_STOP) || !::IsWindowEnabled(focus))
    FocusControl(m_results.Rows().empty() ? Item(IDC_LOGSEARCH_TEXT) : List());
  ::SendMessageW(m_hWnd, DM_SETDEFID, IDC_LOGSEARCH_START, 0);
  ::SendMessageW(Item(IDC_LOGSEARCH_STOP), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (::GetFocus() != Item(ID_HELP))
    ::SendMessageW(Item(IDC_LOGSEARCH_START), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

bool CLogSearchDialog::TakeFound(CLogSearchWorker::Batch& batch) {
  m_results.SetProgress(batch.filesDone, batch.filesTotal);
  bool room = true;
  for (tarvo::LogHit& h : batch.hits) {
    if (!room) break;
    const tarvo::LineKind kind = m_services.kinds.ClassifyLine(h.line);
    room = m_results.AddHit(std::move(h), kind);
  }
  for (const tarvo::LogFileEntry& f : batch.unreadable)
    if (room) room = m_results.AddUnreadable(f);
  bool changed = false;
  for (const auto& [period, endTime] : batch.periodEnds)
    changed = m_results.EndPeriod(period, endTime) || changed;
  if (changed) ::InvalidateRect(List(), nullptr, FALSE);
  return room;
}

void CLogSearchDialog::OnBatch(CLogSearchWorker::Batch* posted) {
  std::unique_ptr<CLogSearchWorker::Batch> batch(posted);
  // A batch of a search stopped since is dropped.
  if (!m_worker.IsCurrent(*batch)) return;
  const std::size_t before = m_results.Rows().size();
  const bool wasRunning = m_results.Running();
  if (wasRunning) {
    bool room = true;
    try {
      room = TakeFound(*batch);
    } catch (const std::bad_alloc&) {
      m_results.Fail(tarvo::LogSearchFailure::kNoMemory);
    }
    // Full, or no memory for more: the worker stops at its next piece and sends its end.
    if (!room || !m_results.Running()) m_worker.Cancel();
  }
  if (batch->finished) {
    m_worker.Finished();
    if (batch->outOfMemory)
      m_results.Fail(tarvo::LogSearchFailure::kNoMemory);
    else
      m_results.Finish(batch->end);
  }
  ShowProgress();
  if (before == 0 && !m_results.Rows().empty() && ListView_GetSelectedCount(List()) == 0)
    ListView_SetItemState(List(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // Ended now: by its last batch, or by the list filling up before it.
  if (wasRunning && !m_results.Running()) OnSearchEnded();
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
  if (m_help.OnMessage(m_hWnd, msg, wp)) return TRUE;
  switch (msg) {
    case tarvo::win::WM_LOGSEARCH_BATCH:
      OnBatch(reinterpret_cast<CLogSearchWorker::Batch*>(lp));
      return TRUE;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (!OnNotify(reinterpret_cast<NMHDR*>(lp), &result)) break;
      ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_SIZE:
    case tarvo::win::WM_LOGSEARCH_LAYOUT:
      m_layout.LayOut();
      return TRUE;
    case WM_DPICHANGED:
      OnDpiChanged(tarvo::win::DpiOfDpiChanged(wp), tarvo::win::SuggestedRectOf(lp));
      break;  // the base keeps the new DPI
    case WM_GETMINMAXINFO:
      m_layout.LimitTracking(*reinterpret_cast<MINMAXINFO*>(lp));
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

void CLogSearchDialog::OnFinalMessage() { m_layout.Clear(); }
