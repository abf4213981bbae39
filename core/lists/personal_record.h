// The block of personal data exchanged with the ID picker: fixed slots of zero-terminated
// Shift-JIS text and one signed 32-bit count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

constexpr std::size_t kPersonalRecordSize = 2116;
constexpr std::size_t kRecordTextSlot = 256;
constexpr std::size_t kRecordDateSlot = 32;
constexpr std::size_t kRecordIdOffset = 0;
constexpr std::size_t kRecordHandleOffset = 256;
constexpr std::size_t kRecordMemoOffset = 512;  // six slots of 256
constexpr std::size_t kRecordRegistDateOffset = 2048;
constexpr std::size_t kRecordUpdateDateOffset = 2080;
constexpr std::size_t kRecordUpdateCountOffset = 2112;
constexpr int kRecordMemoCount = 6;

struct PersonalRecord {
  std::string id;
  std::string handle;
  std::array<std::string, kRecordMemoCount> memo;
  std::string registDate;
  std::string updateDate;
  std::int32_t updateCount = 0;

  bool operator==(const PersonalRecord&) const = default;
};

// Reads a block that came from another program. Each text ends at its first zero byte or at the
// end of its slot, whichever comes first, so a slot filled to the brim is never read beyond.
// Bytes missing from a short block count as zero.
PersonalRecord UnpackPersonalRecord(const void* data, std::size_t size);

// The block to send: ID, handle and memos, each cut to fit its slot with its terminating zero
// (never inside a double-byte character); the dates and the count, which the sender does not
// fill, are zero.
std::array<unsigned char, kPersonalRecordSize> PackPersonalRecord(const PersonalRecord& record);
// The whole block with dates and count, as the ID picker answers a look-up.
std::array<unsigned char, kPersonalRecordSize> PackWholePersonalRecord(
    const PersonalRecord& record);

// A valid ID is exactly eight bytes: three ASCII letters and five ASCII digits.
bool IsValidId(std::string_view id);
// The ID entry turns everything typed into upper case.
std::string IdEntryText(std::string_view typed);

}  // namespace tarvo
