// The picker's answers about IDs, kept for a short while. A list window asks about every row it
// paints (its icon, its handle); each answer is a round trip to another program, so the window
// asks once per refresh and paints from what was kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/lists/id_registry.h"

namespace tarvo {

class CachedIdRegistry : public IIdRegistry {
 public:
  // `now` gives milliseconds of a 32-bit counter that may wrap. Kept answers are dropped once
  // they are `maxAgeMs` old, so that lists fed while no window is open still learn of a picker
  // started or stopped since.
  static constexpr std::uint32_t kMaxAgeMs = 1000;
  CachedIdRegistry(IIdRegistry& inner, std::function<std::uint32_t()> now,
                   std::uint32_t maxAgeMs = kMaxAgeMs);

  // Drops every kept answer: the next question goes to the picker.
  void Forget();

  bool IsRunning() override;
  bool IsRegistered(const std::string& id) override;
  std::optional<std::string> LookupHandle(const std::string& id) override;
  // The personal data itself always goes to the picker; a registration or an update may change
  // the answers kept, so they are dropped.
  std::optional<PersonalRecord> GetFieldCaptions() override;
  std::optional<PersonalRecord> LookupRecord(const std::string& id) override;
  bool RegisterRecord(const PersonalRecord& record) override;
  bool UpdateRecord(const PersonalRecord& record) override;

 private:
  void DropIfOld();

  IIdRegistry& m_inner;
  std::function<std::uint32_t()> m_now;
  std::uint32_t m_nMaxAgeMs;
  bool m_bFilled = false;
  std::uint32_t m_nSince = 0;
  std::optional<bool> m_running;
  std::map<std::string, bool> m_registered;
  std::map<std::string, std::optional<std::string>> m_handles;
};

}  // namespace tarvo
