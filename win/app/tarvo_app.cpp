#include "win/app/tarvo_app.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "core/chat/tarvo_doc.h"
#include "core/shell/single_instance.h"
#include "res/resource.h"
#include "win/app/about_dlg.h"
#include "win/app/main_frame.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"
#include "win/platform/registry_profile.h"
#include "win/platform/resource_string_table.h"

namespace {
const wchar_t kFrameClass[] = L"TarvoFrameClass";

// Held by the running instance, for this desktop session.
const wchar_t kInstanceMutex[] = L"Local\\Tarvo95.Instance";

// The full name of a file named relative to the current folder; empty when it has none.
std::wstring FullPath(const std::wstring& file) {
  DWORD n = ::GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(file.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n == 0 || n >= full.size()) return {};
  full.resize(n);
  return full;
}

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(tarvo::IFileSystem& files, const std::string& path) {
  const std::unique_ptr<tarvo::IReadFile> file = files.OpenRead(path);
  if (!file) return {};
  std::string bytes;
  char buf[65536];
  while (const std::size_t got = file->Read(buf, sizeof(buf))) bytes.append(buf, got);
  return bytes;
}
}  // namespace

CTarvoApp::CTarvoApp()
    : m_commands{
          {ID_APP_ABOUT, [this] { OnAbout(); }},
      } {}

CTarvoApp::~CTarvoApp() = default;

bool CTarvoApp::RegisterFrameClass() {
  HINSTANCE inst = Instance();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = &tarvo::win::Window::Thunk;
  wc.hInstance = inst;
  wc.hIcon = ::LoadIconW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME));
  wc.hIconSm = static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON),
                                               ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1);
  wc.lpszClassName = kFrameClass;
  return ::RegisterClassExW(&wc) != 0;
}

void CTarvoApp::ReadCustomFormat() {
  m_strExeFolder = tarvo::win::ExecutableFolder();
  m_strExeFolderSjis = tarvo::win::ToSjis(m_strExeFolder);
  // Missing or unreadable, the file is empty and every format takes its built-in default.
  m_customFmt = tarvo::IniFile::Parse(ReadWholeFile(m_files, m_strExeFolderSjis + "Custom.fmt"));
}

bool CTarvoApp::BecomeTheOnlyInstance() {
  HWND first = ::FindWindowW(kFrameClass, nullptr);
  // The mutex closes the gap between a first start's check and its window appearing, in which
  // two quick starts would otherwise both run; one that is closing still holds it for a moment.
  if (!first) {
    m_hInstanceMutex = ::CreateMutexW(nullptr, FALSE, kInstanceMutex);
    if (!m_hInstanceMutex) return true;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
      const DWORD w = ::WaitForSingleObject(m_hInstanceMutex, 50);
      first = ::FindWindowW(kFrameClass, nullptr);
      const tarvo::SecondStartStep step =
          tarvo::NextSecondStartStep(w == WAIT_OBJECT_0 || w == WAIT_ABANDONED, first != nullptr,
                                     static_cast<std::int64_t>(::GetTickCount64() - start));
      if (step == tarvo::SecondStartStep::BecomeTheInstance) return true;
      if (step == tarvo::SecondStartStep::KeepWaiting) continue;
      ::CloseHandle(m_hInstanceMutex);
      m_hInstanceMutex = nullptr;
      if (step == tarvo::SecondStartStep::GiveUp) {
        // The first start holds on without a window: this one ends, and says why.
        // The string table is not set up yet: read the program's own directly.
        const tarvo::win::ResourceStringTable strings(Instance());
        ::MessageBoxW(nullptr, tarvo::win::ToWide(strings.Load(IDS_FIRST_START_NO_WINDOW)).c_str(),
                      tarvo::win::ToWide(strings.Load(IDS_APP_TITLE)).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return false;
      }
      break;
    }
  }
  if (first) ::SetForegroundWindow(::GetLastActivePopup(first));
  return false;
}

bool CTarvoApp::InitInstance() {
  // A second start only brings the first one's window, or the dialog open in it, to the front.
  if (!BecomeTheOnlyInstance()) return false;
  m_bClassRegistered = RegisterFrameClass();
  ReadCustomFormat();

  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);

  SetStrings(std::make_unique<tarvo::win::ResourceStringTable>(Instance()));
  SetProfile(std::make_unique<tarvo::win::RegistryProfile>(LoadString(IDS_REGISTRY_KEY),
                                                           LoadString(IDS_APP_TITLE)));

  m_pServices.reset(new tarvo::DocServices{Profile(), Strings(), m_customFmt, m_colors, m_clock,
                                           m_files, m_strExeFolderSjis});
  m_pDoc = std::make_unique<tarvo::CTarvoDoc>(*m_pServices);
  // The frame object comes before the command line's file: it holds the lists that the file's
  // lines feed. Its window follows once the file is in.
  m_pFrame = std::make_unique<CMainFrame>(
      FrameServices{Profile(), Strings(), m_customFmt, m_inputMethod, *this, m_files, m_logFolder,
                    m_colors, m_clock, m_strExeFolderSjis},
      *m_pDoc);
  m_pFrame->AddPart(*this);
  // Where the chat stood a moment ago, before anything is received; a file named on the command
  // line takes its place.
  m_pDoc->ShowBacklog();
  if (!ProcessCommandLine()) return false;

  if (!m_pFrame->LoadFrame(IDR_MAINFRAME, kFrameClass,
                           tarvo::win::ToWide(LoadString(IDS_APP_TITLE)))) {
    m_pFrame.reset();
    return false;
  }
  SetMainWindow(m_pFrame.get());
  m_pFrame->SetQuitOnDestroy(true);
  m_pFrame->ActivateFrame(ShowCmd());
  return true;
}

bool CTarvoApp::ProcessCommandLine() {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv) return true;
  std::wstring file;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == L'/' || argv[i][0] == L'-') continue;  // switches are not files
    file = argv[i];
    break;
  }
  ::LocalFree(argv);
  if (file.empty()) return true;
  // The file's lines go into the chat and feed the lists as if received; nothing is logged.
  std::string path = tarvo::win::ToSjis(file);
  if (m_pDoc->LoadFile(path)) {
    // A file opened as a document enters the recent-file list under its full name.
    std::wstring full = FullPath(file);
    m_pFrame->Uploader().RememberFile(full.empty() ? path : tarvo::win::ToSjis(full));
    return true;
  }
  // The program ends, so say why; the file's name alone when the table has no text for it.
  std::string text = LoadString(IDS_FAILED_TO_OPEN_DOCUMENT);
  if (text.empty()) text = "%1";
  std::wstring caption = tarvo::win::ToWide(LoadString(IDS_APP_TITLE));
  ::MessageBoxW(nullptr, tarvo::win::ToWide(tarvo::win::ReplaceArg1(text, path)).c_str(),
                caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

int CTarvoApp::ExitInstance() {
  // The loop ended with the window still there: its end writes everything, as a close does.
  if (m_pFrame && m_pFrame->Hwnd()) ::DestroyWindow(m_pFrame->Hwnd());
  SetMainWindow(nullptr);
  m_pFrame.reset();
  m_pDoc.reset();
  if (m_bClassRegistered) ::UnregisterClassW(kFrameClass, Instance());
  if (m_hInstanceMutex) {
    ::ReleaseMutex(m_hInstanceMutex);
    ::CloseHandle(m_hInstanceMutex);
    m_hInstanceMutex = nullptr;
  }
  return Application::ExitInstance();
}

void CTarvoApp::OnAbout() {
  CAboutDlg dlg(m_pFrame ? m_pFrame->Hwnd() : nullptr);
  dlg.DoModal();
}

namespace {
// Opens the pages at a section. The section is part of the page's address, after '#'; a file
// path with it appended names no file, so the address goes to the program that opens web
// pages, as the system's command for them says. False when there is no such command.
bool OpenHelpAt(const std::wstring& path, std::string_view section) {
  wchar_t url[2048];
  DWORD urlSize = static_cast<DWORD>(std::size(url));
  if (FAILED(::UrlCreateFromPathW(path.c_str(), url, &urlSize, 0))) return false;
  const std::wstring address = std::wstring(url) + L"#" + tarvo::win::ToWide(std::string(section));
  wchar_t command[2048];
  DWORD commandSize = static_cast<DWORD>(std::size(command));
  if (FAILED(::AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, L".html", L"open", command,
                                 &commandSize)))
    return false;
  wchar_t expanded[4096];
  if (::ExpandEnvironmentStringsW(command, expanded, static_cast<DWORD>(std::size(expanded))) == 0)
    return false;
  // The page goes where the command names it, or after the command when it names no place.
  std::wstring line = expanded;
  bool placed = false;
  for (const wchar_t* mark : {L"%1", L"%L", L"%l"}) {
    for (std::size_t at = line.find(mark); at != std::wstring::npos; at = line.find(mark, at)) {
      line.replace(at, 2, address);
      at += address.size();
      placed = true;
    }
  }
  if (!placed) line += L" \"" + address + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
    return false;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}
}  // namespace

void CTarvoApp::ShowHelp(std::string_view section) {
  std::wstring path = m_strExeFolder + L"help\\index.html";
  HWND owner = m_pFrame ? m_pFrame->Hwnd() : nullptr;
  if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Pressing Help and seeing nothing would leave the user guessing; say what is missing.
    std::wstring caption = tarvo::win::ToWide(LoadString(IDS_APP_TITLE));
    std::wstring text = tarvo::win::ToWide(
        tarvo::win::ReplaceArg1(LoadString(IDS_HELP_NOT_FOUND), tarvo::win::ToSjis(path)));
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!section.empty() && OpenHelpAt(path, section)) return;
  // The pages from their start, also when no program for web pages is named for the section.
  ::ShellExecuteW(owner, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
