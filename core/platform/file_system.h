// Files, as the portable code sees them: the chat log, loading a transcript, the stock sentences
// and uploads all go through these. Implemented by the Windows build (win/platform) and by the
// tests' stand-ins (tests/support).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

// A file opened for reading; bytes as they are stored.
class IReadFile {
 public:
  virtual ~IReadFile() = default;
  // Reads up to n bytes; returns how many were read, 0 at the end or on an error.
  virtual std::size_t Read(char* buffer, std::size_t n) = 0;
  // A read stopped at an error, not at the end of the file: what was read is not all of it.
  virtual bool Failed() const { return false; }
  // Size in bytes, or -1 when it cannot be told.
  virtual std::int64_t Size() const = 0;
  // Moves to byte offset from the start, so that the next read starts there. False when the file
  // cannot move there; the caller then reads from where it is.
  virtual bool Seek(std::uint64_t offset) {
    (void)offset;
    return false;
  }
};

// File access with Shift-JIS paths. The Windows build converts paths to UTF-16 itself, so the
// program does not depend on the system's ANSI code page.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Appends data at the end of the file, creating it when missing. Returns how many bytes, from
  // the start of data, reached the file: all of them on success, fewer when the file could not
  // be opened or the write stopped part way (a full disk), so that a retry sends only the rest.
  virtual std::size_t Append(const std::string& path, std::string_view data) = 0;
  // Null when the file cannot be opened.
  virtual std::unique_ptr<IReadFile> OpenRead(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
};

}  // namespace tarvo
