#include "tests/support/std_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tarvo {
namespace {

class StdReadFile : public IReadFile {
 public:
  explicit StdReadFile(std::FILE* f) : m_f(f) {}
  ~StdReadFile() override { std::fclose(m_f); }
  std::size_t Read(char* buffer, std::size_t n) override { return std::fread(buffer, 1, n, m_f); }
  std::int64_t Size() const override {
    long here = std::ftell(m_f);
    if (here < 0 || std::fseek(m_f, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(m_f);
    std::fseek(m_f, here, SEEK_SET);
    return size;
  }

 private:
  std::FILE* m_f;
};

}  // namespace

// A log batch is appended with one open, one write and one close: the C library's streams
// would add a status query, a seek and a buffer of their own for a text that is already whole.
std::size_t StdFileSystem::Append(const std::string& path, std::string_view data) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // What write() took is counted as written even when the close then reports an error: sending
  // it again could put it in the file twice.
  ::close(fd);
  return data.size() - left;
}

std::unique_ptr<IReadFile> StdFileSystem::OpenRead(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  return std::make_unique<StdReadFile>(f);
}

bool StdFileSystem::Exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace tarvo
