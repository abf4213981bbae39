// In-memory stand-ins for the platform's services (core/platform), for tests, fuzzers and
// benchmarks.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/system_colors.h"

namespace tarvo {

// A file held in memory, for reading a buffer through the same rules as a file.
class MemoryReadFile : public IReadFile {
 public:
  explicit MemoryReadFile(std::string data) : m_data(std::move(data)) {}
  std::size_t Read(char* buffer, std::size_t n) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(m_data.size()); }
  bool Seek(std::uint64_t offset) override {
    if (offset > m_data.size()) return false;
    m_pos = static_cast<std::size_t>(offset);
    return true;
  }

 private:
  std::string m_data;
  std::size_t m_pos = 0;
};

// Files as byte strings. A path can be made to fail, as a missing folder or a full disk would.
class MemoryFileSystem : public IFileSystem {
 public:
  std::size_t Append(const std::string& path, std::string_view data) override;
  std::unique_ptr<IReadFile> OpenRead(const std::string& path) override;
  bool Exists(const std::string& path) override { return m_files.count(path) != 0; }

  void SetFailing(bool failing) { m_failAll = failing; }
  // Like a disk with `bytes` free: an append writes what fits and reports how much that was.
  void SetSpaceLeft(std::size_t bytes) { m_spaceLeft = bytes; }
  std::map<std::string, std::string>& Files() { return m_files; }
  int AppendCalls() const { return m_appendCalls; }

 private:
  std::map<std::string, std::string> m_files;
  bool m_failAll = false;
  std::size_t m_spaceLeft = static_cast<std::size_t>(-1);
  int m_appendCalls = 0;
};

class FixedClock : public IClock {
 public:
  LocalTime Now() const override { return m_now; }
  std::int64_t SteadyMilliseconds() const override { return m_steadyMs; }
  void Set(const LocalTime& t) { m_now = t; }
  void SetSteady(std::int64_t ms) { m_steadyMs = ms; }

 private:
  LocalTime m_now;
  std::int64_t m_steadyMs = 0;
};

class FixedSystemColors : public ISystemColors {
 public:
  FixedSystemColors(std::uint32_t windowText, std::uint32_t window, std::uint32_t grayText)
      : m_windowText(windowText), m_window(window), m_grayText(grayText) {}
  std::uint32_t WindowText() const override { return m_windowText; }
  std::uint32_t Window() const override { return m_window; }
  std::uint32_t GrayText() const override { return m_grayText; }

 private:
  std::uint32_t m_windowText, m_window, m_grayText;
};

}  // namespace tarvo
