// Files of the Windows build: the file system, the log folder's listing and where the program
// itself lies. Paths are Shift-JIS inside the program; they are converted to UTF-16 and opened
// with the W functions, so names outside the system's ANSI code page work.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/platform/log_folder.h"

namespace tarvo::win {

// Safe on any thread: it keeps nothing between calls.
class Win32FileSystem : public IFileSystem {
 public:
  std::size_t Append(const std::string& path, std::string_view data) override;
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override;
  // True for anything that exists under the name, a folder included (a folder then fails to
  // open, which callers report as a failed open).
  bool Exists(const std::string& path) override;
};

// The files of a log folder; safe on any thread.
class Win32LogFolder : public ILogFolder {
 public:
  std::vector<std::string> ListFiles(const std::string& folder) override;
};

// The full name of the running program, and its folder with a closing backslash; empty when the
// system cannot say.
std::wstring ExecutablePath();
std::wstring ExecutableFolder();

}  // namespace tarvo::win
