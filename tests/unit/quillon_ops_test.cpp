#include "core/lists/quillon_ops.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

PersonalRecord Full() {
  PersonalRecord r;
  r.id = "ABC12345";
  r.handle = Sj("さくら");
  for (int i = 0; i < kRecordMemoCount; ++i) r.memo[i] = "memo" + std::to_string(i + 1);
  r.registDate = "1998/12/01";
  r.updateDate = "1998/12/31";
  r.updateCount = 7;
  return r;
}

TEST(QuillonOps, EachOperationSendsItsBlock) {
  const PersonalRecord r = Full();
  struct Case {
    QuillonOp op;
    std::size_t size;
    bool id, handle, readsRecord;
  } cases[] = {
      {QuillonOp::kGetFieldCaptions, kPersonalRecordSize, false, false, true},
      {QuillonOp::kRegisterRecord, kPersonalRecordSize, true, true, false},
      {QuillonOp::kUpdateRecord, kPersonalRecordSize, true, true, false},
      {QuillonOp::kLookupRecord, kPersonalRecordSize, true, false, true},
      {QuillonOp::kIsRegistered, 9, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    const std::string block = QuillonRequest(c.op, r);
    ASSERT_EQ(block.size(), c.size);
    EXPECT_EQ(RuleOf(c.op).readsRecord, c.readsRecord);
    EXPECT_EQ(block.compare(0, 9, std::string("ABC12345", 9)) == 0, c.id);
    if (c.size < kPersonalRecordSize) continue;
    EXPECT_EQ(block.compare(256, 7, Sj("さくら") + '\0') == 0, c.handle);
    // What the sender does not fill goes zeroed, whatever the record held.
    EXPECT_EQ(block.find_first_not_of('\0', 2048), std::string::npos);
  }
  // An ID is sent up to a zero byte within it, with exactly one terminating zero.
  PersonalRecord odd;
  odd.id = std::string("AB\0C", 4);
  EXPECT_EQ(QuillonRequest(QuillonOp::kIsRegistered, odd), std::string("AB\0", 3));
  EXPECT_EQ(QuillonRequest(QuillonOp::kIsRegistered, {}), std::string(1, '\0'));
}

TEST(QuillonOps, OnlyKnownOperationsHaveRules) {
  for (int code : {1, 10, 13, 14, 15}) EXPECT_NE(FindQuillonOp(code), nullptr) << code;
  for (int code : {0, 2, 11, 12, 20, 21, 22, -1}) EXPECT_EQ(FindQuillonOp(code), nullptr) << code;
}

TEST(QuillonOps, AnAnswerCountsOnlyWhenGivenInTime) {
  EXPECT_EQ(QuillonResult(QuillonStep::kAnswered, 5), 5);
  EXPECT_EQ(QuillonResult(QuillonStep::kAnswered, 0), 0);
  for (QuillonStep s : {QuillonStep::kNotRunning, QuillonStep::kNoBlock, QuillonStep::kTimedOut})
    EXPECT_EQ(QuillonResult(s, 1), 0);
}

TEST(QuillonOps, ARecordIsReadBackOnlyFromAnAnswerThatHasOne) {
  auto whole = PackWholePersonalRecord(Full());
  EXPECT_EQ(QuillonReply(QuillonOp::kLookupRecord, 1, whole.data(), whole.size()), Full());
  EXPECT_EQ(QuillonReply(QuillonOp::kLookupRecord, -3, whole.data(), whole.size()), Full());
  EXPECT_FALSE(QuillonReply(QuillonOp::kLookupRecord, 0, whole.data(), whole.size()));
  EXPECT_FALSE(QuillonReply(QuillonOp::kIsRegistered, 1, whole.data(), whole.size()));
  EXPECT_FALSE(QuillonReply(QuillonOp::kRegisterRecord, 1, whole.data(), whole.size()));
  EXPECT_TRUE(QuillonReply(QuillonOp::kGetFieldCaptions, 1, whole.data(), whole.size()));
  EXPECT_FALSE(QuillonReply(QuillonOp::kGetFieldCaptions, 1, nullptr, 0));
}

TEST(QuillonOps, ADamagedAnswerIsReadWithinItsSlotsAndTheBlock) {
  // Every slot filled to the brim, each ending in the lead byte of a character whose trail byte
  // would be the next slot's first byte; the bytes after the record are not zero either.
  std::string page(4096, 'x');
  for (std::size_t end : {256u, 512u, 768u, 1024u, 1280u, 1536u, 1792u, 2048u, 2080u, 2112u})
    page[end - 1] = '\x82';
  const auto r = QuillonReply(QuillonOp::kLookupRecord, 1, page.data(), page.size());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, std::string(255, 'x'));
  EXPECT_EQ(r->memo[5], std::string(255, 'x'));
  EXPECT_EQ(r->updateDate, std::string(31, 'x'));
  EXPECT_EQ(r->updateCount, 0x78787878);
  // A whole character at the end of a slot stays.
  std::string kept(kPersonalRecordSize, '\0');
  std::memset(kept.data() + 256, 'h', 254);
  kept.replace(510, 2, Sj("あ"));
  EXPECT_EQ(QuillonReply(QuillonOp::kLookupRecord, 1, kept.data(), kept.size())->handle,
            std::string(254, 'h') + Sj("あ"));

  // A block shorter than the record: nothing beyond its end is read (the sanitizers watch).
  const std::string cut = std::string("ABC12345") + std::string(248, '\0') + "han";
  const auto shortRecord = QuillonReply(QuillonOp::kLookupRecord, 1, cut.data(), cut.size());
  ASSERT_TRUE(shortRecord);
  EXPECT_EQ(shortRecord->id, "ABC12345");
  EXPECT_EQ(shortRecord->handle, "han");
  EXPECT_TRUE(shortRecord->memo[0].empty());
}

TEST(QuillonOps, AnUnansweredWindowIsSkippedForAWhile) {
  QuillonHangGuard guard(10000);
  EXPECT_FALSE(guard.Blocked(0x100, 0));
  guard.OnTimedOut(0x100, 0xFFFFF000u);  // the tick count wraps during the pause
  EXPECT_TRUE(guard.Blocked(0x100, 0xFFFFF000u));
  EXPECT_TRUE(guard.Blocked(0x100, 5000));
  EXPECT_FALSE(guard.Blocked(0x200, 5000)) << "a new picker window is asked at once";
  EXPECT_FALSE(guard.Blocked(0x100, 0xFFFFF000u + 10000));
  guard.OnTimedOut(0x100, 100);
  guard.OnAnswered(0x200);
  EXPECT_TRUE(guard.Blocked(0x100, 200));
  guard.OnAnswered(0x100);
  EXPECT_FALSE(guard.Blocked(0x100, 200));
}

}  // namespace
}  // namespace tarvo
