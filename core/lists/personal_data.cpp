/*
 * Turns a personal record into the seven edit texts and their labels, builds the record OK sends
 * only when a typed field differs from what was shown, and runs the edit flow. That flow offers
 * registration for an unknown ID, then reads the picker's record and either opens the window on it
 * or reports that it cannot be read. The registry is reached only through IIdRegistry; the
 * question, the window and the error are callbacks from the caller.
 */
#include "core/lists/personal_data.h"

#include "core/lists/id_registry.h"
#include "core/text/sjis.h"

namespace tarvo {

PersonalFields FieldsOf(const PersonalRecord& record) {
  PersonalFields fields;
  fields[0] = record.handle;
  for (int i = 0; i < kRecordMemoCount; ++i) fields[1 + i] = record.memo[i];
  return fields;
}

PersonalFields FieldLabels(const std::optional<PersonalRecord>& captions,
                           const PersonalFields& ownTexts) {
  // Without captions the window's own texts are returned as they are, with no " :" added.
  if (!captions) return ownTexts;
  PersonalFields labels = FieldsOf(*captions);
  for (std::string& label : labels) label += " :";
  return labels;
}

std::optional<PersonalRecord> EditedRecord(const std::string& id, const PersonalFields& shown,
                                           const PersonalFields& typed) {
  // Fields are cut before the comparison, so a field typed past its slot whose first
  // kPersonalFieldMaxBytes bytes match the shown text counts as unchanged.
  PersonalFields cut = typed;
  for (std::string& field : cut)
    if (field.size() > kPersonalFieldMaxBytes)
      field.resize(FloorCharBoundary(field, kPersonalFieldMaxBytes));
  if (cut == shown) return std::nullopt;
  PersonalRecord record;
  record.id = id;
  record.handle = cut[0];
  for (int i = 0; i < kRecordMemoCount; ++i) record.memo[i] = cut[1 + i];
  return record;
}

bool EditPersonalData(IIdRegistry& registry, const std::string& id, const std::string& handle,
                      const std::function<bool()>& askRegister,
                      const std::function<void(const PersonalRecord&)>& runWindow,
                      const std::function<void()>& cannotRead) {
  // Registration is offered only for an unknown ID; declining ends here with nothing shown.
  if (!registry.IsRegistered(id)) {
    if (!askRegister()) return false;
    PersonalRecord record;
    record.id = id;
    record.handle = handle;
    // The picker's answer is not needed: the window shows what it keeps.
    registry.RegisterRecord(record);
  }
  const std::optional<PersonalRecord> kept = registry.LookupRecord(id);
  if (!kept) {
    cannotRead();
    return false;
  }
  runWindow(*kept);
  return true;
}

}  // namespace tarvo
