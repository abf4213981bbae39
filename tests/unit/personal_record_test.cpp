/*
 * Checks the block that carries a personal record: 256-byte text slots for the ID, the handle and
 * six memos, two 32-byte dates at 2048 and 2080, and a little-endian count at 2112.
 * PackWholePersonalRecord fills every slot, PackPersonalRecord zeroes everything from 2048, and
 * UnpackPersonalRecord stops each text at its zero or its slot's end.
 */
#include "core/lists/personal_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

// Half-width katakana are one Shift-JIS byte each, so the handle is five bytes; the count is
// negative to exercise the signed encoding.
PersonalRecord Sample() {
  PersonalRecord r;
  r.id = "ABC12345";
  r.handle = Sj("ﾊﾝﾄﾞﾙ");
  for (int i = 0; i < kRecordMemoCount; ++i) r.memo[i] = Sj("メモ") + std::to_string(i + 1);
  r.registDate = "2026/12/01";
  r.updateDate = "2026/12/12 10:00";
  r.updateCount = -2;
  return r;
}

TEST(PersonalRecordBlock, WholeBlockRoundTripsAndSentBlockLeavesDatesZero) {
  PersonalRecord r = Sample();
  auto whole = PackWholePersonalRecord(r);
  EXPECT_EQ(UnpackPersonalRecord(whole.data(), whole.size()), r);
  // -2 as four little-endian bytes is FE FF FF FF.
  EXPECT_EQ(whole[2112], 0xFE);  // little-endian signed count
  EXPECT_EQ(whole[2115], 0xFF);
  EXPECT_EQ(std::memcmp(whole.data() + 256, Sj("ﾊﾝﾄﾞﾙ").c_str(), 6), 0);  // text and its zero

  auto sent = PackPersonalRecord(r);
  for (std::size_t i = 2048; i < kPersonalRecordSize; ++i) ASSERT_EQ(sent[i], 0) << i;
  PersonalRecord back = UnpackPersonalRecord(sent.data(), sent.size());
  EXPECT_EQ(back.memo, r.memo);
  EXPECT_EQ(back.id, r.id);
  EXPECT_TRUE(back.registDate.empty());
  EXPECT_EQ(back.updateCount, 0);
}

// With no zero anywhere, each slot yields all its bytes and stops at its own edge instead of
// running into the next one.
TEST(PersonalRecordBlock, FullSlotsWithoutZeroStayInTheirSlots) {
  std::array<unsigned char, kPersonalRecordSize> block;
  block.fill('x');
  std::memset(block.data() + 256, 'H', 256);
  std::memset(block.data() + 2048, 'R', 32);
  std::memset(block.data() + 2080, 'U', 32);
  block[2112] = 1;
  block[2113] = block[2114] = block[2115] = 0;
  PersonalRecord r = UnpackPersonalRecord(block.data(), block.size());
  EXPECT_EQ(r.id, std::string(256, 'x'));
  EXPECT_EQ(r.handle, std::string(256, 'H'));
  EXPECT_EQ(r.memo[5], std::string(256, 'x'));
  EXPECT_EQ(r.registDate, std::string(32, 'R'));
  EXPECT_EQ(r.updateDate, std::string(32, 'U'));
  EXPECT_EQ(r.updateCount, 1);
}

// Fields past the end of a short block stay empty and the count zero; a null pointer with size
// zero gives a default record.
TEST(PersonalRecordBlock, ShortBlockReadsWhatIsThere) {
  std::string bytes = "ABC12345";
  bytes.resize(256, '\0');
  bytes += "han";  // cut off inside the handle slot, no zero
  PersonalRecord r = UnpackPersonalRecord(bytes.data(), bytes.size());
  EXPECT_EQ(r.id, "ABC12345");
  EXPECT_EQ(r.handle, "han");
  EXPECT_TRUE(r.memo[0].empty());
  EXPECT_EQ(r.updateCount, 0);
  EXPECT_EQ(UnpackPersonalRecord(nullptr, 0), PersonalRecord{});
}

TEST(PersonalRecordBlock, LongTextsAreCutToFitWithTheirZero) {
  PersonalRecord r;
  r.handle = std::string(300, 'h');
  // Two more bytes would need 256, one past the 255 that fit before the zero, so the whole
  // character is dropped. memo[0] starts at 512, making 767 its slot's last byte.
  r.memo[0] = std::string(254, 'm') + Sj("表");  // the last character would straddle the cut
  r.memo[1] = std::string("be\0fore", 7);
  auto block = PackPersonalRecord(r);
  PersonalRecord back = UnpackPersonalRecord(block.data(), block.size());
  EXPECT_EQ(back.handle, std::string(255, 'h'));
  EXPECT_EQ(back.memo[0], std::string(254, 'm'));
  EXPECT_EQ(back.memo[1], "be");
  EXPECT_EQ(block[512 + 255], 0);
}

TEST(PersonalRecordId, ValidIdsAreThreeLettersAndFiveDigits) {
  struct Case {
    std::string id;
    bool valid;
  } cases[] = {
      {"ABC12345", true},
      {"abc12345", true},
      {"AbC00000", true},
      {"ABC1234", false},
      {"ABC123456", false},
      {"A1C12345", false},
      {"ABC1234X", false},
      {"", false},
      {Sj("ＡBC12345"), false},
      {Sj("ABC1234５"), false},
      {"AB 12345", false},
      {std::string("ABC\0"
                   "2345",
                   8),
       false},
  };
  // Valid means exactly eight bytes, three ASCII letters of either case then five ASCII digits;
  // full-width forms, spaces and an embedded zero fail.
  for (const auto& c : cases) EXPECT_EQ(IsValidId(c.id), c.valid) << testing::Utf8(c.id);
  // Only ASCII letters are raised; the half-width katakana byte passes through.
  EXPECT_EQ(IdEntryText("abc12345"), "ABC12345");
  EXPECT_EQ(IdEntryText(Sj("ｱbc")), Sj("ｱBC"));
}

}  // namespace
}  // namespace tarvo
