#include "win/upload/uploader.h"

#include <commdlg.h>

#include <cwchar>

#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

CUploader::CUploader(const CUploadDialog::Services& services)
    : m_services(services),
      m_commands{
          {ID_FILE_UPLOAD, [this] { OnUpload(); }, [this] { return !IsUploading(); }},
      } {}

bool CUploader::UploadFile(const std::string& path) {
  // One upload at a time: the dialog is modal, but a file dropped from another program could
  // still arrive while one runs.
  if (m_pDialog) return false;
  CUploadDialog dialog(m_hOwner, m_services, path);
  m_pDialog = &dialog;
  const INT_PTR result = dialog.DoModal();
  m_pDialog = nullptr;
  return result == IDOK;
}

void CUploader::UploadStep() {
  if (m_pDialog) m_pDialog->OnLineReceived();
}

void CUploader::OnUpload() {
  const std::string filter = tarvo::UploadFileFilter(m_services.strings.Load(IDR_MAINFRAME),
                                                     m_services.strings.Load(IDS_ALL_FILES_FILTER));
  const std::wstring wideFilter = tarvo::win::ToWide(filter);
  const std::wstring title = tarvo::win::ToWide(m_services.strings.Load(IDS_UPLOAD_TITLE));
  // Long enough for any path the file system allows.
  std::wstring file(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = m_hOwner;
  ofn.lpstrFilter = wideFilter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = L"txt";
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&ofn)) return;
  file.resize(std::wcslen(file.c_str()));
  UploadFile(tarvo::win::ToSjis(file));
}
