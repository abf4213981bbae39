// What the chat document needs from the rest of the program, as small interfaces so that the
// document runs and is tested without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/time_format.h"

namespace tarvo {

class IProfile;
class IStringTable;
class IniFile;

// The four chat lists, fed by line recognition. The lists live in the main frame; a transcript
// fills them through this interface.
class IChatListSink {
 public:
  virtual ~IChatListSink() = default;
  virtual void AddHandle(const std::string& handle) = 0;
  virtual void AddUser(int job, int channel, bool scrambled, const std::string& id,
                       const std::string& handle) = 0;
  virtual void AddIdAndHandle(const std::string& id, const std::string& handle) = 0;
  virtual void UpdatePagePartner(int job, const std::string& id, const std::string& handle) = 0;
  virtual void AddPagePartner(int job, const std::string& id, const std::string& handle) = 0;
  virtual void UpdateSendPartner(const std::string& id, const std::string& handle) = 0;
  virtual void AddSendPartner(const std::string& id, const std::string& handle) = 0;
};

// Update hints sent to the views.
enum DocHint : int {
  kHintRowAppended = 1,
  kHintFirstRowRemoved = 2,
  kHintColorsChanged = 3,
};

class IDocObserver {
 public:
  virtual ~IDocObserver() = default;
  virtual void OnDocUpdate(int hint) = 0;
};

// The platform's system colours (0x00BBGGRR) at the moment they are asked for.
class ISystemColors {
 public:
  virtual ~ISystemColors() = default;
  virtual std::uint32_t WindowText() const = 0;
  virtual std::uint32_t Window() const = 0;
  virtual std::uint32_t GrayText() const = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalTime Now() const = 0;
  // A count of milliseconds that only goes forward, whatever happens to the time of day (a
  // daylight-saving change, the user setting the clock): for measuring spans.
  virtual std::int64_t SteadyMilliseconds() const = 0;
};

// A file opened for reading; bytes as they are stored.
class IReadFile {
 public:
  virtual ~IReadFile() = default;
  // Reads up to n bytes; returns how many were read, 0 at the end or on an error.
  virtual std::size_t Read(char* buffer, std::size_t n) = 0;
  // Size in bytes, or -1 when it cannot be told.
  virtual std::int64_t Size() const = 0;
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

// Told when a batch of log text could not be written and when writing works again, so that the
// shell can show a status text.
class ILogStatus {
 public:
  virtual ~ILogStatus() = default;
  virtual void OnLogWriteFailed(const std::string& path) = 0;
  virtual void OnLogWriteRecovered(const std::string& path) = 0;
};

// The per-line upload step of the application object, run after each received line.
class IUploadStep {
 public:
  virtual ~IUploadStep() = default;
  virtual void UploadStep() = 0;
};

// Everything the document is built with. References must outlive the document.
struct DocServices {
  IProfile& profile;
  const IStringTable& strings;
  const IniFile& customFmt;  // Custom.fmt, empty when the file is missing
  const ISystemColors& colors;
  const IClock& clock;
  IFileSystem& files;
  std::string exeFolder;  // folder of the executable, ending in a path separator
};

}  // namespace tarvo
