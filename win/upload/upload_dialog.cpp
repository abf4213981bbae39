/*
 * Runs an upload of a file, or of pasted lines held in memory, one line at a time while a progress
 * bar follows it. The transfer is opened when the dialog starts, and each line is then driven by a
 * posted WM_UPLOAD_NEXTLINE that DialogProc turns into OnNextLine. OnLineReceived posts the next
 * one when the transfer says another line may go.
 */
#include "win/upload/upload_dialog.h"

#include <commctrl.h>

#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/messages.h"
#include "win/framework/recent_files.h"
#include "win/framework/text_convert.h"

CUploadDialog::CUploadDialog(HWND parent, const Services& services, std::string path)
    : Dialog(IDD_UPLOAD, parent),
      m_services(services),
      m_transfer(services.files, services.strings, std::move(path)) {}

CUploadDialog::CUploadDialog(HWND parent, const Services& services, tarvo::UploadTransfer transfer,
                             std::size_t lineCount)
    : Dialog(IDD_UPLOAD, parent),
      m_services(services),
      m_transfer(std::move(transfer)),
      m_nPastedLines(lineCount) {}

bool CUploadDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  if (m_transfer.FromMemory()) {
    SetItemText(IDC_UPLOAD_FILE,
                tarvo::FormatMessage1(m_services.strings.Load(IDS_PASTE_UPLOAD_CAPTION),
                                      std::to_string(m_nPastedLines)));
  } else {
    SetItemText(IDC_UPLOAD_FILE,
                tarvo::FormatUploadCaption(ItemText(IDC_UPLOAD_FILE), m_transfer.Path()));
  }
  tarvo::UploadTransfer::OpenOutcome opened = m_transfer.Open();
  // A failed open ends the dialog with IDCANCEL before any line is sent or any recent file is
  // added.
  if (!opened.opened) {
    // The dialog is not shown yet: the message belongs to the window the upload came from.
    const std::wstring text = tarvo::win::ToWide(opened.message);
    const std::wstring caption = tarvo::win::ToWide(m_services.strings.Load(IDS_APP_TITLE));
    ::MessageBoxW(m_hParent, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return true;
  }
  ShowProgress();
  // Pasted text has no path, so only a file upload joins the recent files.
  if (!m_transfer.FromMemory()) m_services.recentFiles.Add(m_transfer.Path());
  ::PostMessageW(m_hWnd, tarvo::win::WM_UPLOAD_NEXTLINE, 0, 0);
  return true;
}

void CUploadDialog::OnLineReceived() {
  // No message is posted while the dialog has no window.
  if (m_hWnd && m_transfer.OnLineReceived())
    ::PostMessageW(m_hWnd, tarvo::win::WM_UPLOAD_NEXTLINE, 0, 0);
}

void CUploadDialog::OnNextLine() {
  std::optional<std::string> line = m_transfer.NextLine();
  // Only an ended transfer closes the dialog here; otherwise nothing is posted until
  // OnLineReceived asks for the next line.
  if (!line) {
    if (m_transfer.State() == tarvo::UploadState::kEnded) EndDialog(IDOK);
    return;
  }
  const bool delivered = m_services.sender.SendText(*line);
  // A refused line goes back to the transfer and the status asks for a resend; a delivered line
  // clears that text.
  if (!delivered) m_transfer.Undelivered(std::move(*line));
  SetItemText(IDC_UPLOAD_STATUS,
              delivered ? std::string() : m_services.strings.Load(IDS_UPLOAD_RESEND));
  ShowProgress();
}

void CUploadDialog::ShowProgress() {
  const tarvo::UploadProgress& p = m_transfer.Progress();
  HWND bar = Item(IDC_UPLOAD_PROGRESS);
  ::SendMessageW(bar, PBM_SETRANGE32, 0, p.BarRange());
  ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(p.BarPosition()), 0);
}

void CUploadDialog::OnOK() {
  // Enter goes to the default button, which is Cancel; a stray IDOK does nothing.
}

void CUploadDialog::OnCancel() {
  m_transfer.Cancel();
  // A cancel ends with IDOK, as a finished upload does, once the transfer is told to stop.
  EndDialog(IDOK);
}

INT_PTR CUploadDialog::DialogProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == tarvo::win::WM_UPLOAD_NEXTLINE) {
    OnNextLine();
    return TRUE;
  }
  return Dialog::DialogProc(msg, wp, lp);
}
