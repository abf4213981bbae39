// The log search window: a text, the two match options and a range of days, searched for in
// every log file of the log folder on a worker thread while the chat goes on. Results come to
// the window in batches posted by the worker, each coloured as the chat colours its line; Enter
// or a double click opens the result's day in a log window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/logs/log_search.h"
#include "core/logviews/log_search_results.h"
#include "core/view/chat_rows.h"
#include "win/framework/anchor_layout.h"
#include "win/framework/dialog_chores.h"
#include "win/framework/dpi.h"
#include "win/framework/persistent_dialog.h"
#include "win/logs/log_search_worker.h"

namespace tarvo {
class IFileSystem;
class ILogFolder;
class IProfile;
class IStringTable;
class ILogViewer;
}  // namespace tarvo

class CLogSearchDialog : public CPersistentDialog {
 public:
  struct Services {
    tarvo::IProfile& profile;
    const tarvo::IStringTable& strings;
    const tarvo::ILineKinds& kinds;
    tarvo::ILogViewer& viewer;
    // The log settings as they are when a search starts (folder, name pattern, extension).
    std::function<tarvo::LogSettings()> logSettings;
    // What the worker reads the logs with, from its own thread. They live as long as the
    // program: a worker let go may still read after the window has gone.
    tarvo::IFileSystem& files;
    tarvo::ILogFolder& logFolder;
  };

  CLogSearchDialog(const Services& services, HWND owner);
  ~CLogSearchDialog() override;

  bool PreTranslateMessage(MSG& msg) override;
  // The search stops: its worker is stopped or let go (never waited for long) and every batch
  // it posted is freed.
  void StopSearch();

 protected:
  bool OnInitDialog() override;
  INT_PTR DialogProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(UINT id, UINT code, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  void OnFinalMessage() override;

 private:
  void StartSearch();
  void OnBatch(CLogSearchWorker::Batch* batch);
  // Takes what the batch found into the results; false once they are full.
  bool TakeFound(CLogSearchWorker::Batch& batch);
  void ShowProgress();
  void UpdateButtons();
  // The search has ended: Search is the default button again and the focus is where it works.
  void OnSearchEnded();
  // The focus to a control, as the dialog moves it (the default button follows).
  void FocusControl(HWND control);
  void OpenResult(int index);
  void ShowFolder();
  // The columns' titles and widths, from the list's size in the template.
  void SetUpColumns();
  // The window was moved to a display of another scaling.
  void OnDpiChanged(int dpi, const RECT& suggested);
  bool OnNotify(NMHDR* hdr, LRESULT* result);
  HWND List() const;

  Services m_services;
  tarvo::LogSearchQuery m_query;  // of the results shown
  tarvo::LogSearchResults m_results;
  CLogSearchWorker m_worker;
  std::wstring m_dispText;  // the text a result's cell was asked for, until the next ask
  std::string m_strUnreadable;
  static constexpr int kColumns = 3;  // day, times, line
  tarvo::win::AnchorLayout m_layout;
  tarvo::win::WindowHelp m_help;
  tarvo::win::OwnedFont m_font;  // the controls' font after a change of DPI
};
