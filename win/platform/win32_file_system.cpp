#include "win/platform/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "win/framework/text_convert.h"

namespace tarvo::win {
namespace {

// In the test build only: what a read of this file meets (see below).
bool SimulatedReadFault(HANDLE file, const std::wstring& path, std::size_t* n);

class Win32ReadFile : public IReadFile {
 public:
  Win32ReadFile(HANDLE file, std::wstring path) : m_hFile(file), m_strPath(std::move(path)) {}
  ~Win32ReadFile() override { CloseHandle(m_hFile); }
  Win32ReadFile(const Win32ReadFile&) = delete;
  Win32ReadFile& operator=(const Win32ReadFile&) = delete;

  std::size_t Read(char* buffer, std::size_t n) override {
    // A file read with a hole in it is not read: nothing more comes after an error.
    if (m_bFailed) return 0;
    if (SimulatedReadFault(m_hFile, m_strPath, &n)) {
      m_bFailed = true;
      return 0;
    }
    std::size_t total = 0;
    // ReadFile takes a 32-bit count; a larger request is served in pieces.
    while (total < n) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - total, 0x40000000u));
      DWORD got = 0;
      if (!ReadFile(m_hFile, buffer + total, want, &got, nullptr)) {
        m_bFailed = true;
        break;
      }
      if (got == 0) break;
      total += got;
      if (got < want) break;
    }
    return total;
  }
  bool Failed() const override { return m_bFailed; }

  std::int64_t Size() const override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) return -1;
    return size.QuadPart;
  }

  bool Seek(std::uint64_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(m_hFile, to, nullptr, FILE_BEGIN) != 0;
  }

 private:
  HANDLE m_hFile;
  std::wstring m_strPath;
  bool m_bFailed = false;
};

#ifdef TARVO_DISK_FULL_SWITCH
// Only in the test build of the program, never in the one shipped: a full disk on demand for the
// fault tests. While the file named by the environment variable TARVO_FAULT_DISK_FULL exists, an
// append writes at most the number of bytes that file holds (as text; 0 when empty) and then
// stops as the platform's full disk stops it. The variable is read once.
bool SimulatedDiskFull(std::size_t* room) {
  static const std::wstring flag = [] {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"TARVO_FAULT_DISK_FULL", buffer, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::wstring() : std::wstring(buffer, n);
  }();
  if (flag.empty()) return false;
  HANDLE f = CreateFileW(flag.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  char text[32]{};
  DWORD got = 0;
  ReadFile(f, text, sizeof text - 1, &got, nullptr);
  CloseHandle(f);
  const std::size_t free = std::strtoul(text, nullptr, 10);
  if (free >= *room) return false;
  *room = free;
  return true;
}

// And reads that meet a drive that does not answer, or a file that cannot be read past a byte.
// While the file named by TARVO_FAULT_READS exists, its text says what a read meets: "stall"
// waits for as long as the file is there; "fail N name" fails a read of a file called `name`
// (its last part, without the folder) once it reaches byte N, and gives what comes before it.
bool SimulatedReadFault(HANDLE file, const std::wstring& path, std::size_t* n) {
  static const std::wstring flag = [] {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TARVO_FAULT_READS", buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(buffer, length);
  }();
  if (flag.empty()) return false;
  auto read = [] {
    HANDLE f = CreateFileW(flag.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::optional<std::string>();
    char text[MAX_PATH]{};
    DWORD got = 0;
    ReadFile(f, text, sizeof text - 1, &got, nullptr);
    CloseHandle(f);
    return std::optional<std::string>(std::string(text, got));
  };
  std::optional<std::string> text = read();
  while (text && text->rfind("stall", 0) == 0) {
    Sleep(20);
    text = read();
  }
  if (!text || text->rfind("fail ", 0) != 0) return false;
  char* end = nullptr;
  const unsigned long long failAt = std::strtoull(text->c_str() + 5, &end, 10);
  std::string name(end);
  while (!name.empty() && (name.front() == ' ')) name.erase(0, 1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n'))
    name.pop_back();
  const std::size_t slash = path.find_last_of(L"\\/");
  if (ToSjis(slash == std::wstring::npos ? path : path.substr(slash + 1)) != name) return false;
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(file, zero, &at, FILE_CURRENT)) return false;
  const auto pos = static_cast<unsigned long long>(at.QuadPart);
  if (pos >= failAt) return true;
  *n = static_cast<std::size_t>(std::min<unsigned long long>(*n, failAt - pos));
  return false;
}
#else
bool SimulatedDiskFull(std::size_t*) { return false; }
bool SimulatedReadFault(HANDLE, const std::wstring&, std::size_t*) { return false; }
#endif

}  // namespace

std::size_t Win32FileSystem::Append(const std::string& path, std::string_view data) {
  const std::wstring name = ToWide(path);
  std::size_t room = data.size();
  const bool full = SimulatedDiskFull(&room);
  // Others may read the file (a log being watched) while it is written.
  HANDLE file = CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  bool ok = true;
  // Append access alone already writes at the end; moving there too keeps that true on file
  // systems that do not honour it.
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file, zero, nullptr, FILE_END)) ok = false;
  std::size_t done = 0;
  while (ok && done < room) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room - done, 0x40000000u));
    DWORD written = 0;
    if (!WriteFile(file, data.data() + done, want, &written, nullptr) || written == 0) {
      ok = false;
      break;
    }
    done += written;
  }
  // What WriteFile took counts as written even if the close then fails: writing it again could
  // put it in the file twice.
  CloseHandle(file);
  if (full && done == room) SetLastError(ERROR_DISK_FULL);
  return done;
}

std::unique_ptr<IReadFile> Win32FileSystem::OpenRead(const std::string& path) {
  const std::wstring name = ToWide(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32ReadFile>(file, name);
}

bool Win32FileSystem::Exists(const std::string& path) {
  if (path.empty()) return false;
  const std::wstring name = ToWide(path);
  return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> Win32LogFolder::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = ToWide(folder) + L"*";
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(ToSjis(found.cFileName));
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

std::wstring ExecutablePath() {
  // Grown until the whole path fits: a program in a deep folder must still find its files.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring ExecutableFolder() {
  std::wstring exe = ExecutablePath();
  size_t slash = exe.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash + 1);
}

}  // namespace tarvo::win
