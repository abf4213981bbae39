// What the chat lists and the personal data editing ask the ID-picker program. The Windows build
// answers through the picker link; every answer is "no" while the picker is not running.
#pragma once

#include <optional>
#include <string>

#include "core/lists/personal_record.h"

namespace tarvo {

class IIdRegistry {
 public:
  virtual ~IIdRegistry() = default;
  virtual bool IsRunning() = 0;
  // True when the picker keeps personal data for this ID.
  virtual bool IsRegistered(const std::string& id) = 0;
  // The handle kept in the picker's record of this ID, or nothing when there is no record.
  virtual std::optional<std::string> LookupHandle(const std::string& id) = 0;

  // The personal data itself. A registry that only answers the lists' questions keeps these
  // answers, which are those of a picker that is not running.
  //
  // The picker's names of the handle and memo fields, in the record's HANDLE and MEMO slots.
  virtual std::optional<PersonalRecord> GetFieldCaptions() { return std::nullopt; }
  // The whole record kept for this ID, or nothing when there is none.
  virtual std::optional<PersonalRecord> LookupRecord(const std::string&) { return std::nullopt; }
  // Hand over a new record: true when the picker took it; callers may ignore the answer.
  virtual bool RegisterRecord(const PersonalRecord&) { return false; }
  // Hand over the edited handle and memos of a kept record: true when the call reached the
  // picker and it answered. What it answered says nothing certain (a kept edit may be answered
  // with 0), so only a call that never got there counts as not delivered.
  virtual bool UpdateRecord(const PersonalRecord&) { return false; }
};

// For a program that runs without the picker, and for tests that do not need it.
class NoIdRegistry : public IIdRegistry {
 public:
  bool IsRunning() override { return false; }
  bool IsRegistered(const std::string&) override { return false; }
  std::optional<std::string> LookupHandle(const std::string&) override { return std::nullopt; }
};

}  // namespace tarvo
