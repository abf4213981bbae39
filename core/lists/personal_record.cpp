/*
 * Converts PersonalRecord to and from the fixed-size block exchanged with the ID picker, and
 * checks and normalizes ID text. Reading goes slot by slot through ReadSlot, which never reads
 * past its slot or the given size. Writing starts from a zeroed block, so each slot's unused
 * bytes, its terminator included, stay zero. PackPersonalRecord leaves the dates and the count
 * zero; PackWholePersonalRecord fills them as well.
 */
#include "core/lists/personal_record.h"

#include <cstring>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

using Block = std::array<unsigned char, kPersonalRecordSize>;

std::string ReadSlot(const unsigned char* data, std::size_t size, std::size_t offset,
                     std::size_t slot) {
  // A slot that starts at or past the end of a short block reads as empty; with size 300, memo 1
  // at offset 512 is empty.
  if (offset >= size) return std::string();
  // avail is the smaller of the slot and the bytes left: size 300 and the handle slot at 256 give
  // 44 bytes to search.
  std::size_t avail = size - offset < slot ? size - offset : slot;
  const unsigned char* start = data + offset;
  const void* zero = std::memchr(start, 0, avail);
  std::size_t len =
      zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - start) : avail;
  return std::string(reinterpret_cast<const char*>(start), len);
}

void WriteSlot(Block& block, std::size_t offset, std::size_t slot, std::string_view text) {
  // Cut at the first zero byte too: it would end the text for the reader anyway.
  text = text.substr(0, text.find('\0'));
  // At most slot - 1 bytes are copied, so the zero byte after them terminates the text; a 300-byte
  // handle keeps at most 255 bytes, fewer when byte 255 would split a double-byte character.
  std::size_t len = FloorCharBoundary(text, text.size() < slot ? text.size() : slot - 1);
  std::memcpy(block.data() + offset, text.data(), len);
}

Block PackTexts(const PersonalRecord& r) {
  // Value-initialized, so every byte not written below is zero, the dates and the count included.
  Block block{};
  WriteSlot(block, kRecordIdOffset, kRecordTextSlot, r.id);
  WriteSlot(block, kRecordHandleOffset, kRecordTextSlot, r.handle);
  for (int i = 0; i < kRecordMemoCount; ++i)
    WriteSlot(block, kRecordMemoOffset + i * kRecordTextSlot, kRecordTextSlot, r.memo[i]);
  return block;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

PersonalRecord UnpackPersonalRecord(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes) size = 0;
  PersonalRecord r;
  r.id = ReadSlot(bytes, size, kRecordIdOffset, kRecordTextSlot);
  r.handle = ReadSlot(bytes, size, kRecordHandleOffset, kRecordTextSlot);
  for (int i = 0; i < kRecordMemoCount; ++i)
    r.memo[i] = ReadSlot(bytes, size, kRecordMemoOffset + i * kRecordTextSlot, kRecordTextSlot);
  r.registDate = ReadSlot(bytes, size, kRecordRegistDateOffset, kRecordDateSlot);
  r.updateDate = ReadSlot(bytes, size, kRecordUpdateDateOffset, kRecordDateSlot);
  std::uint32_t count = 0;
  // The count is little-endian: byte i is shifted left by 8 * i.
  for (std::size_t i = 0; i < 4; ++i) {
    std::size_t at = kRecordUpdateCountOffset + i;
    if (at < size) count |= static_cast<std::uint32_t>(bytes[at]) << (8 * i);
  }
  // The unsigned value is reinterpreted as signed, so bytes FF FF FF FF give -1.
  r.updateCount = static_cast<std::int32_t>(count);
  return r;
}

Block PackPersonalRecord(const PersonalRecord& record) { return PackTexts(record); }

Block PackWholePersonalRecord(const PersonalRecord& record) {
  Block block = PackTexts(record);
  WriteSlot(block, kRecordRegistDateOffset, kRecordDateSlot, record.registDate);
  WriteSlot(block, kRecordUpdateDateOffset, kRecordDateSlot, record.updateDate);
  auto count = static_cast<std::uint32_t>(record.updateCount);
  for (std::size_t i = 0; i < 4; ++i)
    block[kRecordUpdateCountOffset + i] = static_cast<unsigned char>(count >> (8 * i));
  return block;
}

bool IsValidId(std::string_view id) {
  // "ABC12345" and "abc12345" both pass, since letters of either case are accepted; "ABC1234"
  // fails on its length.
  if (id.size() != 8) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (!IsAsciiLetter(id[i])) return false;
  for (std::size_t i = 3; i < 8; ++i)
    if (!IsAsciiDigit(id[i])) return false;
  return true;
}

std::string IdEntryText(std::string_view typed) { return ToUpperSjis(typed); }

}  // namespace tarvo
