// A personal record comes from another program and is read as it stands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lists/personal_record.h"
#include "fuzz/fuzz_support.h"

namespace {

bool FitsSlot(const std::string& s, std::size_t slot) {
  return s.size() <= slot && s.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvo;
  PersonalRecord r = UnpackPersonalRecord(data, size);
  Check(FitsSlot(r.id, kRecordTextSlot) && FitsSlot(r.handle, kRecordTextSlot) &&
        FitsSlot(r.registDate, kRecordDateSlot) && FitsSlot(r.updateDate, kRecordDateSlot));
  for (const std::string& m : r.memo) Check(FitsSlot(m, kRecordTextSlot));

  // Packing keeps a prefix of each text and is stable from then on.
  auto block = PackWholePersonalRecord(r);
  PersonalRecord again = UnpackPersonalRecord(block.data(), block.size());
  Check(r.handle.compare(0, again.handle.size(), again.handle) == 0);
  Check(again.updateCount == r.updateCount);
  auto block2 = PackWholePersonalRecord(again);
  Check(block2 == block);

  auto sent = PackPersonalRecord(r);
  for (std::size_t i = kRecordRegistDateOffset; i < kPersonalRecordSize; ++i) Check(sent[i] == 0);
  IsValidId(r.id);
  return 0;
}
