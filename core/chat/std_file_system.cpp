/*
 * Provides the file service over C stdio: appending bytes, opening files for reading and checking
 * whether a file exists. OpenRead hands back a reader that owns the open handle and closes it when
 * destroyed.
 */
#include <cstdio>

#include "core/chat/doc_services.h"

namespace tarvo {
namespace {

class StdReadFile : public IReadFile {
 public:
  explicit StdReadFile(std::FILE* f) : m_f(f) {}
  ~StdReadFile() override { std::fclose(m_f); }
  std::size_t Read(char* buffer, std::size_t n) override { return std::fread(buffer, 1, n, m_f); }
  // Finds the length by seeking to the end and back, so the read position is unchanged afterwards;
  // -1 when the position cannot be read or the seek fails.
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

bool StdFileSystem::Append(const std::string& path, std::string_view data) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose flushes buffered bytes, so a failed close also fails the append.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

std::unique_ptr<IReadFile> StdFileSystem::OpenRead(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  return std::make_unique<StdReadFile>(f);
}

bool StdFileSystem::Exists(const std::string& path) {
  // Exists means openable for reading, so a file that cannot be read reports false.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace tarvo
