#include "win/upload/uploader.h"

#include "core/input/paste.h"
#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/dialog.h"
#include "win/framework/text_convert.h"

namespace {
// The recent-file list: four entries, each shown in at most 30 bytes.
constexpr std::size_t kRecentFileCount = 4;
constexpr std::size_t kRecentFileShown = 30;
const char kRecentFileSection[] = "Recent File List";
}  // namespace

CUploader::CUploader(const Services& services)
    : m_profile(services.profile),
      m_recentFiles(ID_FILE_MRU_FIRST, kRecentFileCount, kRecentFileSection, kRecentFileShown),
      m_dialogServices{services.files, services.strings, services.sender, m_recentFiles},
      m_commands{
          {ID_FILE_UPLOAD, [this] { OnUpload(); }, [this] { return !IsUploading(); }},
          // Choosing an entry uploads its file. The placeholder of an empty list shares the
          // first entry's id and stays greyed.
          tarvo::win::CommandRow::Range(
              ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
              [this](UINT id) {
                if (int index = m_recentFiles.IndexOf(id); index >= 0) OpenRecentFile(index);
              },
              [this](UINT id) {
                const int index = m_recentFiles.IndexOf(id);
                return index >= 0 && static_cast<std::size_t>(index) < m_recentFiles.Size();
              }),
      } {
  m_recentFiles.Load(services.profile);
}

bool CUploader::UploadFile(const std::string& path) {
  // One upload at a time: the dialog is modal, but a file dropped from another program could
  // still arrive while one runs.
  if (m_pDialog) return false;
  CUploadDialog dialog(m_hOwner, m_dialogServices, path);
  return RunDialog(dialog);
}

void CUploader::UploadLines(const std::vector<std::string>& lines) {
  if (m_pDialog || lines.empty()) return;
  CUploadDialog dialog(
      m_hOwner, m_dialogServices,
      tarvo::UploadTransfer::FromText(m_dialogServices.files, m_dialogServices.strings,
                                      tarvo::PastedLinesAsUpload(lines)),
      lines.size());
  RunDialog(dialog);
}

bool CUploader::RunDialog(CUploadDialog& dialog) {
  m_pDialog = &dialog;
  const INT_PTR result = dialog.DoModal();
  m_pDialog = nullptr;
  return result == IDOK;
}

void CUploader::UploadStep() {
  if (m_pDialog) m_pDialog->OnLineReceived();
}

void CUploader::SaveSettings() { m_recentFiles.Save(m_profile); }

void CUploader::OpenRecentFile(int index) {
  std::string path = m_recentFiles.Path(static_cast<std::size_t>(index));
  if (path.empty()) return;
  // Opening a file chosen from the list means uploading it; a file that cannot be uploaded
  // leaves the list.
  if (!UploadFile(path)) m_recentFiles.Remove(static_cast<std::size_t>(index));
}

void CUploader::OnDropFiles(HDROP drop) {
  if (m_hOwner) ::SetForegroundWindow(m_hOwner);
  UINT n = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    UINT len = ::DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(len + 1, L'\0');
    ::DragQueryFileW(drop, i, path.data(), len + 1);
    path.resize(len);
    UploadFile(tarvo::win::ToSjis(path));
  }
  ::DragFinish(drop);
}

void CUploader::OnUpload() {
  const std::string filter =
      tarvo::UploadFileFilter(m_dialogServices.strings.Load(IDR_MAINFRAME),
                              m_dialogServices.strings.Load(IDS_ALL_FILES_FILTER));
  const std::wstring wideFilter = tarvo::win::ToWide(filter);
  const std::wstring title = tarvo::win::ToWide(m_dialogServices.strings.Load(IDS_UPLOAD_TITLE));
  if (const auto file = tarvo::win::AskOpenFile(m_hOwner, wideFilter, L"txt", title))
    UploadFile(*file);
}
