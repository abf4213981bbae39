// The personal data window's rules: what it shows for one ID, when OK sends anything, and the
// registration asked for before an unregistered ID can be edited.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/lists/personal_record.h"

namespace tarvo {

class IIdRegistry;

// HANDLE, then MEMO1 to MEMO6: the seven edits of the window.
constexpr int kPersonalFieldCount = 1 + kRecordMemoCount;
using PersonalFields = std::array<std::string, kPersonalFieldCount>;
// What an edit may hold: its slot less the terminating zero.
constexpr std::size_t kPersonalFieldMaxBytes = kRecordTextSlot - 1;

PersonalFields FieldsOf(const PersonalRecord& record);

// The labels of the seven edits: the picker's names for the fields followed by " :", or the
// window's own texts when the picker gave none (it stopped between two questions).
PersonalFields FieldLabels(const std::optional<PersonalRecord>& captions,
                           const PersonalFields& ownTexts);

// What OK sends: nothing when no field was changed, else the ID with the fields as typed, each
// cut to its slot at a character boundary.
std::optional<PersonalRecord> EditedRecord(const std::string& id, const PersonalFields& shown,
                                           const PersonalFields& typed);

// Editing the data of an ID. An ID the picker does not know is first offered for registration
// (`askRegister` answers the question; true = yes) with the handle the chat gave. Then the
// picker's record is read: the window runs (`runWindow`) on it, or, when it cannot be read (the
// picker stopped, hangs or answered nothing), `cannotRead` tells the user and no window shows:
// empty fields would let OK write blanks over the picker's record. False when nothing was shown.
bool EditPersonalData(IIdRegistry& registry, const std::string& id, const std::string& handle,
                      const std::function<bool()>& askRegister,
                      const std::function<void(const PersonalRecord&)>& runWindow,
                      const std::function<void()>& cannotRead);

}  // namespace tarvo
