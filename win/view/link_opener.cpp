#include "win/view/link_opener.h"

#include <objbase.h>
#include <shellapi.h>

#include <system_error>
#include <thread>

#include "win/framework/text_convert.h"

namespace {

DWORD OpenAddress(const std::wstring& address) {
  // Some handlers are reached through COM; the shell expects a single-threaded apartment.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // The shell's own error boxes would come from this thread, owned by nobody: the window
  // tells the user instead.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = address.c_str();  // the address alone, never a command line
  info.nShow = SW_SHOWNORMAL;
  DWORD error = 0;
  if (!::ShellExecuteExW(&info)) {
    error = ::GetLastError();
    if (error == 0) error = ERROR_NO_ASSOCIATION;
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return error;
}

}  // namespace

bool OpenLinkInBackground(const std::string& address, HWND notify, UINT message, LPARAM tag) {
  std::wstring wide = tarvo::win::ToWide(address);
  try {
    std::thread([wide = std::move(wide), notify, message, tag] {
      const DWORD error = OpenAddress(wide);
      ::PostMessageW(notify, message, static_cast<WPARAM>(error), tag);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}
