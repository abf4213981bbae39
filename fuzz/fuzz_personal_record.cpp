// A personal record comes from another program and is read as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/lists/personal_record.h"

namespace {

bool FitsSlot(const std::string& s, std::size_t slot) {
  return s.size() <= slot && s.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  PersonalRecord r = UnpackPersonalRecord(data, size);
  if (!FitsSlot(r.id, kRecordTextSlot) || !FitsSlot(r.handle, kRecordTextSlot) ||
      !FitsSlot(r.registDate, kRecordDateSlot) || !FitsSlot(r.updateDate, kRecordDateSlot))
    std::abort();
  for (const std::string& m : r.memo)
    if (!FitsSlot(m, kRecordTextSlot)) std::abort();

  // Packing keeps a prefix of each text and is stable from then on.
  auto block = PackWholePersonalRecord(r);
  PersonalRecord again = UnpackPersonalRecord(block.data(), block.size());
  if (r.handle.compare(0, again.handle.size(), again.handle) != 0) std::abort();
  if (again.updateCount != r.updateCount) std::abort();
  auto block2 = PackWholePersonalRecord(again);
  if (block2 != block) std::abort();

  auto sent = PackPersonalRecord(r);
  for (std::size_t i = kRecordRegistDateOffset; i < kPersonalRecordSize; ++i)
    if (sent[i] != 0) std::abort();
  IsValidId(r.id);
  return 0;
}
