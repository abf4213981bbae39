#include "win/app/about_dlg.h"

#include <string>
#include <vector>

#include "res/resource.h"
#include "win/framework/dialog_chores.h"
#include "win/platform/win32_file_system.h"

namespace {
// Japanese, Unicode: the block the version resource keeps its texts in.
const wchar_t kProductName[] = L"\\StringFileInfo\\041104b0\\ProductName";
const wchar_t kLegalCopyright[] = L"\\StringFileInfo\\041104b0\\LegalCopyright";
}  // namespace

CAboutDlg::CAboutDlg(HWND parent) : Dialog(IDD_ABOUTBOX, parent) {}

bool CAboutDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  ShowVersionInfo();
  return true;
}

void CAboutDlg::ShowVersionInfo() {
  // Any step that fails leaves the "?" of the template in place.
  const std::wstring path = tarvo::win::ExecutablePath();
  if (path.empty()) return;
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return;
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return;

  void* value = nullptr;
  UINT len = 0;
  if (::VerQueryValueW(block.data(), kProductName, &value, &len) && len > 0)
    ::SetDlgItemTextW(m_hWnd, IDC_ABOUT_PRODUCT, static_cast<const wchar_t*>(value));
  // Only the product version's first three parts are shown, major and minor from the high and low
  // words of dwProductVersionMS and the third from the high word of dwProductVersionLS: 0x00010002
  // and 0x00030004 give "Version 1.2.3". The length check keeps the struct from being read out of
  // a shorter value.
  if (::VerQueryValueW(block.data(), L"\\", &value, &len) && len >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    wchar_t text[64];
    wsprintfW(text, L"Version %d.%d.%d", HIWORD(info->dwProductVersionMS),
              LOWORD(info->dwProductVersionMS), HIWORD(info->dwProductVersionLS));
    ::SetDlgItemTextW(m_hWnd, IDC_ABOUT_VERSION, text);
  }
  if (::VerQueryValueW(block.data(), kLegalCopyright, &value, &len) && len > 0)
    ::SetDlgItemTextW(m_hWnd, IDC_ABOUT_COPYRIGHT, static_cast<const wchar_t*>(value));
}

bool CAboutDlg::OnCommand(UINT id, UINT code, HWND) {
  if (id == ID_HELP && code == BN_CLICKED) {
    // About the whole program: the pages from their start.
    tarvo::win::ShowHelpFor(m_hWnd, "");
    return true;
  }
  // Any other command is answered false, leaving it to the caller.
  return false;
}
