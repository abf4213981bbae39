// The receive path's promise: matching allocates nothing, and taking in a line allocates nothing
// beyond its row. Counted by replacing the allocation functions of the whole test binary with
// counting ones (counting only while a test asks). Not under AddressSanitizer, whose own
// allocation functions check that every block is freed as it was allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/chat/chat_recognizer.h"
#include "tests/unit/chat_doc_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef TARVO_COUNT_ALLOCATIONS
#define TARVO_COUNT_ALLOCATIONS 1
#endif

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

#if TARVO_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace tarvo {
namespace {
using testing::Sj;

// Allocations made by f.
template <typename F>
long AllocationsOf(F f) {
  g_allocations = 0;
  g_counting = true;
  f();
  g_counting = false;
  return g_allocations;
}

// Lines of every kind the formats know, with handles longer than a short string holds.
std::vector<std::string> Lines() {
  const std::string handle = Sj("とても長いハンドルの名前です");
  return {
      "(1," + handle + ")" + Sj("こんばんは"),
      "(TALK," + handle + ") hi",
      " JOB   CH  ID       HANDLE  ",
      " 123    1  ABC12345 " + handle,
      "ID        Name (handle) ",
      "DEF67890 " + handle + " (x)",
      "/page 123 " + handle,
      Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"),
      "/se ABC12345 " + handle,
      Sj("－DEF67890　のユーザーからのメッセージです－"),
      Sj("*** 入室しました *** ") + std::string(60, '-'),
      "",
  };
}

TEST(ReceiveAllocation, MatchingAllocatesNothing) {
  if (!TARVO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ASan";
  DocFixture f;
  const ChatRecognizer r(f.customFmt, f.strings);
  const std::vector<std::string> lines = Lines();
  int matched = 0;
  auto askAll = [&] {
    for (const std::string& line : lines) {
      matched += r.MatchListLine(line).has_value();
      matched += r.Classify(line) != LineKind::Other;
      for (int k = 0; k < kChatFormatCount; ++k)
        matched += r.Match(static_cast<ChatFormatIndex>(k), line).has_value();
    }
  };
  askAll();  // the upper-cased copy of a line grows to the longest line once
  EXPECT_EQ(AllocationsOf(askAll), 0);
  EXPECT_GT(matched, 0);
}

// Lists that take the calls without keeping anything.
struct CountingSink : IChatListSink {
  int calls = 0;
  void AddHandle(const std::string&) override { ++calls; }
  void AddUser(int, int, bool, const std::string&, const std::string&) override { ++calls; }
  void AddIdAndHandle(const std::string&, const std::string&) override { ++calls; }
  void UpdatePagePartner(int, const std::string&, const std::string&) override { ++calls; }
  void AddPagePartner(int, const std::string&, const std::string&) override { ++calls; }
  void UpdateSendPartner(const std::string&, const std::string&) override { ++calls; }
  void AddSendPartner(const std::string&, const std::string&) override { ++calls; }
};

// Files that take every batch and keep nothing.
struct DiscardingFiles : IFileSystem {
  std::size_t Append(const std::string&, std::string_view data) override { return data.size(); }
  std::unique_ptr<IReadFile> OpenRead(const std::string&) override { return nullptr; }
  bool Exists(const std::string&) override { return false; }
};

TEST(ReceiveAllocation, ReceivingAllocatesNothingOnceTheRowsHaveGrown) {
  if (!TARVO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ASan";
  DocFixture f;
  DiscardingFiles files;
  const DocServices services{f.profile, f.strings, f.customFmt,  f.colors,
                             f.clock,   files,     "C:\\Tarvo\\"};
  CTarvoDoc doc(services, 100);
  CountingSink sink;
  doc.Connect({.lists = &sink});
  std::string transcript;
  for (int round = 0; round < 20; ++round)
    for (const std::string& line : Lines()) transcript += line + "\r\n";
  std::string buffer;
  auto receive = [&] {
    // In blocks that end inside lines, as the terminal hands them over.
    for (std::size_t pos = 0; pos < transcript.size(); pos += 700) {
      buffer.append(transcript, pos, 700);
      doc.ReceiveText(buffer);
    }
  };
  // The first pass fills the rows, and every slot of the ring, the log's batch and the copies of
  // the fields grow to the sizes the transcript needs; from then on its rows fit the slots they
  // are copied into, so the second pass allocates nothing at all.
  receive();
  EXPECT_EQ(AllocationsOf(receive), 0);
  EXPECT_GT(sink.calls, 0);
  EXPECT_TRUE(doc.IsLogEnabled());
}

}  // namespace
}  // namespace tarvo
